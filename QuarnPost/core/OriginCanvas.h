// A canvas that draws on another with its window origin moved: the point `origin` of this
// canvas is the other's (0, 0). The printed pages use it to put the picture where the page
// geometry says. Pens, brushes, fonts and modes are the other canvas's.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

// Every call goes straight to the target. Positions and rectangles have `origin` subtracted first,
// while sizes, text extents and state such as pens pass through unchanged. With origin (100, 50),
// a point (130, 70) lands at (30, 20) on the target.
class OriginCanvas : public Canvas {
public:
    OriginCanvas(Canvas& target, PixelPoint origin) : target_(target), origin_(origin) {}

    // Each selector returns the target's previous object, so callers can restore the target's own
    // state through this canvas.
    Pen SelectPen(const Pen& pen) override { return target_.SelectPen(pen); }
    Brush SelectBrush(const Brush& brush) override { return target_.SelectBrush(brush); }
    LogFont SelectFont(const LogFont& font) override { return target_.SelectFont(font); }
    ColorRef SetTextColor(ColorRef color) override { return target_.SetTextColor(color); }
    ColorRef SetBkColor(ColorRef color) override { return target_.SetBkColor(color); }
    BkMode SetBkMode(BkMode mode) override { return target_.SetBkMode(mode); }
    unsigned SetTextAlign(unsigned align) override { return target_.SetTextAlign(align); }
    // The clip is shifted like any other rectangle, so it stays over the same part of the picture.
    void SetClipRect(const Rect& clip) override { target_.SetClipRect(Shift(clip)); }
    void ResetClip() override { target_.ResetClip(); }

    void MoveTo(Point p) override { target_.MoveTo(Shift(p)); }
    void LineTo(Point p) override { target_.LineTo(Shift(p)); }
    void Polyline(const std::vector<Point>& points) override { target_.Polyline(Shift(points)); }
    void Polygon(const std::vector<Point>& points) override { target_.Polygon(Shift(points)); }
    void Ellipse(const Rect& box) override { target_.Ellipse(Shift(box)); }
    void Rectangle(const Rect& box) override { target_.Rectangle(Shift(box)); }
    void SetPixel(Point p, ColorRef color) override { target_.SetPixel(Shift(p), color); }
    // Reading goes through the same shift, so a pixel is read back from where it was drawn.
    ColorRef GetPixel(Point p) const override { return target_.GetPixel(Shift(p)); }
    void TextOut(Point p, const std::string& text) override { target_.TextOut(Shift(p), text); }
    Size GetTextExtent(const std::string& text) const override { return target_.GetTextExtent(text); }
    void DrawImage(const PixelSurface& source, const Rect& dest) override { target_.DrawImage(source, Shift(dest)); }

private:
    Point Shift(Point p) const { return Point{p.x - origin_.x, p.y - origin_.y}; }
    std::vector<Point> Shift(const std::vector<Point>& points) const {
        std::vector<Point> out;
        out.reserve(points.size());
        for (const Point& p : points) out.push_back(Shift(p));
        return out;
    }
    // Each edge is widened to long long before the subtraction, so the difference cannot overflow
    // int, and is then clamped to the int range: left = INT_MIN + 5 with origin.x = 10 gives
    // INT_MIN rather than wrapping.
    Rect Shift(const Rect& r) const {
        return Rect{Saturated(static_cast<long long>(r.left) - origin_.x),
                    Saturated(static_cast<long long>(r.top) - origin_.y),
                    Saturated(static_cast<long long>(r.right) - origin_.x),
                    Saturated(static_cast<long long>(r.bottom) - origin_.y)};
    }

    static int Saturated(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

    // This is a reference, so the target canvas must outlive this one.
    Canvas& target_;
    PixelPoint origin_;
};

}  // namespace quarn::post
