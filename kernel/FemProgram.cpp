#include "kernel/Codes.h"
#include "kernel/SolverEntry.h"

namespace quarn {

SolverProgram FiniteElementProgram() {
    SolverProgram fem;
    fem.title = "FEM";
    fem.resultSuffix = "FEM.out";
    fem.logSuffix = "FEM.log";
    fem.settings = [](AnalysisModel& m) {
        m.RadiusScale = 2.5;
        m.RbfExponent = 1.03;
        m.RbfShapeParameter = 1.0;
        m.MethodCode = MethodCodes::kFiniteElements;
        m.BasisMode = 2;
        m.SearchMode = SearchModes::kCandidateLists;
        m.MinNodes = 6;
        m.MaxNodes = 200;
    };
    return fem;
}

}  // namespace quarn
