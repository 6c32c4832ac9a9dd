/*
 * Defines the FEM solver program: its title, its files and the settings it applies to a model.
 */
#include "kernel/Codes.h"
#include "kernel/SolverEntry.h"

namespace quarn {

void SetTriangleSolverSettings(AnalysisModel& m, int methodCode) {
    // These values are the same for every method code passed in; only MethodCode varies.
    m.RadiusScale = 2.5;
    m.RbfExponent = 1.03;
    m.RbfShapeParameter = 1.0;
    m.MethodCode = methodCode;
    m.BasisMode = 2;
    m.SearchMode = SearchModes::kCandidateLists;
    m.MinNodes = 6;
    m.MaxNodes = 200;
}

SolverProgram FiniteElementProgram() {
    SolverProgram fem;
    fem.title = "FEM";
    NameProgramFiles(fem, "QuarnAppFEM");
    fem.settings = [](AnalysisModel& m) { SetTriangleSolverSettings(m, MethodCodes::kFiniteElements); };
    return fem;
}

}  // namespace quarn
