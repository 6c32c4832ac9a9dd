/*
 * Draws the screen and figure symbols for loads and supports, and turns a condition's magnitude
 * and angle into x and y components. The Draw functions go through the Renderer and hand back one
 * point of the symbol (an arrow tail or a base midpoint) that the distributed kinds link into a
 * row. The Fig functions append figure records to a string with the same geometry, taking unscaled
 * points and a separate scale. LoadComponents and DisplacementComponents give the values that the
 * conditions' ValueAt methods return.
 */
#include "modeller/model/ConditionSymbols.h"

#include <cmath>
#include <vector>

#include "modeller/model/FigureWriter.h"
#include "modeller/model/ModelMath.h"
#include "modeller/model/Renderer.h"

namespace brisel::model {

namespace {

constexpr double kSixthPi = 0.5235987756;
constexpr double kBarbAngle = 2.6169466804488;
constexpr double kCircleStep = 0.31415926536000005;

}  // namespace

// With the opposite side set, the shaft is slid back so that it ends at P, so one end of the arrow
// always touches the entity. Example: angle 0, g 1, P (10,5): the shaft runs (10,5)-(34,5); when
// reversed, the head sits at (10,5) and the returned tail is (34,5).
void DrawForceArrow(Renderer& renderer, double px, double py, double angle, double g,
                    bool reversed, bool opposite, double& tailX, double& tailY) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double length = 24.0 * g;
    const RenderVertex start = opposite ? RenderVertex{px - length * ux, py - length * uy, 0.0}
                                        : RenderVertex{px, py, 0.0};
    const RenderVertex end = opposite ? RenderVertex{px, py, 0.0}
                                      : RenderVertex{px + length * ux, py + length * uy, 0.0};
    renderer.DrawLine(start, end);
    const RenderVertex head = reversed ? start : end;
    // A negative barb length when reversed sends both barbs the other way from the head, so they
    // still trail behind it along the shaft.
    const double barb = (reversed ? -7.0 : 7.0) * g;
    renderer.DrawStrip({{head.x + barb * std::cos(angle + kBarbAngle),
                         head.y + barb * std::sin(angle + kBarbAngle), 0.0},
                        head,
                        {head.x + barb * std::cos(angle - kBarbAngle),
                         head.y + barb * std::sin(angle - kBarbAngle), 0.0}});
    const RenderVertex& tail = reversed ? end : start;
    tailX = tail.x;
    tailY = tail.y;
}

// Every offset is multiplied by g, so a negative g mirrors the whole symbol through P onto the
// other side of the entity.
void DrawDisplacementSymbol(Renderer& renderer, double px, double py, double phi, double g,
                            int direction, double& midX, double& midY) {
    double bx = px, by = py;  // where the two short lines leave from
    // For both axes the base is moved out along phi by (radius - 0.5) g, and a circle of twenty
    // points about that moved point is drawn in place of the two legs.
    if (direction == 2) {
        const double radius = std::cos(kSixthPi) * 4.5 + 0.5;
        bx = px + (radius - 0.5) * g * std::cos(phi);
        by = py + (radius - 0.5) * g * std::sin(phi);
        std::vector<RenderVertex> circle;
        for (int k = 0; k < 20; ++k)
            circle.push_back({bx + radius * g * std::cos(k * kCircleStep),
                              by + radius * g * std::sin(k * kCircleStep), 0.0});
        renderer.DrawLoop(circle);
    }
    const RenderVertex t1{bx + 9.0 * g * std::cos(phi - kSixthPi),
                          by + 9.0 * g * std::sin(phi - kSixthPi), 0.0};
    const RenderVertex t2{bx + 9.0 * g * std::cos(phi + kSixthPi),
                          by + 9.0 * g * std::sin(phi + kSixthPi), 0.0};
    if (direction != 2) {
        renderer.DrawLine({px, py, 0.0}, t1);
        renderer.DrawLine({px, py, 0.0}, t2);
    }
    // The base is drawn two width units thicker, and the old width is put back so that later
    // drawing is unchanged.
    const double width = renderer.GetLineWidth();
    renderer.SetLineWidth(width + 2.0);
    renderer.DrawLine(t1, t2);
    renderer.SetLineWidth(width);
    midX = (t1.x + t2.x) / 2.0;
    midY = (t1.y + t2.y) / 2.0;
}

// Unlike DrawForceArrow, the opposite side flips the arrow through P instead of sliding it back,
// and the tip is returned rather than the tail. forward is true when reversed and opposite are
// both set or both clear.
void FigForceArrow(std::string& out, double px, double py, double angle, int reversed,
                   int opposite, double scale, double& tipX, double& tipY) {
    const double f = opposite ? -1.0 : 1.0;
    tipX = px + 24.0 * f * std::cos(angle);
    tipY = py + 24.0 * f * std::sin(angle);
    const bool forward = (reversed != 0) == (opposite != 0);
    AppendFigArrow(out, forward, px, py, tipX, tipY, scale);
}

void FigDisplacementSymbol(std::string& out, double px, double py, double theta, int opposite,
                           bool circle, double scale, double& midX, double& midY) {
    // f mirrors the symbol through P for the opposite side, as a negative g does on screen.
    const double f = opposite ? -1.0 : 1.0;
    const double t1x = px + 9.0 * f * std::cos(theta - kSixthPi);
    const double t1y = py + 9.0 * f * std::sin(theta - kSixthPi);
    const double t2x = px + 9.0 * f * std::cos(theta + kSixthPi);
    const double t2y = py + 9.0 * f * std::sin(theta + kSixthPi);
    if (circle) {
        const double e = 4.5 * std::cos(kSixthPi) + 0.5;
        AppendFigCircle(out, "1 1 0 1 4 0 100 1 -1 6.40 1 0.0 ",
                        px + f * (e - 0.5) * std::cos(theta), py + f * (e - 0.5) * std::sin(theta),
                        e, scale);
    } else {
        const char* line = "2 1 0 1 4 0 100 1 -1 6.40 0 0 12 0 0 2\n";
        AppendFigPolyline(out, line, px, py, t1x, t1y, scale);
        AppendFigPolyline(out, line, px, py, t2x, t2y, scale);
    }
    AppendFigPolyline(out, "2 1 0 3 4 0 100 1 -1 6.40 0 0 12 0 0 2\n", t1x, t1y, t2x, t2y, scale);
    midX = (t1x + t2x) / 2.0;
    midY = (t1y + t2y) / 2.0;
}

void FigDashedLink(std::string& out, double x1, double y1, double x2, double y2, double scale) {
    AppendFigPolyline(out, "2 1 1 1 4 0 100 1 -1 6.40 0 0 12 0 0 2\n", x1, y1, x2, y2, scale);
}

// Example: magnitude 2, angle 0, fixedAngle 0, reversed 1, phi pi/2 gives a = pi/2 + pi, so (x, y)
// is about (0, -2).
void LoadComponents(double magnitude, double angle, int fixedAngle, int reversed, double phi,
                    double& x, double& y) {
    double a = (fixedAngle == 1) ? angle : phi + angle;
    if (reversed == 1) a += kPi;
    x = magnitude * std::cos(a);
    y = magnitude * std::sin(a);
}

void DisplacementComponents(double magnitude, int direction, double angleDegrees, double phi,
                            double& x, double& y) {
    // The dialogs keep the displacement angle in degrees as typed; it turns into radians here.
    const double field = angleDegrees * kDegToRad;
    double a = field;
    // Codes 0 and 1 ignore both the angle and phi. Code 3 measures the angle from phi, and code 4
    // measures it from phi less a quarter turn.
    switch (direction) {
        case 0:
            x = magnitude;
            y = 0.0;
            return;
        case 1:
            x = 0.0;
            y = magnitude;
            return;
        case 3:
            a = phi + field;
            break;
        case 4:
            a = phi - kHalfPi + field;
            break;
        default:  // 2, and codes no dialog offers: the angle alone
            break;
    }
    x = magnitude * std::cos(a);
    y = magnitude * std::sin(a);
}

}  // namespace brisel::model
