// Meshes as the suite's refiner leaves them: cells split round some nodes, as an adaptive run
// lists the nodes of large error, built here without an estimate, so that the meshes the
// adaptive programs leave behind (graded towards a spot, one face of a crack split more
// finely than the other) can be made on purpose and solved by any program.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/generators/MeshGenerator.h"

namespace quarn_gen {

// The nodes within `radius` of (x, y), the radius halved from round to round: with the cell
// side as the radius, the nodes of the cells at the spot, each round where the rounds before
// left cells half as large.
ListedNodes NodesNear(double x, double y, double radius);

// One face of the crack from a to b (CrackFacesAlong: 0 the face from a to b, 1 the other),
// without the nodes it shares with the other face (the tip), so that the other face's cells
// stay as they are.
ListedNodes CrackFace(std::array<double, 2> a, std::array<double, 2> b, int face);

// Models made so, by name, for the programs and the benches: written as base.tem and base.in
// by quarn_make_mesh.
//  - "spot-patch-<k>": UniformStressSquare(16) with the cells round its centre (1, 1) split k
//    times (NodesNear with a radius of a cell side): the smallest cell 0.022 of the mean at
//    2 splits, 1.7e-3 at 4, 1e-5 at 8;
//  - "fan-patch-<k>": UniformStressSquare(16) with every segment of its top and right sides
//    cut into k pieces and the cells beside them into fans k times as slender (CutIntoFans);
//  - "crack-<load>", "crack-lower-split-<k>-<load>", "crack-upper-split-<k>-<load>": the
//    horizontal edge crack EdgeCrackTo(16, 1, {1, 1}), one face split k times;
//  - "crack30-<load>", "crack30-upper-split-<k>-<load>", ...: the crack at 30 degrees,
//    EdgeCrackTo(16, 0.5, {cos 30 degrees, 1});
//  - "centre-<load>", "centre-upper-split-<k>-<load>", ...: CentreCrack(16);
// <load> "pressure" or "pull". False with the reason in `error` for a name it does not know.
bool NamedRefinedProblem(const std::string& name, Problem& p, std::string& error);

}  // namespace quarn_gen
