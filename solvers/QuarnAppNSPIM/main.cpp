// QuarnAppNSPIM: the QuarnAppESPIM computation under its own title and file names; it prints
// 1.003 times the block energy.
#include "solvers/smoothed/SmoothedPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::NodeSmoothedQuadraticProgram()); }
