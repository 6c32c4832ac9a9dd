/*
 * Draws node vector arrows and their legend. A vector whose magnitude equals the reference value
 * spans scaleLength_ pixels, and the legend is one arrow of exactly that length labelled with the
 * value. SetScale, SetReferenceValue and ApplyAutoScale choose that value. DrawArrow and
 * DrawLegend each select their own pen, brush and text settings and put the canvas's previous ones
 * back before returning.
 */
#include "QuarnPost/core/ArrowScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quarn::post {
namespace {

// Arrows are drawn from points on the picture; one this long leaves any picture long before
// its end. Longer ones are shortened to it along their own direction, so that the canvas
// never has to saturate (and so turn) a far tip.
constexpr double kLongestArrow = 536870912.0;  // 2^29 pixels

Point At(double x, double y) { return Point{x, y}; }

}  // namespace

void ArrowScale::SetScale(int autoScale, int locationX, int locationY, int scaleLength, int scaleWidth,
                          double referenceValue, const LogFont& labelFont, ColorRef labelColor) {
    autoScale_ = autoScale;
    location_ = PixelPoint{locationX, locationY};
    scaleLength_ = scaleLength;
    scaleWidth_ = scaleWidth;
    // With auto scale on, the value passed is ignored and the last auto reference (from
    // SetReferenceValue or SetAutoReference) is used instead.
    referenceValue_ = autoScale ? autoReference_ : referenceValue;
    labelFont_ = labelFont;
    labelColor_ = labelColor;
}
void ArrowScale::GetScale(int& autoScale, int& locationX, int& locationY, int& scaleLength, int& scaleWidth,
                          double& referenceValue, LogFont& labelFont, ColorRef& labelColor) const {
    autoScale = autoScale_;
    locationX = location_.x;
    locationY = location_.y;
    scaleLength = scaleLength_;
    scaleWidth = scaleWidth_;
    referenceValue = referenceValue_;
    labelFont = labelFont_;
    labelColor = labelColor_;
}
void ArrowScale::SetArrowStyle(int headLength, int lineStyle, int lineWidth, ColorRef color) {
    headLength_ = headLength;
    lineStyle_ = lineStyle;
    lineWidth_ = lineWidth;
    color_ = color;
}
void ArrowScale::GetArrowStyle(int& headLength, int& lineStyle, int& lineWidth, ColorRef& color) const {
    headLength = headLength_;
    lineStyle = lineStyle_;
    lineWidth = lineWidth_;
    color = color_;
}
// Both are set, so a later ApplyAutoScale or auto SetScale keeps this magnitude.
void ArrowScale::SetReferenceValue(double magnitude) {
    referenceValue_ = magnitude;
    autoReference_ = magnitude;
}
void ArrowScale::ApplyAutoScale() {
    if (autoScale_) referenceValue_ = autoReference_;
}
void ArrowScale::Offset(int dx, int dy) {
    location_.x += dx;
    location_.y += dy;
}
// A NaN reference fails both tests; a zero one would make the scale factor infinite.
bool ArrowScale::CanDrawArrows() const { return std::isfinite(referenceValue_) && referenceValue_ > 0.0; }
void ArrowScale::DrawArrow(int x, int y, double vx, double vy, Canvas& dc) const {
    if (!CanDrawArrows()) return;
    // Integral values are kept as doubles: a huge vector then truncates without overflow,
    // and the canvas saturates whatever still lies beyond the picture.
    double bx = scaleLength_ / referenceValue_ * vx;
    double by = scaleLength_ / referenceValue_ * vy;
    // A product that overflows to infinity leaves no direction to draw, so the arrow is skipped.
    if (!std::isfinite(bx) || !std::isfinite(by)) return;
    double length = std::sqrt(bx * bx + by * by);
    // The sum of squares can overflow even when bx and by are finite; hypot avoids that
    // intermediate.
    if (!std::isfinite(length)) length = std::hypot(bx, by);
    // Both components are scaled by one factor, so the direction is kept; the length is recomputed
    // from the shortened components.
    if (length > kLongestArrow) {
        bx *= kLongestArrow / length;
        by *= kLongestArrow / length;
        length = std::sqrt(bx * bx + by * by);
    }
    const double sx = x, sy = y;
    // Only a zero (or underflowed) vector gets here.
    if (length == 0.0) {
        // No direction and no head: the arrow is its start point.
        dc.SetPixel(At(sx, sy), color_);
        return;
    }
    // The arrow's length rounded to whole pixels caps the head, so a head is never longer than its
    // arrow.
    const double whole = std::trunc(length + 0.5);
    // A negative headLength_ is a percentage: the default -10 on a 50-pixel arrow gives trunc(5 +
    // 0.5) = 5 pixels.
    double head = headLength_ >= 0 ? headLength_ : std::trunc(-length * headLength_ * 0.01 + 0.5);
    if (whole < head) head = whole;
    // (hx, hy) runs one head length along the arrow, in the direction from start to tip.
    const double hx = head * bx / length;
    const double hy = head * by / length;
    const double tx = sx + std::trunc(bx + 0.5);
    const double ty = sy + std::trunc(by + 0.5);
    const Point tip = At(tx, ty);
    // Each corner lies one head length back from the tip and a quarter head length to either side,
    // so the head is half as wide as it is long.
    const Point corner1 = At(tx + std::trunc(0.25 * hy - hx + 0.5), ty + std::trunc(-hy - 0.25 * hx + 0.5));
    const Point corner2 = At(tx + std::trunc(-hx - 0.25 * hy + 0.5), ty + std::trunc(0.25 * hx - hy + 0.5));

    const Pen oldPen = dc.SelectPen(Pen{static_cast<PenStyle>(lineStyle_), lineWidth_, color_});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color_));
    // The line is drawn before the polygon, so the filled head covers the line's end.
    dc.Line(At(sx, sy), tip);
    dc.Polygon({tip, corner1, corner2});
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void ArrowScale::DrawLegend(Canvas& dc) const {
    // Kept as long long, so the percentage product cannot overflow an int.
    const long long length = scaleLength_;
    // Unlike DrawArrow, the percentage is truncated without adding 0.5: a 100-pixel scale with -10
    // gives a 10-pixel head.
    long long head = headLength_ >= 0 ? headLength_ : static_cast<long long>((-length * headLength_) * 0.01);
    head = std::min(head, length);
    const double s = static_cast<double>(head);
    const double w = std::trunc(s * 0.25);
    const double lx = location_.x, ly = location_.y;
    // The legend runs horizontally to the right of location_.
    const Point tip = At(lx + static_cast<double>(length), ly);

    const Pen oldPen = dc.SelectPen(Pen{static_cast<PenStyle>(lineStyle_), scaleWidth_, color_});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color_));
    dc.Line(At(lx, ly), tip);
    dc.Polygon({tip, At(tip.x - s, ly + w), At(tip.x - s, ly - w)});

    char label[64];
    // A fixed-width scientific label, so that it stays centred the same way whatever the value.
    std::snprintf(label, sizeof label, "%13.5e", referenceValue_);
    const LogFont oldFont = dc.SelectFont(labelFont_);
    const ColorRef oldColor = dc.SetTextColor(labelColor_);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(kAlignCenter | kAlignTop);
    // Centred under the arrow, 5 pixels below the line's width.
    dc.TextOut(At(lx + static_cast<double>(length / 2), ly + static_cast<double>(scaleWidth_) + 5.0), label);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

}  // namespace quarn::post
