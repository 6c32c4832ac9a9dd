// The check by which the bucket-search element-free Galerkin block trusts the stiffness of its
// slender cells: with the factors of its own solve it solves the loads by which three unit
// strains miss the stiffness, and measures the field they leave at the nodes. On the patch of
// slender cells, loaded by the tractions of a uniform stress, that field at the patch's own
// strain is the run's nodal error, so the figure bounds that error whatever the agreement the
// finer points were placed to; and a block whose figure is too large is solved again more
// finely until it is small enough, or refused.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Reporter.h"
#include "solvers/efg/BucketEfgBlock.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn;

namespace {

// The patch of cells of 30:1 turned upright, its rows graded by 1.8, read as the bucket-search
// program reads it.
struct GradedPatch {
    quarn_test::ScopedTempDir dir;
    AnalysisModel model;
    BucketEfgBlock block;
    bool read = false;

    GradedPatch() {
        const quarn_gen::Problem p = quarn_gen::ConstantStrainBar(30.0, 90.0, 0.0, 1, 1.8);
        quarn_test::WriteFile("patch.tem", p.mesh.TemText());
        quarn_test::WriteFile("patch.in", p.analysis.InText());
        approx::MeshfreeSettings s;
        s.methodCode = MethodCodes::kMlsScan;
        s.searchMode = SearchModes::kBucketRadius;
        s.minNodes = 6;
        ReportCapture quiet;
        read = approx::ReadMeshfreeModel(model, "patch.in", s);
        block.SetModel(&model);
    }

    // One pass at `agreement`: the preparation and the solve with the check.
    bool Pass(double agreement) {
        block.Release();
        block.FinerAgreement = agreement;
        ReportCapture quiet;
        return block.Prepare() && block.Solve();
    }

    // The largest nodal error of the field over the patch's strain times the largest distance
    // of a node from the nodes' centre: what the check's figure bounds, the strain's
    // components (the shear's halved) having the length of the patch's.
    double PatchError() const {
        const std::vector<std::array<double, 2>> field = block.FieldAtNodes();
        double cx = 0.0, cy = 0.0;
        const int n = block.GetNodeCount();
        for (int k = 0; k < n; ++k) {
            cx += block.GetNode(k)->x / n;
            cy += block.GetNode(k)->y / n;
        }
        double worst = 0.0, reach = 0.0;
        for (int k = 0; k < n; ++k) {
            const Node& node = *block.GetNode(k);
            double ux = 0.0, uy = 0.0;
            quarn_gen::ConstantStrainDisplacement(node.x, node.y, ux, uy);
            const std::array<double, 2>& u = field[static_cast<std::size_t>(k)];
            worst = std::max(worst, std::hypot(u[0] - ux, u[1] - uy));
            reach = std::max(reach, std::hypot(node.x - cx, node.y - cy));
        }
        // The patch's strain is exx 1e-3, eyy -0.4e-3, gxy 0.6e-3.
        const double strain = std::sqrt(1e-6 + 0.16e-6 + 0.5 * 0.36e-6);
        return worst / (strain * reach);
    }
};

}  // namespace

TEST(UniformStrainCheck, BoundsThePatchErrorAtEveryAgreement) {
    GradedPatch patch;
    ASSERT_TRUE(patch.read);
    for (const double agreement : {1e-1, 1e-2, 1e-4}) {
        SCOPED_TRACE(agreement);
        ASSERT_TRUE(patch.Pass(agreement));
        const double figure = patch.block.LastSolve().uniformStrainError;
        const double error = patch.PatchError();
        std::printf("[ check     ] agreement %.0e: figure %.3g, patch %.3g\n", agreement, figure, error);
        EXPECT_GE(figure, error * (1.0 - 1e-9));
        EXPECT_LE(figure, 10.0 * error);
    }
}

TEST(UniformStrainCheck, AFigureTooLargeIsIntegratedAgainMoreFinelyOrRefused) {
    GradedPatch patch;
    ASSERT_TRUE(patch.read);
    // At the first agreement these cells miss the uniform strain by far more than the
    // tolerance: the block tightens its agreement and is solved again until they hold it.
    double agreement = BlockAnalysis::kFirstFinerAgreement;
    int passes = 0;
    for (;;) {
        ASSERT_TRUE(patch.Pass(agreement));
        ++passes;
        const double figure = patch.block.LastSolve().uniformStrainError;
        const int verdict = patch.block.TrustFinerIntegration();
        if (verdict == BlockAnalysis::kTrusted) {
            EXPECT_LE(figure, BlockAnalysis::kUniformStrainTolerance);
            break;
        }
        ASSERT_EQ(verdict, BlockAnalysis::kFiner) << figure;
        EXPECT_GT(figure, BlockAnalysis::kUniformStrainTolerance);
        EXPECT_LT(patch.block.FinerAgreement, agreement);
        agreement = patch.block.FinerAgreement;
    }
    EXPECT_GT(passes, 1);
    EXPECT_LE(passes, BlockAnalysis::kFinerPasses);
    EXPECT_LT(patch.PatchError(), BlockAnalysis::kUniformStrainTolerance);
    // The next step starts again at the first agreement.
    EXPECT_EQ(patch.block.FinerAgreement, BlockAnalysis::kFirstFinerAgreement);

    // A figure that no pass brings down ends in a refusal that names the slender cells.
    ASSERT_TRUE(patch.Pass(BlockAnalysis::kFirstFinerAgreement));
    ASSERT_GT(patch.block.LastSolve().uniformStrainError, BlockAnalysis::kUniformStrainTolerance);
    ReportCapture said;
    int verdict = BlockAnalysis::kFiner;
    for (int pass = 1; pass <= BlockAnalysis::kFinerPasses && verdict == BlockAnalysis::kFiner; ++pass)
        verdict = patch.block.TrustFinerIntegration();
    EXPECT_EQ(verdict, BlockAnalysis::kUntrusted);
    EXPECT_NE(said.Text().find("Error: the stiffness of the finely integrated cells cannot be trusted: "),
              std::string::npos)
        << said.Text();
    EXPECT_NE(said.Text().find("; cells much longer than wide leave such supports: refine across them.\n"),
              std::string::npos)
        << said.Text();
    EXPECT_EQ(patch.block.FinerAgreement, BlockAnalysis::kFirstFinerAgreement);
}
