// Integration points in every cell, as the meshfree programs set their model up: order,
// counts per block, the rule's weights and the initial yield radius of each point.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// Two unit squares side by side: cells 1 and 2 form block "Left" in phase 1 of material 1,
// cells 3 and 4 block "Right" in phase 2 of material 2.
std::string TwoBlockMesh() {
    return GridMesh(2, 1,
                    "2\n"
                    "Left 4 2 1 0 1 2 4 5 1 2\n"
                    "Right 2 2 1 0 3 6 3 4\n"
                    "2\n"
                    "1 2 1 1 2\n"
                    "2 2 2 3 4\n");
}

// A plastic material first: its yield stress carries over to the elastic one after it.
std::string PlasticThenElastic() {
    return "1 0\n2\nSoft Plastic 2.0e5 0.3 7.8 250.0\nStiff Elastic 4.0e5 0.25 7.8\n0\n0\n0\n0\n0\n";
}

}  // namespace

TEST(IntegrationPoints, EveryCellInCellOrderWithItsRule) {
    struct Case {
        int asked, used;
    };
    const Case cases[] = {{1, 1}, {3, 3}, {4, 4}, {6, 6}, {7, 7}, {0, 3}, {-2, 3}, {8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("asked for " + std::to_string(c.asked));
        ScopedTempDir dir;
        AnalysisModel model;
        model.PointsInEveryCell = true;
        model.GaussPointsPerCell = c.asked;
        std::string out;
        ASSERT_TRUE(LoadAndSetUp(model, TwoBlockMesh(), PlasticThenElastic(), &out)) << out;
        EXPECT_EQ(model.GaussPointsPerCell, c.used);  // stored back
        ASSERT_EQ(model.GaussPointCount, 4 * c.used);
        ASSERT_EQ(model.GaussPoints.size(), static_cast<std::size_t>(4 * c.used));
        ASSERT_EQ(model.BlockTable.size(), 2u);
        EXPECT_EQ(model.BlockTable[0].gaussPointCount, 2 * c.used);
        EXPECT_EQ(model.BlockTable[1].gaussPointCount, 2 * c.used);

        const double carried = model.GetMaterial(1)->GetYieldStress();
        EXPECT_EQ(carried, 250.0);  // the elastic material carries a yield stress...
        for (int cell = 0; cell < 4; ++cell) {
            const Cell& cl = model.Cells[static_cast<std::size_t>(cell)];
            std::vector<GaussPoint> expected(static_cast<std::size_t>(c.used));
            cl.GaussPoints(cell, c.used, expected.data());
            double weights = 0.0;
            for (int i = 0; i < c.used; ++i) {
                const GaussPoint& p = model.GaussPoints[static_cast<std::size_t>(cell * c.used + i)];
                const GaussPoint& e = expected[static_cast<std::size_t>(i)];
                EXPECT_EQ(p.cell, cell);
                EXPECT_EQ(p.block, cell < 2 ? 0 : 1);
                EXPECT_EQ(p.material, cell < 2 ? 0 : 1);
                EXPECT_EQ(p.x, e.x);
                EXPECT_EQ(p.y, e.y);
                EXPECT_EQ(p.weight, e.weight);
                // ...but only a plastic one has a yield surface.
                EXPECT_EQ(p.yieldRadius, cell < 2 ? std::sqrt(2.0 / 3.0) * 250.0 : 0.0);
                weights += p.weight;
            }
            // The rule integrates a constant exactly: the weights add up to the cell's area.
            EXPECT_NEAR(weights, 0.5, 1e-15) << "cell " << cell;
        }
    }
}
