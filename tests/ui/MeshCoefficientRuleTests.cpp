// The "Coefficient for Mesh" edits take what the project reader takes: Alpha above its
// floor, Beta above zero, as the project file keeps them.
#include <gtest/gtest.h>

#include "modeller/ui/core/MeshCoefficientRules.h"

TEST(MeshCoefficientRules, AlphaAboveItsFloorBetaAboveZero) {
    const quarn::platform::NumberRule alpha = brisel::AlphaRule();
    const quarn::platform::NumberRule beta = brisel::BetaRule();
    // Also what lies above the floor only by digits that the project file's twelve decimals
    // drop: the saved project would not open.
    for (double refused : {-1.0, 0.0, 0.02, 0.1, 0.2, 0.2000000000004}) EXPECT_FALSE(alpha.Accepts(refused)) << refused;
    for (double taken : {0.2000001, 0.200000000001, 0.75, 1e9}) EXPECT_TRUE(alpha.Accepts(taken)) << taken;
    EXPECT_EQ(alpha.refusal, "Please enter a number greater than 0.2.");
    for (double refused : {-0.5, 0.0, 1e-320, 4e-13}) EXPECT_FALSE(beta.Accepts(refused)) << refused;
    for (double taken : {6e-13, 1e-9, 1.0, 1e9}) EXPECT_TRUE(beta.Accepts(taken)) << taken;
    EXPECT_EQ(beta.refusal, "Please enter a number greater than 0.");
}
