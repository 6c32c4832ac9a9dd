// The reader of the text result file (".msg"): one block's mesh with its boundary loops and
// the nodal displacements, strains and stresses, no integration points and no steps.
#pragma once

#include <cstdio>
#include <string>

#include "QuarnPost/core/StepRecords.h"

namespace quarn::post {

// Reads the whole file from its current position into `out` (nodes by the numbers read, one
// segment per loop member closing each loop, cells with their areas). False when the file
// is not a readable text result file, which includes a node coordinate that is not finite
// and anything after the stress lines: `fault` then names the line and what is wrong with it
// ("line 12: node 0 is outside 1 to 45"), and `out` is to be thrown away.
bool ReadMsgFile(std::FILE* file, StepRecords& out, std::string& fault);

// Whether the strain lines of a text file read by ReadMsgFile hold the edge-smoothed
// solver's nodal error estimate rather than strains. That program writes the error (never
// negative) where exx stands and 0.0 where eyy stands, next to real stresses. So the file
// is taken for such a one when every node's eyy is exactly 0, every exx is finite and not
// negative with at least one above 0, and some node's syy is not 0. Strains meet that only
// in a body held against any strain along y and stretched along x; a bar pulled freely
// along x has eyy of the Poisson's ratio, or syy 0 everywhere when that ratio is 0.
bool StrainHoldsNodalError(const StepRecords& records);

}  // namespace quarn::post
