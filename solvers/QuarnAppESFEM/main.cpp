// QuarnAppESFEM: plane elasticity with edge smoothing domains over linear triangles, the mesh
// refined where the estimated error is large until it is small enough.
#include "solvers/smoothed/SmoothedPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::EdgeSmoothedAdaptiveProgram()); }
