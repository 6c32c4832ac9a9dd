// QuarnAppFEM: plane elasticity with linear triangles.
#include "kernel/Codes.h"
#include "kernel/SolverEntry.h"

int main(int argc, char** argv) {
    quarn::SolverProgram fem;
    fem.title = "FEM";
    fem.resultSuffix = "FEM.out";
    fem.logSuffix = "FEM.log";
    fem.settings = [](quarn::AnalysisModel& m) {
        m.RadiusScale = 2.5;
        m.RbfExponent = 1.03;
        m.RbfShapeParameter = 1.0;
        m.MethodCode = quarn::MethodCodes::kFiniteElements;
        m.BasisMode = 2;
        m.SearchMode = quarn::SearchModes::kCandidateLists;
        m.MinNodes = 6;
        m.MaxNodes = 200;
    };
    return quarn::RunSolverProgram(argc, argv, fem);
}
