// The viewer's canvas on a wx device context: a memory bitmap, a printer page or a window.
//
// The settings live in the canvas and reach the device context with each primitive, so a
// context shared with other code gets back whatever that code selects. Coordinates are
// truncated toward zero as the software canvas does, saturating at +-2^30; a primitive with
// a non-finite coordinate is not drawn at all. The toolkit rasterises (and may smooth edges),
// so pixels along an edge can differ from the software canvas; insides do not.
// Lines and polygons that reach far beyond the visible part are cut to a wide margin around
// it first; an ellipse that misses the visible part, or whose box reaches beyond that margin,
// is not drawn. An image is built only for the part of its rectangle that can show.
#pragma once

#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

struct DcBox;

class DcCanvas : public Canvas {
public:
    // The context must outlive the canvas.
    explicit DcCanvas(wxDC& dc);

    void SetClipRect(const Rect& clip) override;
    void ResetClip() override;

    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Polyline(const std::vector<Point>& points) override;
    void Polygon(const std::vector<Point>& points) override;
    void Ellipse(const Rect& box) override;
    void Rectangle(const Rect& box) override;
    void SetPixel(Point p, ColorRef color) override;
    // kInvalidColor outside the clip rectangle, and where the context cannot read its pixels
    // (a printer).
    ColorRef GetPixel(Point p) const override;
    void TextOut(Point p, const std::string& text) override;
    Size GetTextExtent(const std::string& text) const override;
    void DrawImage(const PixelSurface& source, const Rect& dest) override;

private:
    void UsePen() const;
    void UseNoPen() const;
    void UseBrush() const;
    void UseFont() const;
    // Fills [left, right) x [top, bottom) in one colour, pen and brush aside.
    void FillBox(long long left, long long top, long long right, long long bottom, ColorRef color) const;
    // The part of the context that can show anything: the clip rectangle and the device's area.
    bool VisibleBox(long long& left, long long& top, long long& right, long long& bottom) const;
    // The visible box with a wide margin: what lies inside reaches the toolkit as it is, what
    // reaches beyond is cut to it first (the toolkit's fixed-point coordinates would wrap).
    bool ReachBox(DcBox& box) const;
    // Joined lines with the pen.
    void DrawSegments(const std::vector<wxRealPoint>& points);

    wxDC& dc_;
    Point current_;
    bool currentValid_ = true;
    bool clipped_ = false;
    Rect clip_;
    // The toolkit font made from the last LOGFONT used, remade when that changes.
    mutable LogFont fontMade_;
    mutable wxFont deviceFont_;
};

}  // namespace quarn::post
