// A boundary condition as plain values, so that the discretisation, the file writers and the
// dialogs can read and edit any kind without knowing its class.
#pragma once

namespace brisel::model {

struct ConditionRecord {
    // One of ConditionKinds.
    int kind = 0;
    // Start parameter of a span, or the position of a point condition.
    double t0 = 0.0;
    // End parameter of a span; -1.0 (none) for a point condition.
    double t1 = 0.0;
    // Displacements: 0 x axis, 1 y axis, 2 both axes, 3 surface normal, 4 surface tangent.
    int direction = 2;
    // Value at the start of a span, or the value of a point condition.
    double startValue = 0.0;
    double endValue = 0.0;
    // Discrete weight (target node spacing) at the start, or at the point; -1.0 = none.
    double startWeight = -1.0;
    double endWeight = -1.0;
    // Loads: radians. Displacements: degrees, as typed into their dialogs.
    double angle = 0.0;
    // Loads only: acts in the opposite direction; the angle is absolute (1) or relative to
    // the surface normal (0).
    int reversed = 0;
    int fixedAngle = 0;
    // Draws the marker on the other side of the entity.
    int oppositeSide = 0;
};

}  // namespace brisel::model
