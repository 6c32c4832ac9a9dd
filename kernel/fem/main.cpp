// QuarnAppFEM: plane elasticity with linear triangles.
#include "kernel/SolverEntry.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::FiniteElementProgram()); }
