// The canvas that paints on a PixelSurface in software.
//
// Rasterisation rules (exact, the pixel tests rely on them):
// - Coordinates are truncated toward zero, saturating at +-2^30; a primitive with a
//   non-finite coordinate is skipped whole.
// - A line runs along its major axis one pixel per step, from its first point up to but not
//   including its last; the minor coordinate at step k is the start's plus
//   floor((2k * dminor + dmajor) / (2 * dmajor)) for dmajor > 0 (exact, 64-bit and wider
//   arithmetic), so a half pixel rounds toward the larger coordinate. A pen of width w paints
//   a w x w square at each step, from -(w - 1) / 2 to w / 2 about the pixel. Styles (at any
//   width) count steps from each line's own first point, so every segment of a polyline starts
//   its pattern afresh: dash 18 on 6 off, dot 3 on 3 off, dash-dot 9 on 6 off 3 on 6 off.
// - A polygon's pixel (x, y) is inside when its centre (x + 0.5, y + 0.5) is, by the even-odd
//   rule; the closed outline is then drawn with the pen.
// - Rectangle and Ellipse cover the box [left, right) x [top, bottom). The ellipse holds the
//   pixels whose centres lie in the ellipse inscribed in the box, its outline those not in the
//   ellipse shrunk by the pen width on each semi-axis; a rectangle's outline is the pen width's
//   band along the inside of the box. Both outlines are solid.
// - Text: the bitmap font at its scale, or the display's font where a text rasterizer is
//   given (its coverage blended over the pixels in the text colour; in XOR mode the pixels of
//   at least half coverage are XORed); the background rectangle, when opaque, is the extent.
//   A font of escapement 900 turns the text, its alignment and its background a quarter
//   counter-clockwise about the reference point; other escapements draw unturned.
// Primitives are cut to the clip rectangle before they are walked, and every write is checked
// against the surface again; a write that would fall outside counts in OutsideWrites().
#pragma once

#include <cstdint>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/PixelSurface.h"

namespace quarn::post {

class TextRasterizer;

class SoftwareCanvas : public Canvas {
public:
    explicit SoftwareCanvas(const PixelSurface& surface);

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

    // Text in the display's fonts from now on; null: the bitmap font. Not owned.
    void SetTextRasterizer(const TextRasterizer* rasterizer) { text_ = rasterizer; }
    // Every write XORs the colour into the pixel instead of replacing it.
    void SetXorMode(bool on) { xor_ = on; }
    // Writes that the clipping let through but that fell outside the surface; stays 0.
    std::uint64_t OutsideWrites() const { return outsideWrites_; }

private:
    struct IPoint {
        long long x, y;
    };
    static bool ToPixel(Point p, IPoint& out);
    void Span(long long y, long long x0, long long x1, std::uint32_t pixel);  // [x0, x1]
    void Square(long long x, long long y, int width, std::uint32_t pixel);
    void DrawLine(IPoint a, IPoint b);
    void FillPolygon(const std::vector<IPoint>& pts, std::uint32_t pixel);
    void TextUpwards(IPoint ref, long long u0, long long v0, const std::string& text);
    // Text through the rasterizer, placed as TextOut places the bitmap font's.
    void RasterizedText(IPoint ref, const std::string& text);
    // The text colour over pixel (x, y) at a coverage, within the clip rectangle.
    void Blend(long long x, long long y, std::uint32_t ink, std::uint8_t coverage);

    PixelSurface surface_;
    Rect clip_;
    IPoint current_{0, 0};
    bool currentValid_ = true;
    bool xor_ = false;
    const TextRasterizer* text_ = nullptr;
    std::uint64_t outsideWrites_ = 0;
};

}  // namespace quarn::post
