// The solvers' own readers run on the texts the modeller writes. Kept apart from the
// modeller's headers, whose names the kernel shares.
#pragma once

#include <string>

struct SolverView {
    std::string error;  // the readers' message; empty when they accept the texts
    int nodes = 0, loops = 0, cells = 0;
    int pointLoads = 0;
    // Records after the lines were cut at every boundary node they pass.
    int loadSegments = 0, prescribedSegments = 0;
    int eliminatedConstraints = 0;
    // Young's modulus, Poisson's ratio, density and yield stress of the first material.
    double material[4] = {0.0, 0.0, 0.0, 0.0};
    // Sum of the loads: point forces, and the tractions integrated along the load segments.
    double forceX = 0.0, forceY = 0.0;
};

// Reads the mesh and analysis texts as files (in a temporary folder) and sets the model up
// as the solvers do, which splits the lines along the boundary loops.
SolverView ReadWithSolver(const std::string& tem, const std::string& in);
