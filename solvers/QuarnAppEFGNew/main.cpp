// QuarnAppEFGNew: plane elasticity by the element-free Galerkin method, supports drawn from
// candidate lists of the surrounding triangles, the mesh refined where the estimated error
// is large, and a plastic analysis of the final mesh when a material is plastic.
#include "solvers/efg/EfgPrograms.h"

int main(int argc, char** argv) { return quarn::RunSolverProgram(argc, argv, quarn::CandidateEfgProgram()); }
