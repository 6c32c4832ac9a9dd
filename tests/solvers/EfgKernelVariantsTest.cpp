// What the element-free Galerkin programs change in the kernel they run on: the energy-norm
// lines of both, and the weights and the singular-matrix line of the candidate-list
// program's moving least squares. Every other program keeps the kernel's own.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/SolverEntry.h"
#include "solvers/efg/EfgPrograms.h"
#include "solvers/smoothed/SmoothedPrograms.h"

using namespace quarn;

namespace {

std::unique_ptr<AnalysisModel> ModelOf(const SolverProgram& p) {
    std::unique_ptr<AnalysisModel> m = p.makeModel ? p.makeModel() : std::make_unique<AnalysisModel>();
    if (p.settings) p.settings(*m);
    return m;
}

// Four nodes on one line and their block: no linear basis can be fitted through them.
std::string SingularReport(AnalysisModel& model) {
    model.Nodes.assign(4, Node());
    for (int i = 0; i < 4; ++i) {
        Node& n = model.Nodes[static_cast<std::size_t>(i)];
        n.number = i;
        n.x = 0.25 * i;
        n.radius = 1.0;
    }
    model.NodeCount = 4;
    model.BlockTable.assign(1, BlockTableRow());
    model.BlockTable[0].name = "Block1";
    BlockAnalysis block;
    block.SetModel(&model);
    block.ExtractBlock();
    const int nodes[] = {0, 1, 2, 3};
    double phi[4], phix[4], phiy[4];
    ReportCapture report;
    EXPECT_EQ(block.MlsShapeAtPoint(0.3, 0.0, nodes, 4, phi, phix, phiy, 3), 0);
    return report.Take();
}

}  // namespace

TEST(EfgKernelVariants, EachProgramTakesTheTextsAndWeightsOfItsOwnBuild) {
    const struct {
        const char* name;
        SolverProgram program;
        bool energyNormLines, candidateShapes;
    } programs[] = {
        {"QuarnAppFEM", FiniteElementProgram(), false, false},
        {"QuarnAppESFEM", EdgeSmoothedAdaptiveProgram(), false, false},
        {"QuarnAppNSFEM", NodeSmoothedLinearProgram(), false, false},
        {"QuarnAppESPIM", QuadraticEdgeSmoothedProgram(), false, false},
        {"QuarnAppESRPIM", RadialEdgeSmoothedProgram(), false, false},
        {"QuarnAppEFGold", BucketEfgProgram(), true, false},
        {"QuarnAppEFGNew", CandidateEfgProgram(), true, true},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<AnalysisModel> model = ModelOf(p.program);
        EXPECT_EQ(model->EfgEnergyNormLines, p.energyNormLines);
        EXPECT_EQ(model->CandidateEfgShapes, p.candidateShapes);
        const std::string report = SingularReport(*model);
        if (p.candidateShapes) {
            EXPECT_EQ(report,
                      "Error: not invertible\nmatrix not invertible\nError: the support of the point (0.3, 0) holds 4 "
                      "nodes with a weight, and they lie on one line; cells much longer than wide leave such supports: "
                      "refine across them.\n");
        } else {
            // The kernel lists the weights of the support, one a line.
            EXPECT_EQ(report.rfind("Error: not invertible\n", 0), 0u) << report;
            EXPECT_GT(report.size(), std::string("Error: not invertible\n").size()) << report;
        }
    }
}
