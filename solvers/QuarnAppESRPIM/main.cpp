// QuarnAppESRPIM: plane elasticity on edge smoothing domains with radial point interpolation.
#include "solvers/smoothed/SmoothedPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::RadialEdgeSmoothedProgram()); }
