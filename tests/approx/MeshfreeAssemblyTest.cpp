// The meshfree block's store, force vector and penalty terms against dense references built
// from the same cache files and the same penalty supports.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

namespace {

using quarn::BlockAnalysis;
using quarn_gen::GridIndex;

constexpr int kNx = 6, kNy = 5;
constexpr double kLength = 3.0, kHeight = 2.5;
constexpr double kPenaltyFactor = 1.0e5;
const char* const kMaterial = "Steel Elastic 2.0e5 0.3 7.8";

struct Method {
    int code;
    int searchMode;
};

std::string Name(const Method& m) {
    return "Code" + std::to_string(m.code) + "Search" + std::to_string(m.searchMode);
}
std::string MethodName(const ::testing::TestParamInfo<Method>& info) {
    return Name(info.param);
}
void PrintTo(const Method& m, std::ostream* os) {
    *os << Name(m);
}

const std::vector<Method> kMethods = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {2, 1}};

// The jittered 6 x 5 plate [0, 3] x [0, 2.5]: its left edge held (a prescribed line given
// by its two end nodes in the loop's direction, so the nodes between become prescribed
// nodes), the lower right corner held in y, an interior node in x, a uniform traction on
// the right edge and a point load inside.
quarn_gen::Problem Plate(double ux = 0.0, double uy = 0.0) {
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(kLength, kHeight, kNx, kNy, 0.2);
    p.analysis.material = kMaterial;
    p.analysis.fixedLines.push_back({3, {{GridIndex(kNx, 0, kNy), 3, ux, uy}, {GridIndex(kNx, 0, 0), 3, ux, uy}}});
    p.analysis.fixedNodes.push_back({GridIndex(kNx, kNx, 0), 2, 0.0, uy});
    p.analysis.fixedNodes.push_back({GridIndex(kNx, 3, 2), 1, ux, 0.0});
    p.analysis.loadLines.push_back({{GridIndex(kNx, kNx, 0), 40.0, -10.0}, {GridIndex(kNx, kNx, kNy), 40.0, -10.0}});
    p.analysis.pointLoads.push_back({GridIndex(kNx, 4, 3), 5.0, 7.0});
    return p;
}

// A model read as the element-free Galerkin programs read it and its block prepared, in a
// folder of its own.
struct MeshfreeBlock {
    quarn_test::ScopedTempDir dir;
    quarn::AnalysisModel model;
    BlockAnalysis block;
    std::string report;
    bool prepared = false;

    MeshfreeBlock(const quarn_gen::Problem& p, const Method& m, const std::string& gravity = "",
                  double searchRadiusFactor = 0.0, const std::function<void(quarn::AnalysisModel&)>& beforeSetUp = {}) {
        quarn_gen::WriteProblem(p, "plate");
        std::string text = quarn_test::ReadFile("plate.in");
        // The generator writes one material; its text may hold more, one a line.
        const std::size_t materials =
            1 + static_cast<std::size_t>(std::count(p.analysis.material.begin(), p.analysis.material.end(), '\n'));
        const std::size_t count = text.find('\n') + 1;
        text.replace(count, text.find('\n', count) - count, std::to_string(materials));
        // The analysis text ends with the gravity record "0".
        if (!gravity.empty()) text.replace(text.size() - 2, 2, gravity);
        quarn_test::WriteFile("plate.in", text);
        quarn::approx::MeshfreeSettings s;
        s.methodCode = m.code;
        s.searchMode = m.searchMode;
        if (searchRadiusFactor > 0.0) model.SearchRadiusFactor = searchRadiusFactor;
        quarn::ReportCapture capture;
        bool read = false;
        if (beforeSetUp) {
            // The steps of ReadMeshfreeModel, with a change to the model before its set-up.
            s.ApplyTo(model);
            model.SetBaseName("plate.in");
            model.MakeFileNames();
            if (model.ReadInput()) {
                model.BuildCandidateLists();
                beforeSetUp(model);
                read = model.SetUp();
            }
        } else {
            read = quarn::approx::ReadMeshfreeModel(model, "plate.in", s);
        }
        if (read) {
            block.SetModel(&model);
            prepared = block.PrepareMeshfree();
        }
        report = capture.Take();
    }

    int Equations() const { return 2 * block.GetNodeCount(); }
};

// A dense symmetric 2N x 2N matrix.
struct Dense {
    int n = 0;
    std::vector<double> a;
    explicit Dense(int size) : n(size), a(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0.0) {}
    double& operator()(int r, int s) {
        return a[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(s)];
    }
    double operator()(int r, int s) const {
        return a[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(s)];
    }
    double MaxAbs() const {
        double m = 0.0;
        for (double v : a) m = std::max(m, std::fabs(v));
        return m;
    }
    std::vector<double> Times(const std::vector<double>& u) const {
        std::vector<double> v(static_cast<std::size_t>(n), 0.0);
        for (int r = 0; r < n; ++r)
            for (int s = 0; s < n; ++s)
                v[static_cast<std::size_t>(r)] += (*this)(r, s) * u[static_cast<std::size_t>(s)];
        return v;
    }
};

// Sum over the integration points of w B^T D B, from the block's cache files.
Dense ElasticReference(BlockAnalysis& block) {
    Dense k(2 * block.GetNodeCount());
    quarn::ShapeCacheReader cache;
    EXPECT_TRUE(cache.Open(block.ShapeCacheNames(), quarn::shape_cache::kAll, block.GaussPointCount,
                           block.GetNodeCount(), block.MaxNodes));
    for (int g = 0; g < block.GaussPointCount; ++g) {
        if (!cache.Next()) {
            ADD_FAILURE() << "cache record " << g;
            return k;
        }
        const quarn::GaussPoint& p = *block.GetGaussPoint(g);
        const quarn::Matrix& d = block.GetMaterial(p.material)->GetElasticMatrix();
        const int n = cache.Count();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // B(k) = [[dx, 0], [0, dy], [dy, dx]]
                const double bi[3][2] = {{cache.Dx()[i], 0.0}, {0.0, cache.Dy()[i]}, {cache.Dy()[i], cache.Dx()[i]}};
                const double bj[3][2] = {{cache.Dx()[j], 0.0}, {0.0, cache.Dy()[j]}, {cache.Dy()[j], cache.Dx()[j]}};
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) {
                        double s = 0.0;
                        for (int r = 0; r < 3; ++r)
                            for (int c = 0; c < 3; ++c) s += bi[r][a] * d[r][c] * bj[c][b];
                        k(2 * cache.Nodes()[i] + a, 2 * cache.Nodes()[j] + b) += p.weight * s;
                    }
            }
    }
    EXPECT_TRUE(cache.Finish());
    return k;
}

// The support and the MLS values of a constrained point, as the penalty terms take them.
std::pair<std::vector<int>, std::vector<double>> PenaltySupport(BlockAnalysis& block, double x, double y) {
    std::vector<int> nodes(static_cast<std::size_t>(block.MaxNodes));
    std::vector<double> phi(nodes.size());
    int count = 0;
    EXPECT_TRUE(block.FindSupportNodesOfPoint(x, y, nodes.data(), count));
    EXPECT_TRUE(block.MlsValuesAtPoint(x, y, nodes.data(), count, phi.data(), block.BasisSize));
    nodes.resize(static_cast<std::size_t>(count));
    phi.resize(static_cast<std::size_t>(count));
    return {nodes, phi};
}

// Calls f(x, y, alpha, type) for every penalty point: the prescribed nodes, then the four
// Gauss points of every prescribed segment, whose weights over the segment's length share
// one node's alpha.
template <class F>
void ForEachPenaltyPoint(BlockAnalysis& block, F f) {
    for (const quarn::IntensiveDisplacement& rec : block.PenaltyConstraints) {
        const double ec = block.GetMaterial(rec.node->material)->GetYoungsModulus();
        f(rec.node->x, rec.node->y, ec * kPenaltyFactor, rec.type);
    }
    for (const quarn::DistributedDisplacement& seg : block.SegmentConstraints) {
        const double ec = std::min(block.GetMaterial(seg.GetStartNode()->material)->GetYoungsModulus(),
                                   block.GetMaterial(seg.GetEndNode()->material)->GetYoungsModulus());
        double x[4], y[4], w[4];
        ASSERT_EQ(seg.GaussPoints(4, x, y, w), 4);
        for (int j = 0; j < 4; ++j) f(x[j], y[j], ec * kPenaltyFactor * w[j] / seg.Length(), seg.type);
    }
}

// Sum of alpha phi phi^T over the penalty points, in their held directions.
Dense PenaltyReference(BlockAnalysis& block) {
    Dense k(2 * block.GetNodeCount());
    ForEachPenaltyPoint(block, [&](double x, double y, double alpha, int type) {
        const auto support = PenaltySupport(block, x, y);
        const std::size_t n = support.first.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                const double v = alpha * support.second[i] * support.second[j];
                const int r = 2 * support.first[i], s = 2 * support.first[j];
                if (type & quarn::ConstraintTypes::kX) k(r, s) += v;
                if (type & quarn::ConstraintTypes::kY) k(r + 1, s + 1) += v;
            }
    });
    return k;
}

Dense Sum(const Dense& a, const Dense& b) {
    Dense c(a.n);
    for (std::size_t i = 0; i < a.a.size(); ++i) c.a[i] = a.a[i] + b.a[i];
    return c;
}

// Every profile entry of the store equals the reference to `tolerance` of its largest entry,
// and the reference is zero outside the profile.
void ExpectStoreEquals(const quarn::SkylineMatrix& store, const Dense& reference, double tolerance,
                       const std::string& what) {
    ASSERT_EQ(store.EquationCount(), reference.n);
    const double scale = reference.MaxAbs();
    ASSERT_GT(scale, 0.0);
    int wrong = 0, outside = 0;
    for (int s = 0; s < reference.n; ++s)
        for (int r = 0; r <= s; ++r) {
            if (r < store.FirstRow(s)) {
                if (reference(r, s) != 0.0 && outside++ < 5)
                    ADD_FAILURE() << what << ": (" << r << ", " << s << ") = " << reference(r, s)
                                  << " outside the profile";
            } else if (std::fabs(store.Entry(r, s) - reference(r, s)) > tolerance * scale && wrong++ < 5) {
                ADD_FAILURE() << what << ": (" << r << ", " << s << ") store " << store.Entry(r, s) << " reference "
                              << reference(r, s);
            }
        }
}

std::vector<double> Values(const quarn::SkylineMatrix& store) {
    return std::vector<double>(store.Values(), store.Values() + store.ProfileLength());
}

class MeshfreeAssembly : public ::testing::TestWithParam<Method> {};

TEST_P(MeshfreeAssembly, StoreEqualsDenseReference) {
    MeshfreeBlock m(Plate(), GetParam());
    ASSERT_TRUE(m.prepared) << m.report;
    ASSERT_FALSE(m.block.PenaltyConstraints.Empty());
    ASSERT_FALSE(m.block.SegmentConstraints.Empty());
    const Dense elastic = ElasticReference(m.block);
    const Dense penalty = PenaltyReference(m.block);
    ExpectStoreEquals(m.block.Skyline, Sum(elastic, penalty), 1e-13, "store");
    // Each part on its own scale: the penalty part dwarfs the stiffness.
    m.block.Skyline.ClearValues();
    ASSERT_TRUE(m.block.AssembleStiffnessFromCache());
    ExpectStoreEquals(m.block.Skyline, elastic, 1e-13, "stiffness");
    m.block.Skyline.ClearValues();
    m.block.RestorePenaltyTerms();
    ExpectStoreEquals(m.block.Skyline, penalty, 1e-13, "penalty");
}

TEST_P(MeshfreeAssembly, RestoredPenaltyTermsAreThePenaltyStoreAndItsForces) {
    MeshfreeBlock m(Plate(), GetParam());
    ASSERT_TRUE(m.prepared) << m.report;
    quarn::SkylineMatrix& store = m.block.Skyline;
    store.ClearValues();
    m.block.RestorePenaltyTerms();
    const std::vector<double> restored = Values(store);

    store.ClearValues();
    const std::vector<double> force = m.block.Force;
    ASSERT_TRUE(m.block.ApplyPenaltyConditions());
    m.block.Force = force;
    const std::vector<double> rebuilt = Values(store);
    ASSERT_EQ(restored.size(), rebuilt.size());
    EXPECT_EQ(0, std::memcmp(restored.data(), rebuilt.data(), restored.size() * sizeof(double)));

    // K_pen u for a displacement field that is no rigid motion.
    std::vector<double> u(static_cast<std::size_t>(m.Equations()));
    for (int k = 0; k < m.block.GetNodeCount(); ++k) {
        quarn::Node* n = m.block.GetNode(k);
        n->ux = 1e-3 * (1.0 + n->x * n->x - 0.5 * n->y);
        n->uy = 1e-3 * std::sin(n->x + 2.0 * n->y);
        u[2 * static_cast<std::size_t>(k)] = n->ux;
        u[2 * static_cast<std::size_t>(k) + 1] = n->uy;
    }
    std::vector<double> v(u.size(), 0.0);
    m.block.AddPenaltyForces(v);
    const std::vector<double> expected = PenaltyReference(m.block).Times(u);
    double scale = 0.0;
    for (double e : expected) scale = std::max(scale, std::fabs(e));
    ASSERT_GT(scale, 0.0);
    for (std::size_t e = 0; e < v.size(); ++e) EXPECT_NEAR(v[e], expected[e], 1e-13 * scale) << "equation " << e;
}

// With u = 0 held, the work of the loads is the strain energy plus the penalty energy, and
// the penalty energy is the small price of the constraint's violation.
TEST_P(MeshfreeAssembly, PenaltyEnergyIsASmallPartOfTheWork) {
    MeshfreeBlock m(Plate(), GetParam());
    ASSERT_TRUE(m.prepared) << m.report;
    const std::vector<double> f = m.block.Force;
    {
        quarn::ReportCapture quiet;
        ASSERT_TRUE(m.block.Solve()) << quiet.Take();
    }
    std::vector<double> u(f.size());
    for (int k = 0; k < m.block.GetNodeCount(); ++k) {
        u[2 * static_cast<std::size_t>(k)] = m.block.GetNode(k)->ux;
        u[2 * static_cast<std::size_t>(k) + 1] = m.block.GetNode(k)->uy;
    }
    m.block.Skyline.ClearValues();
    ASSERT_TRUE(m.block.AssembleStiffnessFromCache());
    const quarn::SkylineMatrix& k = m.block.Skyline;
    double strain = 0.0, work = 0.0;
    for (int s = 0; s < k.EquationCount(); ++s) {
        work += 0.5 * f[static_cast<std::size_t>(s)] * u[static_cast<std::size_t>(s)];
        for (int r = k.FirstRow(s); r <= s; ++r)
            strain +=
                (r == s ? 0.5 : 1.0) * k.Entry(r, s) * u[static_cast<std::size_t>(r)] * u[static_cast<std::size_t>(s)];
    }
    ASSERT_GT(strain, 0.0);
    EXPECT_LE(strain, work);
    // The rest of the work is the penalty energy 1/2 u^T K_pen u.
    const std::vector<double> ku = PenaltyReference(m.block).Times(u);
    double penalty = 0.0;
    for (std::size_t e = 0; e < u.size(); ++e) penalty += 0.5 * u[e] * ku[e];
    EXPECT_NEAR(work - strain, penalty, 1e-9 * work);
    // Measured 0.09 % to 0.6 % on this plate of spacing 0.5.
    EXPECT_LT(penalty, 1e-2 * work) << "strain energy " << strain << " work " << work;
}

// Loads through the MLS values, which reproduce linear fields: resultants and moments are
// those of the tractions to round-off.
TEST_P(MeshfreeAssembly, LoadsSumToTheirResultants) {
    // A linear traction on the right edge x = L: t = (a + b y, c + d y).
    const double a = 30.0, b = -8.0, c = -5.0, d = 12.0;
    quarn_gen::Problem p = Plate();
    p.analysis.loadLines[0] = {{GridIndex(kNx, kNx, 0), a, c},
                               {GridIndex(kNx, kNx, kNy), a + b * kHeight, c + d * kHeight}};
    p.analysis.pointLoads.push_back({GridIndex(kNx, kNx, kNy), -3.0, 2.0});
    const double rho = 7.8, g = 9.8, gx = 0.6, gy = -0.8;
    MeshfreeBlock m(p, GetParam(), "1 9.8 0.6 -0.8\n");
    ASSERT_TRUE(m.prepared) << m.report;
    BlockAnalysis& block = m.block;
    const std::size_t size = static_cast<std::size_t>(m.Equations());

    std::vector<double> traction(size, 0.0);
    ASSERT_TRUE(block.AssembleDistributedLoadsMeshfree(traction));
    double fx = 0.0, fy = 0.0, moment = 0.0;
    for (int k = 0; k < block.GetNodeCount(); ++k) {
        const quarn::Node* n = block.GetNode(k);
        const double tx = traction[2 * static_cast<std::size_t>(k)], ty = traction[2 * static_cast<std::size_t>(k) + 1];
        fx += tx;
        fy += ty;
        moment += n->x * ty - n->y * tx;
    }
    const double h = kHeight;
    const double rx = a * h + b * h * h / 2.0, ry = c * h + d * h * h / 2.0;
    EXPECT_NEAR(fx, rx, 1e-12 * std::fabs(rx));
    EXPECT_NEAR(fy, ry, 1e-12 * std::fabs(ry));
    // About the origin: the integral of L t_y - y t_x over the edge.
    const double m0 = kLength * ry - (a * h * h / 2.0 + b * h * h * h / 3.0);
    EXPECT_NEAR(moment, m0, 1e-12 * (std::fabs(kLength * ry) + std::fabs(rx) * h));

    // Gravity: rho g A along its direction, through the cached shape values.
    ASSERT_TRUE(block.AssembleLoadsMeshfree());
    ASSERT_EQ(block.BodyForce.size(), size);
    double bx = 0.0, by = 0.0;
    for (std::size_t e = 0; e < size; e += 2) {
        bx += block.BodyForce[e];
        by += block.BodyForce[e + 1];
    }
    const double weight = rho * g * kLength * kHeight;
    // The multiquadric basis alone is no partition of unity (measured 3e-5 and 4e-4 of the
    // weight); moving least squares and polynomial interpolation are.
    const bool rbf =
        GetParam().code == quarn::MethodCodes::kRpimScan || GetParam().code == quarn::MethodCodes::kRpimCandidates;
    const double tolerance = rbf ? 1e-3 : 1e-12;
    EXPECT_NEAR(bx, weight * gx, tolerance * weight);
    EXPECT_NEAR(by, weight * gy, tolerance * weight);

    // The rest of the force vector is the point loads, which act on the field at their node:
    // each spread over its node's support by the values a penalty term there takes, they
    // keep their resultant and their moment, and a loaded node holds only its share.
    double lx = 0.0, ly = 0.0, lm = 0.0, scale = 0.0;
    for (const quarn_gen::PointLoad& l : p.analysis.pointLoads) {
        const quarn::Node& n = m.model.Nodes[static_cast<std::size_t>(l.node)];
        lx += l.fx;
        ly += l.fy;
        lm += n.x * l.fy - n.y * l.fx;
        scale += std::fabs(l.fx) + std::fabs(l.fy);
    }
    double px = 0.0, py = 0.0, pm = 0.0;
    int sharing = 0;
    for (int k = 0; k < block.GetNodeCount(); ++k) {
        const quarn::Node* n = block.GetNode(k);
        const std::size_t e = 2 * static_cast<std::size_t>(k);
        const double fxk = block.Force[e] - traction[e] - block.BodyForce[e];
        const double fyk = block.Force[e + 1] - traction[e + 1] - block.BodyForce[e + 1];
        px += fxk;
        py += fyk;
        pm += n->x * fyk - n->y * fxk;
        if (std::fabs(fxk) + std::fabs(fyk) > 1e-12 * scale) ++sharing;
    }
    EXPECT_NEAR(px, lx, 1e-10 * scale);
    EXPECT_NEAR(py, ly, 1e-10 * scale);
    EXPECT_NEAR(pm, lm, 1e-10 * (kLength + kHeight) * scale);
    EXPECT_GT(sharing, static_cast<int>(p.analysis.pointLoads.size()));

    // Without gravity the body force stays empty and the force vector holds the rest alone.
    MeshfreeBlock still(p, GetParam());
    ASSERT_TRUE(still.prepared) << still.report;
    ASSERT_TRUE(still.block.AssembleLoadsMeshfree());
    EXPECT_TRUE(still.block.BodyForce.empty());
    ASSERT_EQ(still.block.Force.size(), size);
    for (std::size_t e = 0; e < size; ++e)
        EXPECT_EQ(still.block.Force[e] + block.BodyForce[e], block.Force[e]) << "equation " << e;
}

INSTANTIATE_TEST_SUITE_P(Methods, MeshfreeAssembly, ::testing::ValuesIn(kMethods), MethodName);

// A translation held on the left edge and at the prescribed nodes, and no load: the
// penalty forces alpha u phi must move the whole plate with it. The multiquadric basis alone
// does not reproduce a constant, so codes 3 and 4 are left out.
class MeshfreeTranslation : public ::testing::TestWithParam<Method> {};

TEST_P(MeshfreeTranslation, HeldTranslationMovesThePlate) {
    const double cx = 2.0e-3, cy = -1.0e-3;
    quarn_gen::Problem p = Plate(cx, cy);
    p.analysis.loadLines.clear();
    p.analysis.pointLoads.clear();
    MeshfreeBlock m(p, GetParam());
    ASSERT_TRUE(m.prepared) << m.report;
    {
        quarn::ReportCapture quiet;
        ASSERT_TRUE(m.block.Solve()) << quiet.Take();
    }
    double worst = 0.0;
    for (int k = 0; k < m.block.GetNodeCount(); ++k) {
        const quarn::Node* n = m.block.GetNode(k);
        worst = std::max({worst, std::fabs(n->ux - cx), std::fabs(n->uy - cy)});
    }
    // Measured below 1.5e-10 of the translation.
    EXPECT_LT(worst, 1e-8 * cx);
}

INSTANTIATE_TEST_SUITE_P(Methods, MeshfreeTranslation,
                         ::testing::Values(Method{1, 0}, Method{2, 0}, Method{5, 0}, Method{6, 0}, Method{1, 1},
                                           Method{2, 1}),
                         MethodName);

// Pairs of nodes that a penalty support couples below the profile the integration points
// alone would give.
int PenaltyPairsBeyondIntegration(BlockAnalysis& block) {
    std::vector<int> low(static_cast<std::size_t>(block.GetNodeCount()), block.GetNodeCount());
    quarn::ShapeCacheReader cache;
    EXPECT_TRUE(cache.Open(block.ShapeCacheNames(), 0, block.GaussPointCount, block.GetNodeCount(), block.MaxNodes));
    for (int g = 0; g < block.GaussPointCount && cache.Next(); ++g) {
        const int* nodes = cache.Nodes();
        const int m = *std::min_element(nodes, nodes + cache.Count());
        for (int i = 0; i < cache.Count(); ++i)
            low[static_cast<std::size_t>(nodes[i])] = std::min(low[static_cast<std::size_t>(nodes[i])], m);
    }
    EXPECT_TRUE(cache.Finish());
    std::set<std::pair<int, int>> pairs;
    ForEachPenaltyPoint(block, [&](double x, double y, double, int) {
        const std::vector<int> nodes = PenaltySupport(block, x, y).first;
        for (int i : nodes)
            for (int j : nodes)
                if (j < i && j < low[static_cast<std::size_t>(i)]) pairs.insert({j, i});
    });
    return static_cast<int>(pairs.size());
}

struct WideCase {
    Method method;
    double radiusFactor;  // 0: the model's own
};

void PrintTo(const WideCase& c, std::ostream* os) {
    *os << Name(c.method) << "Radius" << c.radiusFactor;
}
std::string WideName(const ::testing::TestParamInfo<WideCase>& info) {
    return Name(info.param.method) + (info.param.radiusFactor > 0.0 ? "WideRadius" : "");
}

class PenaltyBeyondIntegration : public ::testing::TestWithParam<WideCase> {};

TEST_P(PenaltyBeyondIntegration, ProfileHoldsThePenaltySupports) {
    MeshfreeBlock m(Plate(), GetParam().method, "", GetParam().radiusFactor);
    ASSERT_TRUE(m.prepared) << m.report;
    ASSERT_GT(PenaltyPairsBeyondIntegration(m.block), 0) << "the case does not show what it is for";
    ExpectStoreEquals(m.block.Skyline, Sum(ElasticReference(m.block), PenaltyReference(m.block)), 1e-13, "store");
}

INSTANTIATE_TEST_SUITE_P(Supports, PenaltyBeyondIntegration,
                         ::testing::Values(WideCase{{2, 0}, 0.0}, WideCase{{6, 0}, 0.0}, WideCase{{2, 0}, 8.0},
                                           WideCase{{2, 1}, 8.0}),
                         WideName);

// The upper part of the plate of a softer material: the penalty alpha of a node is its own
// modulus times the factor, a segment across the interface takes the smaller modulus, and
// the shape values are not weighted by the moduli of their nodes.
TEST(MeshfreeTwoMaterials, StoreEqualsDenseReference) {
    quarn_gen::Problem p = Plate();
    p.analysis.material = std::string(kMaterial) + "\nSoft Elastic 5.0e4 0.25 2.0";
    auto soften = [](quarn::AnalysisModel& model) {
        for (quarn::Cell& c : model.Cells)
            if (c.vertices[0]->y + c.vertices[1]->y + c.vertices[2]->y > 3.0 * 1.6) c.material = 1;
    };
    for (const Method& method : {Method{2, 0}, Method{1, 1}}) {
        SCOPED_TRACE(Name(method));
        MeshfreeBlock m(p, method, "", 0.0, soften);
        ASSERT_TRUE(m.prepared) << m.report;
        int soft = 0, mixed = 0;
        for (const quarn::DistributedDisplacement& seg : m.block.SegmentConstraints) {
            const int a = seg.GetStartNode()->material, b = seg.GetEndNode()->material;
            soft += a == 1 && b == 1;
            mixed += a != b;
        }
        ASSERT_GT(soft, 0);
        ASSERT_GT(mixed, 0);
        ExpectStoreEquals(m.block.Skyline, Sum(ElasticReference(m.block), PenaltyReference(m.block)), 1e-13, "store");
    }
}

TEST(MeshfreeProfile, AddToProfileRefusesAPairOutsideTheProfile) {
    MeshfreeBlock m(Plate(), {2, 0});
    ASSERT_TRUE(m.prepared) << m.report;
    quarn::SkylineMatrix& store = m.block.Skyline;
    int column = store.EquationCount() - 1;
    while (column > 0 && store.FirstRow(column) == 0) --column;
    ASSERT_GT(store.FirstRow(column), 0) << "the profile is full";
    const std::vector<double> before = Values(store);
    quarn::ReportCapture capture;
    EXPECT_FALSE(m.block.AddToProfile(column, 0, 1.0));
    const std::string text = capture.Take();
    EXPECT_NE(text.find("outside its profile"), std::string::npos) << text;
    const std::vector<double> after = Values(store);
    EXPECT_EQ(0, std::memcmp(before.data(), after.data(), before.size() * sizeof(double)));
    // Either order of the pair names the same entry.
    EXPECT_FALSE(m.block.AddToProfile(0, column, 1.0));
    EXPECT_EQ(0, std::memcmp(before.data(), Values(store).data(), before.size() * sizeof(double)));
    // A pair inside the profile is added.
    EXPECT_TRUE(m.block.AddToProfile(column, column, 0.5));
    EXPECT_EQ(store.Entry(column, column),
              before[static_cast<std::size_t>(m.block.Skyline.DiagonalAddresses()[column] - 1)] + 0.5);
}

// The exact traction of the cantilever (function type 1) put on both its ends: the free end
// carries the tip load, the clamped end the reaction to it and to its moment P L. The shape
// values sum to one, so the forces come out exactly whatever the method; moving least
// squares also reproduce y, and with it the moment.
class BenchmarkTractions : public ::testing::TestWithParam<Method> {};

TEST_P(BenchmarkTractions, CantileverEndsCarryTheTipLoadAndItsMoment) {
    constexpr int ny = 4, nx = 4 * ny;
    constexpr double load = 1000.0, length = 48.0;
    quarn_gen::Problem p = quarn_gen::Cantilever(ny, 0.2);
    // Lines along both ends in the loop's direction, up x = 48 and down x = 0; the values
    // they give play no part.
    std::vector<quarn_gen::LoadRow> free, clamped;
    for (int j = 0; j <= ny; ++j) free.push_back({GridIndex(nx, nx, j), 0.0, 0.0});
    for (int j = ny; j >= 0; --j) clamped.push_back({GridIndex(nx, 0, j), 0.0, 0.0});
    p.analysis.loadLines = {free, clamped};
    MeshfreeBlock m(p, GetParam());
    ASSERT_TRUE(m.prepared) << m.report;
    std::vector<double> f(static_cast<std::size_t>(m.Equations()), 0.0);
    {
        quarn::ReportCapture quiet;
        ASSERT_TRUE(m.block.AssembleBenchmarkTractions(f, 1)) << quiet.Take();
    }
    // Index 0 the clamped end, 1 the free end: no support reaches across the beam.
    double fx[2] = {0.0, 0.0}, fy[2] = {0.0, 0.0}, moment[2] = {0.0, 0.0};
    for (int k = 0; k < m.block.GetNodeCount(); ++k) {
        const quarn::Node* n = m.block.GetNode(k);
        const std::size_t side = n->x > 0.5 * length ? 1 : 0;
        const double tx = f[2 * static_cast<std::size_t>(k)], ty = f[2 * static_cast<std::size_t>(k) + 1];
        fx[side] += tx;
        fy[side] += ty;
        moment[side] += n->y * tx;
    }
    const bool mls = GetParam().code <= quarn::MethodCodes::kMlsCandidates;
    // The multiquadric values at the end node are its own to the round-off of their moment
    // matrix.
    const double tolerance = mls ? 1e-12 : 1e-9;
    EXPECT_NEAR(fy[1], load, tolerance * load);
    EXPECT_NEAR(fx[1], 0.0, tolerance * load);
    EXPECT_NEAR(fy[0], -load, tolerance * load);
    EXPECT_NEAR(fx[0], 0.0, tolerance * load);
    // The clamp's tractions turn the beam back against P L: sum y t_x over the end.
    if (mls) {
        EXPECT_NEAR(moment[0], load * length, tolerance * load * length);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, BenchmarkTractions, ::testing::ValuesIn(kMethods), MethodName);

// Prescribed lines all round the plate with the values of a small rigid motion, a linear
// field, held by the penalty terms at the segments' end nodes alone (the lines' own values,
// not a benchmark's). Without a load the solution is that motion: the stiffness has it in
// its null space and every constraint is met by it.
TEST(PenaltySegmentsAtNodes, HoldALinearFieldAllRound) {
    auto motion = [](double x, double y, double& ux, double& uy) {
        ux = 2.0e-3 - 1.0e-3 * y;
        uy = -1.0e-3 + 1.0e-3 * x;
    };
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(kLength, kHeight, kNx, kNy, 0.2);
    p.analysis.material = kMaterial;
    quarn_gen::AnalysisSpec::Line all{3, {}};
    for (int corner : {GridIndex(kNx, 0, 0), GridIndex(kNx, kNx, 0), GridIndex(kNx, kNx, kNy), GridIndex(kNx, 0, kNy),
                       GridIndex(kNx, 0, 0)}) {
        const auto& xy = p.mesh.nodes[static_cast<std::size_t>(corner)];
        double ux, uy;
        motion(xy[0], xy[1], ux, uy);
        all.rows.push_back({corner, 3, ux, uy});
    }
    p.analysis.fixedLines.push_back(all);
    for (const Method& method : {Method{1, 1}, Method{2, 0}}) {
        SCOPED_TRACE(Name(method));
        MeshfreeBlock m(p, method);
        ASSERT_TRUE(m.prepared) << m.report;
        // The stiffness and these terms alone, with a load of zero.
        BlockAnalysis& b = m.block;
        b.Skyline.ClearValues();
        std::vector<double> force(static_cast<std::size_t>(m.Equations()), 0.0);
        ASSERT_TRUE(b.ApplyPenaltySegmentsAtNodes(kPenaltyFactor, force, 0));
        ASSERT_TRUE(b.AssembleStiffnessFromCache());
        b.Force = force;
        {
            quarn::ReportCapture quiet;
            ASSERT_TRUE(b.Solve()) << quiet.Take();
        }
        double worst = 0.0;
        for (int k = 0; k < b.GetNodeCount(); ++k) {
            const quarn::Node* n = b.GetNode(k);
            double ux, uy;
            motion(n->x, n->y, ux, uy);
            worst = std::max({worst, std::fabs(n->ux - ux), std::fabs(n->uy - uy)});
        }
        std::printf("[ penalty  ] %s: largest nodal departure from the held motion %.3g\n", Name(method).c_str(),
                    worst);
        EXPECT_LT(worst, 1e-8 * 5.0e-3);
    }
}

}  // namespace
