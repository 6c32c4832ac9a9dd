// Nodal forces of a linearly varying traction on one inclined boundary edge: the consistent
// loads L (2 t0 + t1) / 6 at the start node and L (t0 + 2 t1) / 6 at the end node.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "kernel/BlockAnalysis.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// A quadrilateral (0,0), (4,0), (3,3), (0,2) in two triangles, one loop in node order.
const char* const kQuadrilateral =
    "4 1 2\n1 0 0\n2 4 0\n3 3 3\n4 0 2\n1 4\n1 1\n2 2\n3 3\n4 4\n1 1 2 3\n2 1 3 4\n1\n";

}  // namespace

TEST(EdgeLoad, LinearTractionGoesToEachEndByItsConsistentShare) {
    const struct {
        int start, end;  // 1-based, consecutive along the loop
        double t0x, t0y, t1x, t1y;
    } cases[] = {
        {2, 3, 6.0, -2.0, -3.0, 4.0},
        {3, 4, 1.0, 0.5, 2.5, -7.0},
    };
    for (const auto& c : cases) {
        ScopedTempDir dir;
        std::ostringstream conditions;
        conditions << "0\n1\n1 2 0.0 0.0\n" << c.start << " " << c.t0x << " " << c.t0y << "\n"
                   << c.end << " " << c.t1x << " " << c.t1y << "\n"
                   << "0\n0\n";
        AnalysisModel model;
        std::string out;
        ASSERT_TRUE(LoadAndSetUp(model, kQuadrilateral, ElasticAnalysis(conditions.str()), &out)) << out;
        BlockAnalysis b;
        b.SetModel(&model);
        b.ExtractBlock();
        b.NodeBoundingBox();
        b.RenumberNodes();
        b.BuildGlobalToLocal();
        b.ComputeProfile();
        b.AllocateSkyline();
        b.AssembleLoads();

        const Node& s = model.Nodes[static_cast<std::size_t>(c.start - 1)];
        const Node& e = model.Nodes[static_cast<std::size_t>(c.end - 1)];
        const double length = std::hypot(e.x - s.x, e.y - s.y);
        ASSERT_NE(e.x, s.x);
        ASSERT_NE(e.y, s.y);  // inclined
        const double scale = length * 7.0;  // the largest traction
        const double tolerance = 1e-14 * scale;
        const auto force = [&](const Node& n, int component) {
            return b.Force[static_cast<std::size_t>(b.EquationOf(&n) + component)];
        };
        EXPECT_NEAR(force(s, 0), length * (2 * c.t0x + c.t1x) / 6, tolerance) << c.start << "-" << c.end;
        EXPECT_NEAR(force(s, 1), length * (2 * c.t0y + c.t1y) / 6, tolerance) << c.start << "-" << c.end;
        EXPECT_NEAR(force(e, 0), length * (c.t0x + 2 * c.t1x) / 6, tolerance) << c.start << "-" << c.end;
        EXPECT_NEAR(force(e, 1), length * (c.t0y + 2 * c.t1y) / 6, tolerance) << c.start << "-" << c.end;
        for (const Node& n : model.Nodes)
            if (&n != &s && &n != &e) {
                EXPECT_EQ(force(n, 0), 0.0) << n.number;
                EXPECT_EQ(force(n, 1), 0.0) << n.number;
            }
    }
}
