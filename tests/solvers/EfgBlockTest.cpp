// The bucket-search element-free Galerkin block's own operations: the spread of point and
// distributed loads, the shape-function cache, the recovery of a linear field, the estimate
// and the stop at a support whose moment matrix cannot be inverted.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "solvers/efg/BucketEfgBlock.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using quarn_gen::GridIndex;

namespace {

constexpr int kNx = 6, kNy = 4;
constexpr double kLength = 3.0, kHeight = 2.0;  // spacing 0.5 both ways
constexpr double kTx = 40.0, kTy = -10.0;       // uniform traction on the right edge

// The jittered plate held along x = 0, a uniform traction on x = L and a point load inside.
quarn_gen::Problem Plate() {
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(kLength, kHeight, kNx, kNy, 0.2);
    for (int j = 0; j <= kNy; ++j) p.analysis.fixedNodes.push_back({GridIndex(kNx, 0, j), 3, 0.0, 0.0});
    std::vector<quarn_gen::LoadRow> edge;
    for (int j = 0; j <= kNy; ++j) edge.push_back({GridIndex(kNx, kNx, j), kTx, kTy});
    p.analysis.loadLines.push_back(edge);
    p.analysis.pointLoads.push_back({GridIndex(kNx, 3, 2), 5.0, 7.0});
    return p;
}

// The plate read with the bucket search and moving least squares over the nodes' radii,
// its block prepared (numbering, cache, store, loads, stiffness) in a folder of its own.
template <class Block>
struct PlateBlock {
    quarn_test::ScopedTempDir dir;
    AnalysisModel model;
    Block block;
    bool prepared = false;

    PlateBlock() {
        const quarn_gen::Problem p = Plate();
        quarn_test::WriteFile("plate.tem", p.mesh.TemText());
        quarn_test::WriteFile("plate.in", p.analysis.InText());
        approx::MeshfreeSettings s;
        s.methodCode = MethodCodes::kMlsScan;
        s.searchMode = SearchModes::kBucketRadius;
        ReportCapture quiet;
        if (!approx::ReadMeshfreeModel(model, "plate.in", s)) return;
        block.SetModel(&model);
        prepared = block.PrepareMeshfree();
    }

    std::vector<double> Zero() const { return std::vector<double>(2 * static_cast<std::size_t>(block.GetNodeCount()), 0.0); }
    std::vector<int> Support(double x, double y) {
        std::vector<int> nodes(static_cast<std::size_t>(block.MaxNodes));
        int count = 0;
        EXPECT_TRUE(block.FindSupportNodesOfPoint(x, y, nodes.data(), count));
        nodes.resize(static_cast<std::size_t>(count));
        return nodes;
    }
};

// Sum of the x and of the y components of a force vector.
void Resultant(const std::vector<double>& f, double& fx, double& fy) {
    fx = fy = 0.0;
    for (std::size_t e = 0; e < f.size(); e += 2) {
        fx += f[e];
        fy += f[e + 1];
    }
}

// ux = a + b x + c y, uy = d + e x + f y: strain (b, f, c + e) everywhere.
struct LinearField {
    double a = 1e-3, b = 2e-4, c = -3e-4, d = -5e-4, e = 4e-4, f = 1e-4;
    double Ux(double x, double y) const { return a + b * x + c * y; }
    double Uy(double x, double y) const { return d + e * x + f * y; }
    void Strain(double s[3]) const {
        s[0] = b;
        s[1] = f;
        s[2] = c + e;
    }
};

void ExpectStressOf(const Matrix& d, const double strain[3], const double stress[3], double tolerance) {
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(stress[r], d[r][0] * strain[0] + d[r][1] * strain[1] + d[r][2] * strain[2], tolerance) << r;
}

}  // namespace

TEST(BucketEfgLoads, PointLoadIsSharedByItsPositionsSupportAndKeepsItsResultant) {
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    const double fx = 5.0, fy = 7.0;
    struct Where { const char* what; double x, y; };
    const Node& inner = plate.model.Nodes[static_cast<std::size_t>(GridIndex(kNx, 3, 2))];
    const Where places[] = {{"interior node", inner.x, inner.y}, {"corner", kLength, 0.0}, {"between nodes", 1.13, 0.71}};
    for (const Where& w : places) {
        SCOPED_TRACE(w.what);
        std::vector<double> force = plate.Zero();
        ASSERT_TRUE(plate.block.AddPointLoad(w.x, w.y, fx, fy, force));
        double sx = 0.0, sy = 0.0;
        Resultant(force, sx, sy);
        EXPECT_NEAR(sx, fx, 1e-12 * fx);
        EXPECT_NEAR(sy, fy, 1e-12 * fy);
        std::vector<bool> inSupport(force.size() / 2, false);
        const std::vector<int> support = plate.Support(w.x, w.y);
        EXPECT_GT(support.size(), 3u) << "the load reaches beyond the loaded node";
        for (int k : support) inSupport[static_cast<std::size_t>(k)] = true;
        for (std::size_t k = 0; k < inSupport.size(); ++k) {
            EXPECT_EQ(force[2 * k] != 0.0, inSupport[k]) << "node " << k;
            EXPECT_EQ(force[2 * k + 1] != 0.0, inSupport[k]) << "node " << k;
        }
    }
}

TEST(BucketEfgLoads, UniformTractionAddsTractionTimesLength) {
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    std::vector<double> force = plate.Zero();
    ASSERT_TRUE(plate.block.AssembleDistributedLoads(force));
    double sx = 0.0, sy = 0.0;
    Resultant(force, sx, sy);
    EXPECT_NEAR(sx, kTx * kHeight, 1e-12 * kTx * kHeight);
    EXPECT_NEAR(sy, kTy * kHeight, 1e-12 * std::fabs(kTy) * kHeight);
}

TEST(BucketEfgLoads, ForceVectorIsTheKernels) {
    // Penalty terms of zero displacements, the traction and the point load: the kernel and
    // this block spread each over the support of its point by the values there, a point load
    // as the penalty at its node does, so the two force vectors agree to round-off.
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    const std::vector<double> kernelForce = plate.block.Force;
    ASSERT_TRUE(plate.block.AssembleLoads());
    ASSERT_EQ(plate.block.Force.size(), kernelForce.size());
    for (std::size_t k = 0; k < kernelForce.size(); ++k) EXPECT_NEAR(plate.block.Force[k], kernelForce[k], 1e-11) << k;
}

TEST(BucketEfgCache, ReadsBackAsTheDirectShapeFunctionsOfEveryIntegrationPoint) {
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    BucketEfgBlock& b = plate.block;
    ASSERT_TRUE(b.WriteShapeCache());
    ShapeCacheReader cache;
    ASSERT_TRUE(cache.Open(b.ShapeCacheNames(), shape_cache::kAll, b.GaussPointCount, b.GetNodeCount(), b.MaxNodes));
    const std::size_t capacity = static_cast<std::size_t>(b.MaxNodes);
    std::vector<int> nodes(capacity);
    std::vector<double> phi(capacity), phix(capacity), phiy(capacity);
    for (int k = 0; k < b.GaussPointCount; ++k) {
        SCOPED_TRACE("integration point " + std::to_string(k));
        ASSERT_TRUE(cache.Next());
        const GaussPoint& p = *b.GetGaussPoint(k);
        int count = 0;
        ASSERT_TRUE(b.FindSupportNodesOfPointInPhase(p.x, p.y, p.phase, nodes.data(), count));
        ASSERT_TRUE(b.MlsShapeAtPoint(p.x, p.y, nodes.data(), count, phi.data(), phix.data(), phiy.data(), b.BasisSize));
        ASSERT_EQ(cache.Count(), count);
        const std::size_t n = static_cast<std::size_t>(count);
        EXPECT_EQ(std::vector<int>(cache.Nodes(), cache.Nodes() + n), std::vector<int>(nodes.begin(), nodes.begin() + count));
        EXPECT_EQ(std::vector<double>(cache.Values(), cache.Values() + n), std::vector<double>(phi.begin(), phi.begin() + count));
        EXPECT_EQ(std::vector<double>(cache.Dx(), cache.Dx() + n), std::vector<double>(phix.begin(), phix.begin() + count));
        EXPECT_EQ(std::vector<double>(cache.Dy(), cache.Dy() + n), std::vector<double>(phiy.begin(), phiy.begin() + count));
    }
    EXPECT_TRUE(cache.Finish());
}

TEST(BucketEfgRecovery, LinearFieldGivesExactStrainAndStressAtNodesAndPoints) {
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    BucketEfgBlock& b = plate.block;
    const LinearField field;
    for (Node& n : plate.model.Nodes) {
        n.ux = field.Ux(n.x, n.y);
        n.uy = field.Uy(n.x, n.y);
    }
    double exact[3];
    field.Strain(exact);
    const Matrix& d = plate.model.GetMaterial(0)->GetElasticMatrix();
    ASSERT_TRUE(b.NodalStressFromShape());
    for (int k = 0; k < b.GetNodeCount(); ++k) {
        const Node& n = *b.GetNode(k);
        SCOPED_TRACE("node " + std::to_string(n.number));
        const double strain[3] = {n.exx, n.eyy, n.gxy}, stress[3] = {n.sxx, n.syy, n.sxy};
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(strain[r], exact[r], 1e-10 * std::fabs(exact[r])) << r;
        ExpectStressOf(d, exact, stress, 1e-10 * 3e7 * 1e-3);
    }
    struct Where { double x, y; };
    for (const Where& w : {Where{1.37, 0.88}, Where{0.0, 1.0}, Where{kLength, kHeight}, Where{2.25, 0.0}}) {
        SCOPED_TRACE(std::to_string(w.x) + ", " + std::to_string(w.y));
        double u[2], strain[3], stress[3];
        ASSERT_EQ(b.PointSolution(w.x, w.y, u, strain, stress, d), 1);
        EXPECT_NEAR(u[0], field.Ux(w.x, w.y), 1e-13);
        EXPECT_NEAR(u[1], field.Uy(w.x, w.y), 1e-13);
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(strain[r], exact[r], 1e-10 * std::fabs(exact[r])) << r;
        ExpectStressOf(d, exact, stress, 1e-10 * 3e7 * 1e-3);
    }
}

TEST(BucketEfgRecovery, PhaseBoundaryNodeTakesItsSupportFromEveryPhase) {
    // ux = |x - c| with the nodes of x = c on the phase boundary: each side sees a linear
    // field of its own phase, the boundary nodes see both sides and neither slope.
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    const double c = 0.5 * kLength;
    for (Node& n : plate.model.Nodes) {
        n.phase = n.x == c ? Node::kPhaseBoundary : (n.x < c ? 1 : 2);
        n.ux = std::fabs(n.x - c);
        n.uy = 0.0;
    }
    ASSERT_TRUE(plate.block.NodalStressFromShape());
    int onBoundary = 0;
    for (const Node& n : plate.model.Nodes) {
        SCOPED_TRACE("node " + std::to_string(n.number));
        if (n.phase == Node::kPhaseBoundary) {
            ++onBoundary;
            EXPECT_LT(std::fabs(n.exx), 0.5);
        } else {
            EXPECT_NEAR(n.exx, n.phase == 1 ? -1.0 : 1.0, 1e-10);
        }
    }
    EXPECT_GE(onBoundary, 2) << "the ends of the line x = c stay on it";
}

TEST(BucketEfgEstimate, EqualsTheKernelsEstimateOfTheSameSolution) {
    struct Figures {
        int result = 0;
        double ratio = 0.0, energy = 0.0, error = 0.0;
        std::vector<double> sxx;
    };
    auto figures = [](BlockAnalysis& block, const AnalysisModel& model, int result) {
        Figures f;
        f.result = result;
        f.ratio = block.ErrorRatio;
        f.energy = block.BlockEnergyValue;
        f.error = block.BlockError;
        for (const Node& n : model.Nodes) f.sxx.push_back(n.sxx);
        return f;
    };
    Figures kernel, efg;
    {
        PlateBlock<BlockAnalysis> plate;
        ASSERT_TRUE(plate.prepared);
        ReportCapture quiet;
        ASSERT_TRUE(plate.block.Solve());
        double ratio = 0.0;
        kernel = figures(plate.block, plate.model, plate.block.ErrorEstimate(ratio));
    }
    {
        PlateBlock<BucketEfgBlock> plate;
        ASSERT_TRUE(plate.prepared);
        ReportCapture capture;
        ASSERT_TRUE(plate.block.Solve());
        capture.Take();
        efg = figures(plate.block, plate.model, plate.block.ErrorEstimate());
        EXPECT_NE(capture.Text().find("\t\tBlock relative error: "), std::string::npos) << capture.Text();
    }
    EXPECT_GT(efg.ratio, 0.0);
    EXPECT_EQ(efg.result, kernel.result);
    EXPECT_NEAR(efg.ratio, kernel.ratio, 1e-9 * kernel.ratio);
    EXPECT_NEAR(efg.energy, kernel.energy, 1e-9 * kernel.energy);
    EXPECT_NEAR(efg.error, kernel.error, 1e-9 * kernel.error);
    ASSERT_EQ(efg.sxx.size(), kernel.sxx.size());
    for (std::size_t k = 0; k < efg.sxx.size(); ++k) EXPECT_NEAR(efg.sxx[k], kernel.sxx[k], 1e-8 * 100.0) << k;
}

TEST(BucketEfgOperations, CollinearSupportStopsWithALineNamingThePoint) {
    // Radii that let a point of the lower edge see only the nodes of that edge: its moment
    // matrix has no y row.
    PlateBlock<BucketEfgBlock> plate;
    ASSERT_TRUE(plate.prepared);
    for (Node& n : plate.model.Nodes) n.radius = n.y == 0.0 ? 0.6 : 0.3;
    BucketEfgBlock& b = plate.block;
    const Matrix& d = plate.model.GetMaterial(0)->GetElasticMatrix();
    std::vector<double> force = plate.Zero();
    // The reason follows the inversion's line: the three nodes of the edge within reach. The
    // cells there are nearly square and the boundary hid nothing, so it blames the reach.
    const std::string kCollinear =
        "Error: the support of the point (1.5, 0) holds 3 nodes with a weight, and they lie on one line; no other "
        "node reaches the point: refine around it.\n";
    struct Case {
        const char* what;
        bool (*run)(BucketEfgBlock&, std::vector<double>&, const Matrix&);
        std::string message;
    };
    const Case cases[] = {
        {"point load",
         [](BucketEfgBlock& blk, std::vector<double>& f, const Matrix&) { return blk.AddPointLoad(1.5, 0.0, 1.0, 2.0, f); },
         "Error: not invertible\n" + kCollinear +
             "Error: the point load at (1.5, 0) cannot be spread over its support.\n"},
        {"point solution",
         [](BucketEfgBlock& blk, std::vector<double>&, const Matrix& dm) {
             double u[2] = {9.0, 9.0}, strain[3] = {9.0, 9.0, 9.0}, stress[3] = {9.0, 9.0, 9.0};
             const int ok = blk.PointSolution(1.5, 0.0, u, strain, stress, dm);
             for (double v : {u[0], u[1], strain[0], strain[1], strain[2], stress[0], stress[1], stress[2]})
                 EXPECT_EQ(v, 0.0);
             return ok != 0;
         },
         "Error: not invertible\n" + kCollinear + "Error: the shape functions at (1.5, 0) cannot be formed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportCapture capture;
        EXPECT_FALSE(c.run(b, force, d));
        EXPECT_EQ(capture.Text(), c.message);
    }
    EXPECT_EQ(force, plate.Zero()) << "nothing spread before the failure";
    ReportCapture capture;
    EXPECT_FALSE(b.NodalStressFromShape());
    EXPECT_NE(capture.Text().find("cannot be recovered.\n"), std::string::npos) << capture.Text();
}
