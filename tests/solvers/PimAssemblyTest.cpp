// The assembly of the point-interpolation edge-smoothed blocks, looked at right after it on a
// small jittered mesh: each domain's nodes and area, its record in the derivative cache, the
// linear triangle's derivatives on a boundary domain of a linear cell, the support of the
// points on the body's boundary, and the strains that the cache gives back for a linear
// displacement field.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "solvers/smoothed/QuadraticSmoothedBlock.h"
#include "solvers/smoothed/RadialSmoothedBlock.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One domain's record of the derivative cache: block-local nodes, x and y derivatives.
struct Record {
    std::vector<int> nodes;
    std::vector<double> dx, dy;
};

// The cache read record by record: ".dm" a count and as many node numbers (4 + 4n bytes),
// ".dfx" and ".dfy" as many doubles (8n bytes); every file used up exactly.
std::vector<Record> ReadCache(const std::string& block) {
    const std::vector<char> dm = Bytes(block + ".dm"), dfx = Bytes(block + ".dfx"), dfy = Bytes(block + ".dfy");
    std::vector<Record> records;
    std::size_t at = 0, atd = 0;
    while (at + 4 <= dm.size()) {
        std::int32_t n = 0;
        std::memcpy(&n, &dm[at], 4);
        at += 4;
        if (n <= 0 || at + 4 * At(n) > dm.size() || atd + 8 * At(n) > std::min(dfx.size(), dfy.size())) {
            ADD_FAILURE() << "record " << records.size() + 1 << " does not fit the files";
            return records;
        }
        Record r;
        r.nodes.resize(At(n));
        r.dx.resize(At(n));
        r.dy.resize(At(n));
        for (std::size_t i = 0; i < At(n); ++i, at += 4, atd += 8) {
            std::int32_t node = 0;
            std::memcpy(&node, &dm[at], 4);
            r.nodes[i] = node;
            std::memcpy(&r.dx[i], &dfx[atd], 8);
            std::memcpy(&r.dy[i], &dfy[atd], 8);
        }
        records.push_back(std::move(r));
    }
    EXPECT_EQ(at, dm.size());
    EXPECT_EQ(atd, dfx.size());
    EXPECT_EQ(atd, dfy.size());
    return records;
}

// Lets the test ask which support a boundary point takes.
class OpenRadialBlock : public quarn::RadialSmoothedBlock {
public:
    using quarn::RadialSmoothedBlock::FindSupportNodesOfGaussPoint;
};

// Runs the method on the problem and hands its block to `look` right after the assembly;
// the run then goes on as usual.
void LookAfterAssembly(Method m, const Problem& problem, const std::function<void(quarn::QuadraticSmoothedBlock&)>& look) {
    quarn::SolverProgram program = MethodProgram(m);
    if (m == Method::kRadialPim) program.makeBlock = [] { return std::make_unique<OpenRadialBlock>(); };
    bool looked = false;
    program.prepare = [inner = program.prepare, &look, &looked](quarn::BlockAnalysis& b) {
        if (!inner(b)) return false;
        look(static_cast<quarn::QuadraticSmoothedBlock&>(b));
        looked = true;
        return true;
    };
    EXPECT_EQ(RunProgram(program, problem, "plate").status, 0);
    EXPECT_TRUE(looked);
}

// The linear triangle's derivatives in its vertex order: dN_i/dx = (y_j - y_k) / 2A and
// dN_i/dy = (x_k - x_j) / 2A, (i, j, k) cyclic.
void TriangleDerivatives(const quarn::Cell& c, double dx[3], double dy[3]) {
    const quarn::Node* const* v = c.vertices;
    const double twice = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
    for (int i = 0; i < 3; ++i) {
        const quarn::Node* p = v[(i + 1) % 3];
        const quarn::Node* q = v[(i + 2) % 3];
        dx[i] = (p->y - q->y) / twice;
        dy[i] = (q->x - p->x) / twice;
    }
}

}  // namespace

TEST(PimAssembly, DomainsCacheRecordsAndRecoveredStrains) {
    ScopedTempDir dir;
    const Problem problem = PulledRectangle(2.0, 1.5, 4, 3, 1.0, 0.3);
    // ux = u0 + a x + b y, uy = v0 + c x + f y: strains (a, f, b + c), whatever the translation.
    const double u0 = 1e-3, v0 = -2e-3, a = 2e-3, b = 3e-3, c = 1e-3, f = -4e-3;
    const double strain[3] = {a, f, b + c};
    for (Method m : {Method::kQuadraticPim, Method::kRadialPim}) {
        SCOPED_TRACE(MethodName(m));
        // The multiquadric with alpha_c 4 is nearly flat over a support and its moment
        // matrix ill-conditioned: the radial strains keep about ten digits (measured 4e-10).
        const double strainTolerance = m == Method::kRadialPim ? 1e-9 : 1e-12;
        int interior = 0, linearBoundary = 0, flagged = 0;
        double worst = -1.0;
        LookAfterAssembly(m, problem, [&](quarn::QuadraticSmoothedBlock& block) {
            const quarn::AnalysisModel& model = *block.Model;
            const std::string dm = block.EdgeDomainCacheNames()[0];
            const std::vector<Record> cache = ReadCache(dm.substr(0, dm.size() - 3));
            ASSERT_EQ(cache.size(), model.EdgeDomainList.size());
            std::vector<quarn::BoundaryPoint> points;
            std::vector<int> support(At(block.SupportCapacity()));
            for (std::size_t d = 0; d < cache.size(); ++d) {
                const quarn::EdgeDomain& e = *model.EdgeDomainList[d];
                const quarn::Cell& first = *e.GetFirstCell();
                const quarn::Cell* second = e.GetSecondCell();
                // The first cell's list, then the entries of the second's that the first lacks.
                const quarn::IndexList& firstList = model.CellCandidates[At(first.number)];
                std::vector<int> expected(firstList.begin(), firstList.end());
                if (second)
                    for (int n : model.CellCandidates[At(second->number)])
                        if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
                std::vector<int> nodes;
                block.DomainNodeList(e, nodes);
                EXPECT_EQ(nodes, expected) << "domain " << d;
                std::vector<int> local;
                for (int n : nodes) local.push_back(block.EquationOrder[At(n)]);
                EXPECT_EQ(cache[d].nodes, local) << "domain " << d;
                const double cells = first.area + (second ? second->area : 0.0);
                EXPECT_NEAR(e.area, cells / 3.0, 1e-15 * cells) << "domain " << d;
                interior += second != nullptr;

                if (m == Method::kRadialPim && !second) {
                    // A boundary cell still interpolates on six nodes, or more where nodes
                    // lie as far from it as the sixth (the corner cells, symmetric about
                    // their axes); the points on the body's boundary on its three vertices
                    // alone.
                    EXPECT_GE(firstList.Count(), 6) << "domain " << d;
                    e.BoundaryGaussPoints(quarn::QuadraticSmoothedBlock::kPointsPerSide, points);
                    for (const quarn::BoundaryPoint& p : points) {
                        if (!p.flag) continue;
                        ++flagged;
                        int count = 0;
                        ASSERT_TRUE(static_cast<OpenRadialBlock&>(block).FindSupportNodesOfGaussPoint(p, support.data(), count));
                        std::vector<int> vertices;
                        for (const quarn::Node* v : model.Cells[At(p.cell)].vertices)
                            vertices.push_back(block.EquationOrder[At(v->number)]);
                        EXPECT_EQ(std::vector<int>(support.begin(), support.begin() + count), vertices) << "domain " << d;
                    }
                }
                if (m == Method::kQuadraticPim && !second && firstList.Count() == 3) {
                    // Linear values at every point: the smoothed derivatives are the triangle's.
                    ++linearBoundary;
                    double dx[3], dy[3];
                    TriangleDerivatives(first, dx, dy);
                    const double scale = std::max({std::fabs(dx[0]), std::fabs(dx[1]), std::fabs(dx[2]),
                                                   std::fabs(dy[0]), std::fabs(dy[1]), std::fabs(dy[2])});
                    ASSERT_EQ(cache[d].dx.size(), 3u);
                    for (std::size_t i = 0; i < 3; ++i) {
                        EXPECT_NEAR(cache[d].dx[i], dx[i], 1e-14 * scale) << "domain " << d << " node " << i;
                        EXPECT_NEAR(cache[d].dy[i], dy[i], 1e-14 * scale) << "domain " << d << " node " << i;
                    }
                }
            }

            // The linear field on every node, recovered through the cache in every domain.
            for (int k = 0; k < block.GetNodeCount(); ++k) {
                quarn::Node* n = block.GetNode(k);
                n->ux = u0 + a * n->x + b * n->y;
                n->uy = v0 + c * n->x + f * n->y;
            }
            ASSERT_TRUE(block.ReadEdgeDomainCache());
            worst = 0.0;
            for (const auto& e : model.EdgeDomainList) {
                const double got[3] = {e->exx, e->eyy, e->gxy};
                for (int i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(got[i] - strain[i]) / 4e-3);
            }
        });
        EXPECT_GE(worst, 0.0);
        EXPECT_LT(worst, strainTolerance);
        std::printf("%s: largest strain error %.2e of the largest strain, %d interior domains\n", MethodName(m), worst,
                    interior);
        EXPECT_GT(interior, 0);
        EXPECT_GT(m == Method::kQuadraticPim ? linearBoundary : flagged, 0);
    }
}
