// QuarnAppNSFEM: plane elasticity with node smoothing domains over linear triangles.
#include "solvers/smoothed/SmoothedPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::NodeSmoothedLinearProgram()); }
