// A point on the boundary seen from the side of its material: where what the boundary hides
// meets a tie at the point (it lies on a boundary edge, or on the line of a shadow's edge),
// the points of that material beside it decide.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// The side of the crack line y = 1 that a node's material lies on: +1 above, -1 below, 0 for
// the tip and the nodes beyond it, whose cells lie on both sides.
int SideOfCrack(const AnalysisModel& model, const Node& n) {
    if (n.y != 1.0) return n.y > 1.0 ? 1 : -1;
    int above = 0, below = 0;
    for (int c : model.NodeCells[static_cast<std::size_t>(n.number)]) {
        double cy = 0.0;
        for (const Node* v : model.Cells[static_cast<std::size_t>(c)].vertices) cy += v->y / 3.0;
        (cy > 1.0 ? above : below) += 1;
    }
    return above > 0 && below > 0 ? 0 : above > 0 ? 1 : -1;
}

}  // namespace

// The square [0, 2]^2 of 8 x 8 squares with an edge crack along y = 1 to the tip (1, 1): the
// point (0.5, 1) lies on both faces, and its support holds the nodes of both. Weighed as a
// bare point, the two nodes on its place weigh alike (here both nothing: the tip's shadow,
// whose edge the point lies on, hides it), so a load there pulled both faces alike. Seen
// from the upper face's material, no node of the lower side has a weight and the upper node
// on the place has the full weight of a node at the point; seen from below, the reverse.
TEST(MaterialSide, APointOnACracksFaceIsWeighedFromItsOwnFace) {
    MeshBlock m(quarn_gen::EdgeCrackedSquare(8).mesh.TemText());
    ASSERT_EQ(m.Examine(), 1);
    const double x = 0.5, y = 1.0;
    const std::vector<int> nodes = m.SupportAt(x, y);
    const std::vector<double> bare = m.WeightsAt(x, y, nodes);
    const std::vector<double> above = m.WeightsAt(x, y, nodes, {MaterialSide{0.0, 1.0}});
    const std::vector<double> below = m.WeightsAt(x, y, nodes, {MaterialSide{0.0, -1.0}});
    int seen[2] = {0, 0};
    std::vector<double> twins;  // the bare point's weights of the two nodes on its place
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Node& node = *m.block.GetNode(nodes[k]);
        const int side = SideOfCrack(m.model, node);
        SCOPED_TRACE("node at (" + std::to_string(node.x) + ", " + std::to_string(node.y) + "), side " +
                     std::to_string(side));
        // The other side's weight: none.
        EXPECT_EQ(side > 0 ? below[k] : side < 0 ? above[k] : 0.0, 0.0);
        seen[0] += side > 0 && above[k] > 0.0;
        seen[1] += side < 0 && below[k] > 0.0;
        if (node.x == x && node.y == y) {
            twins.push_back(bare[k]);
            EXPECT_EQ(side > 0 ? above[k] : below[k], 2.0 / 3.0);
        }
    }
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0], twins[1]);
    EXPECT_GE(seen[0], 3);
    EXPECT_EQ(seen[1], seen[0]);
}

// A point on an ordinary edge, seen from the material beside it, keeps the weights of the
// bare point: the edge's material side is the one the point form already takes. Along the
// L-shape's edge beside its re-entrant corner and on the corner's continued edge line.
TEST(MaterialSide, APointOnAnOrdinaryEdgeKeepsItsWeights) {
    Settings settings;
    settings.minNodes = 12;
    MeshBlock l(LShapeMesh(4), settings);
    ASSERT_EQ(l.Examine(), 1);
    // The L-shape: material below y = 1 right of the corner (1, 1), and left of x = 1 above it.
    const struct {
        double x, y;
        MaterialSide side;
    } points[] = {{1.3, 1.0, {0.0, -1.0}}, {1.0, 1.3, {-1.0, 0.0}}, {1.6, 1.0, {0.0, -1.0}}, {0.0, 1.2, {1.0, 0.0}}};
    for (const auto& p : points) {
        SCOPED_TRACE("point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        const std::vector<int> nodes = l.SupportAt(p.x, p.y);
        EXPECT_EQ(l.WeightsAt(p.x, p.y, nodes, {p.side}), l.WeightsAt(p.x, p.y, nodes));
    }
}
