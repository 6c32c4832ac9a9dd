// The cause the reason after a singular moment matrix names, decided from the geometry at the
// point: the boundary where it took a node that would have spread the support over the plane;
// otherwise slender cells where the cells there are slender, and else the reach of the
// supports.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/ShapeFunctions.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn_test;

namespace {

const char* const kSlender = "; cells much longer than wide leave such supports: refine across them.\n";
const char* const kBoundary = "; the boundary hides the rest of the point's support: refine around the point.\n";
const char* const kReach = "; no other node reaches the point: refine around it.\n";

// A support node at (x, y) with its weight; `hidden` marks it as one whose support the
// boundary affects (an irregular node), which is how a node the boundary hides from the point
// comes to have no weight.
struct SupportNode {
    double x, y, w;
    bool hidden;
};

}  // namespace

TEST(SingularSupport, SlenderCellsAreNamedOnlyWhereTheBoundaryHidNothing) {
    // Four cells across the unit width, one row: 0.25 x 4 (slender) or, in four rows, 0.25 x
    // 0.25 (square). The point (0.5, 0) on the lower edge, whose supports below hold nodes of
    // that edge with a weight and, perhaps, nodes of the next row up (at height h) without.
    struct Case {
        const char* what;
        bool slenderCells;
        std::vector<SupportNode> support;
        const char* reason;  // what follows the count
        const char* advice;
    };
    const double row = 4.0, square = 0.25;
    const Case cases[] = {
        {"slender cells, the edge's nodes alone", true,
         {{0.25, 0, 0.4, false}, {0.5, 0, 0.6, false}, {0.75, 0, 0.4, false}}, "3 nodes with a weight, and they lie on one line",
         kSlender},
        {"slender cells, a node above hidden", true,
         {{0.25, 0, 0.4, false}, {0.5, 0, 0.6, false}, {0.75, 0, 0.4, false}, {0.5, row, 0.0, true}},
         "3 nodes with a weight, and they lie on one line", kBoundary},
        {"slender cells, a node of the same line hidden", true,
         {{0.25, 0, 0.4, false}, {0.5, 0, 0.6, false}, {1.0, 0, 0.0, true}},
         "2 nodes with a weight, fewer than the 3 terms of the basis", kSlender},
        {"slender cells, a node above beyond its reach", true,
         {{0.25, 0, 0.4, false}, {0.5, 0, 0.6, false}, {0.75, 0, 0.4, false}, {0.5, row, 0.0, false}},
         "3 nodes with a weight, and they lie on one line", kSlender},
        {"square cells, the edge's nodes alone", false,
         {{0.25, 0, 0.4, false}, {0.5, 0, 0.6, false}, {0.75, 0, 0.4, false}}, "3 nodes with a weight, and they lie on one line",
         kReach},
        {"square cells, nodes above hidden", false,
         {{0.5, 0, 0.6, true}, {0.25, square, 0.0, true}, {0.75, square, 0.0, true}},
         "1 nodes with a weight, fewer than the 3 terms of the basis", kBoundary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quarn_gen::PlaneMesh mesh = c.slenderCells ? quarn_gen::RectangleMesh(1.0, row, 4, 1)
                                                         : quarn_gen::RectangleMesh(1.0, 1.0, 4, 4);
        MeshBlock m(mesh.TemText());
        std::vector<int> nodes;
        std::vector<double> w;
        for (const SupportNode& s : c.support) {
            quarn::Node* node = m.NodeAt(s.x, s.y);
            if (s.hidden) node->SetIrregular();
            nodes.push_back(m.Local(node));
            w.push_back(s.w);
        }
        const std::string text = Reported([&] {
            quarn::approx::ReportSingularSupport(m.block, 0.5, 0.0, nodes.data(), static_cast<int>(nodes.size()),
                                                 w.data(), 3);
        });
        EXPECT_EQ(text, std::string("Error: the support of the point (0.5, 0) holds ") + c.reason + c.advice);
    }
}
