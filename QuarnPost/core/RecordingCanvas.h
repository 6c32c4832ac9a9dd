// A canvas that keeps every call with its arguments, in order, for tests of geometry and
// draw order. Select and Set calls answer the previous setting as a drawing canvas does.
#pragma once

#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

class RecordingCanvas : public Canvas {
public:
    // One line per call: the name and its arguments, e.g. "LineTo 3 4".
    const std::vector<std::string>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    LogFont SelectFont(const LogFont& font) override;
    ColorRef SetTextColor(ColorRef color) override;
    ColorRef SetBkColor(ColorRef color) override;
    BkMode SetBkMode(BkMode mode) override;
    unsigned SetTextAlign(unsigned align) override;
    void SetClipRect(const Rect& clip) override;
    void ResetClip() override;

    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Polyline(const std::vector<Point>& points) override;
    void Polygon(const std::vector<Point>& points) override;
    void Ellipse(const Rect& box) override;
    void Rectangle(const Rect& box) override;
    void SetPixel(Point p, ColorRef color) override;
    ColorRef GetPixel(Point p) const override;
    void TextOut(Point p, const std::string& text) override;
    Size GetTextExtent(const std::string& text) const override;
    void DrawImage(const PixelSurface& source, const Rect& dest) override;

private:
    void Add(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string> calls_;
};

}  // namespace quarn::post
