// The reader of the text result file (".msg"): one block's mesh with its boundary loops and
// the nodal displacements, strains and stresses, no integration points and no steps.
#pragma once

#include <cstdio>
#include <string>

#include "QuarnPost/core/StepRecords.h"

namespace quarn::post {

// Reads the whole file from its current position into `out` (nodes by the numbers read, one
// segment per loop member closing each loop, cells with their areas). False when the file
// is not a readable text result file: `fault` then names the line and what is wrong with it
// ("line 12: node 0 is outside 1 to 45"), and `out` is to be thrown away.
bool ReadMsgFile(std::FILE* file, StepRecords& out, std::string& fault);

}  // namespace quarn::post
