// The stand-in mesh refiner of the adaptive programs: reads a block mesh (".msh") and a
// refinement list (".adp"), refines the mesh around the listed nodes by conforming
// longest-edge bisection, keeping curved boundaries on their circles, and writes the result
// as a text mesh file and as a new ".msh".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kernel/RefineMeshFile.h"

namespace quarn::refine {

// A listed node (1-based) and its spacing factor as read, before the factor rules.
struct ListedNode {
    int node = 0;
    double factor = 0.0;
};

// Checks what the records of a block mesh mean: nodes numbered 1..N in file order with
// finite coordinates and positive finite spacings; loops of at least three members in range;
// cells of three distinct vertices in range, counter-clockwise with a positive area; every
// node in a cell; conforming (an interior edge in exactly two cells of opposite sense); and
// loops that go once round the boundary, as the solvers' reader checks them
// (CheckBoundaryLoops: no node twice in a loop, no edge in two loops, every edge of a single
// cell a loop segment and every loop segment such an edge).
// False with the fault, naming `path`, in `error`.
bool CheckMesh(const RefineMeshFile& mesh, const std::string& path, std::string& error);

// Reads a refinement list: a count 0..nodeCount, then that many pairs of a node number
// 1..nodeCount and a factor (any number, "nan" and "inf" included); what follows is not
// read. False with the fault, naming `path`, in `error`.
bool ReadRefinementList(const std::string& path, int nodeCount, std::vector<ListedNode>& list, std::string& error);

// The factor a listed value stands for: not finite or not positive 1/2, above 1 1.
double EffectiveFactor(double factor);

// Refines a checked mesh. Old nodes keep number, coordinates and (unless listed) spacing;
// listed nodes take factor x spacing; new nodes are numbered on from N + 1 in creation order
// with half their edge as spacing, no spacing below the smallest normal double. A new node
// is its edge's midpoint, except on a boundary edge where the boundary turns the same way
// by a small angle at both ends: there it is the midpoint of the arc of the circle the
// boundary follows. False with the reason in `error` when the result would be unsound or too
// large.
bool Refine(const RefineMeshFile& in, const std::vector<ListedNode>& list, RefineMeshFile& out, std::string& error);

// The mesh as the text mesh file the solvers read: counts, nodes, loops, cells, block count 1.
std::string MeshText(const RefineMeshFile& mesh);

// The program: arguments without the program name; messages go to `err`. Returns the exit
// status: 0 done, 1 failure (both output files left as they were), 2 wrong arguments.
int Run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace quarn::refine
