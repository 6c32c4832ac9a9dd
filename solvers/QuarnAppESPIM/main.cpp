// QuarnAppESPIM: plane elasticity on edge smoothing domains with quadratic point interpolation.
#include "solvers/smoothed/SmoothedPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::QuadraticEdgeSmoothedProgram()); }
