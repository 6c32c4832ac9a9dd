// The viewer's records: the values derived from a node.
#include <cmath>

#include <gtest/gtest.h>

#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/Quantities.h"

using namespace quarn::post;

// The files store the engineering shear strain: pure shear gxy = 2e-3 has principal strains
// of +-1e-3 and an equivalent strain of 2e-3 / sqrt(3).
TEST(ViewerNode, PureShearStrainTakesHalfTheStoredShear) {
    Node n;
    n.exy = 2e-3;
    EXPECT_NEAR(n.PrincipalStrain1(), 1e-3, 1e-18);
    EXPECT_NEAR(n.PrincipalStrain2(), -1e-3, 1e-18);
    EXPECT_NEAR(n.EquivalentStrain(), 2e-3 / std::sqrt(3.0), 1e-18);
    EXPECT_EQ(QuantityValue(n, QuantityCodes::kShearStrain), 2e-3);
}
