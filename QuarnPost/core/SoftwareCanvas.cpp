/*
 * Rasterises lines, polygons, ellipses, rectangles, text and images onto a PixelSurface in
 * software. Each primitive turns its double coordinates into whole pixels with ToPixel and first
 * cuts its walk to clip_. It then paints through Span, which fills or XORs one clipped row, or
 * through Blend for text coverage; DrawImage and GetPixel touch the surface directly. Pen, brush,
 * text colour, alignment and background mode come from the inherited pen_, brush_ and related
 * fields, while clip_, xor_ and the MoveTo/LineTo point current_ live here. A write that passes
 * the clip but misses the surface is counted in outsideWrites_ and not made.
 */
#include "QuarnPost/core/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "QuarnPost/core/BitmapFont.h"
#include "QuarnPost/core/TextRasterizer.h"

namespace quarn::post {
namespace {

// ToPixel saturates coordinates at this bound, so the cast to long long is defined and later sums
// and differences of coordinates stay far from overflow.
constexpr double kLimit = 1073741824.0;  // 2^30

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, leaving the top byte
// zero; for example Rgb(1, 2, 3) becomes 0x010203.
std::uint32_t ToSurface(ColorRef c) { return (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }
// Reverses ToSurface and ignores whatever the top byte holds.
ColorRef FromSurface(std::uint32_t p) { return Rgb((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu); }

// Integer division in C++ truncates toward zero, so a negative quotient with a remainder is
// stepped down once to give the floor; for example -3 / 2 gives -1, which becomes -2, the floor of
// -1.5.
long long FloorDiv(__int128 a, __int128 b) {  // b > 0
    __int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return static_cast<long long>(q);
}

// On and off run lengths of each pen style, counted in steps along a line.
struct Dashes {
    // Alternating run lengths, with even indices on and odd indices off.
    int runs[4];
    // How many entries of runs are used; 0 means the line is solid.
    int count;
};
// Indexed by the pen style masked to 0 to 3: solid, then dash, dot and dash-dot as the header
// gives them.
const Dashes kStyles[4] = {{{1, 0, 0, 0}, 0}, {{18, 6, 0, 0}, 2}, {{3, 3, 0, 0}, 2}, {{9, 6, 3, 6}, 4}};

// Reduces k modulo the pattern's period and walks the runs to find the one it falls in. Example
// for dash-dot (period 24): k = 17 leaves 17, then 8 after the first run and 2 after the second; 2
// falls in run 2, which is even, so the step is on. k is never negative here because DrawLine
// starts at step 0 or later.
bool StepIsOn(const Dashes& d, long long k) {
    if (d.count == 0) return true;
    int period = 0;
    for (int i = 0; i < d.count; ++i) period += d.runs[i];
    long long pos = k % period;
    for (int i = 0; i < d.count; ++i) {
        if (pos < d.runs[i]) return i % 2 == 0;
        pos -= d.runs[i];
    }
    return false;
}

}  // namespace

// The clip starts out as the whole surface.
SoftwareCanvas::SoftwareCanvas(const PixelSurface& surface) : surface_(surface) { ResetClip(); }

// Replaces the clip rather than narrowing the old one, and bounds it by the surface. An inverted
// rectangle gives a clip with left >= right or top >= bottom, so nothing is painted.
void SoftwareCanvas::SetClipRect(const Rect& clip) {
    clip_ = Rect{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface_.width),
                 std::min(clip.bottom, surface_.height)};
}

void SoftwareCanvas::ResetClip() { clip_ = Rect{0, 0, surface_.width, surface_.height}; }

// The clamp comes before the cast so the conversion is always in range; the cast truncates toward
// zero, so 2.7 becomes 2 and -2.7 becomes -2. On failure, out is left untouched.
bool SoftwareCanvas::ToPixel(Point p, IPoint& out) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    out.x = static_cast<long long>(std::clamp(p.x, -kLimit, kLimit));
    out.y = static_cast<long long>(std::clamp(p.y, -kLimit, kLimit));
    return true;
}

// Paints the inclusive run [x0, x1] on row y after cutting it to the clip. When the clip lets the
// run through but either end misses the surface, the whole run is counted in outsideWrites_ and
// nothing is written. The write walks x1 - x0 + 1 consecutive pixels from At(x0, y).
void SoftwareCanvas::Span(long long y, long long x0, long long x1, std::uint32_t pixel) {
    if (y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max<long long>(x0, clip_.left);
    x1 = std::min<long long>(x1, clip_.right - 1LL);
    if (x0 > x1) return;
    if (!surface_.Contains(x0, y) || !surface_.Contains(x1, y)) {
        outsideWrites_ += static_cast<std::uint64_t>(x1 - x0 + 1);
        return;
    }
    std::uint32_t* p = surface_.At(static_cast<int>(x0), static_cast<int>(y));
    std::uint32_t* const end = p + (x1 - x0 + 1);
    if (xor_) {
        for (; p != end; ++p) *p ^= pixel;
    } else {
        std::fill(p, end, pixel);
    }
}

// Row y is clipped first so a huge width or far-off centre does not loop over rows that could
// never be drawn.
void SoftwareCanvas::Square(long long x, long long y, int width, std::uint32_t pixel) {
    if (width <= 1) {
        Span(y, x, x, pixel);
        return;
    }
    // Width 4 gives lo = 1 and hi = 2, so the square spans x - 1 to x + 2; width 3 gives x - 1 to
    // x + 1.
    const long long lo = (width - 1) / 2, hi = width / 2;
    const long long y0 = std::max<long long>(y - lo, clip_.top), y1 = std::min<long long>(y + hi, clip_.bottom - 1LL);
    for (long long yy = y0; yy <= y1; ++yy) Span(yy, x - lo, x + hi, pixel);
}

// Walks steps 0 to n - 1 along the major axis, so the end point b is never painted; a zero-length
// line draws nothing.
void SoftwareCanvas::DrawLine(IPoint a, IPoint b) {
    const long long dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const long long n = std::llabs(dMajor), s = dMajor > 0 ? 1 : -1;
    const long long start = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int width = std::max(1, pen_.width);
    const long long lo = (width - 1) / 2, hi = width / 2;
    // Steps whose square can touch the clip rectangle along the major axis.
    const long long cMin = (xMajor ? clip_.left : clip_.top) - hi;
    const long long cMax = (xMajor ? clip_.right : clip_.bottom) - 1 + lo;
    long long k0 = s > 0 ? cMin - start : start - cMax;
    long long k1 = s > 0 ? cMax - start : start - cMin;
    k0 = std::max(k0, 0LL);
    k1 = std::min(k1, n - 1);
    const Dashes& dashes = kStyles[static_cast<int>(pen_.style) & 3];
    const std::uint32_t pixel = ToSurface(pen_.color);
    for (long long k = k0; k <= k1; ++k) {
        // The pattern is indexed by the absolute step k, so skipping steps outside the clip does
        // not shift the dashes.
        if (!StepIsOn(dashes, k)) continue;
        const long long major = start + s * k;
        const long long minor =
            minor0 + FloorDiv(static_cast<__int128>(2) * k * dMinor + n, static_cast<__int128>(2) * n);
        if (xMajor)
            Square(major, minor, width, pixel);
        else
            Square(minor, major, width, pixel);
    }
}

// A non-finite point marks the current position invalid, so the next LineTo draws nothing.
void SoftwareCanvas::MoveTo(Point p) { currentValid_ = ToPixel(p, current_); }

// Draws only when both ends are finite, then moves the current point even when p was not. In that
// case `to` stays {0, 0} and is marked invalid, so the segments on both sides of a non-finite
// point are skipped.
void SoftwareCanvas::LineTo(Point p) {
    IPoint to{};
    const bool valid = ToPixel(p, to);
    if (valid && currentValid_) DrawLine(current_, to);
    current_ = to;
    currentValid_ = valid;
}

// One non-finite point drops the whole polyline, and fewer than two points draw nothing. Each
// segment leaves out its end point, which the next segment paints as its own first step.
void SoftwareCanvas::Polyline(const std::vector<Point>& points) {
    std::vector<IPoint> pts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!ToPixel(points[i], pts[i])) return;
    for (std::size_t i = 1; i < pts.size(); ++i) DrawLine(pts[i - 1], pts[i]);
}

// Expects at least one point. It samples each row y at its centre line y + 0.5. Because vertices
// are whole numbers, p.y <= y tests the same thing as p.y < y + 0.5, so an edge counts for a row
// exactly when it crosses that line. Horizontal edges never count, and the divisor q.y - p.y is
// never zero. Sorted crossings are filled in pairs, which is the even-odd rule.
void SoftwareCanvas::FillPolygon(const std::vector<IPoint>& pts, std::uint32_t pixel) {
    long long yMin = pts[0].y, yMax = pts[0].y;
    for (const IPoint& p : pts) {
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    const long long y0 = std::max<long long>(yMin, clip_.top);
    const long long y1 = std::min<long long>(yMax - 1, clip_.bottom - 1LL);
    std::vector<double> xs;
    xs.reserve(pts.size());
    for (long long y = y0; y <= y1; ++y) {
        xs.clear();
        const double yc = static_cast<double>(y) + 0.5;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const IPoint& p = pts[i];
            const IPoint& q = pts[(i + 1) % pts.size()];
            if ((p.y <= y) == (q.y <= y)) continue;
            xs.push_back(static_cast<double>(p.x) + (yc - static_cast<double>(p.y)) *
                                                        static_cast<double>(q.x - p.x) /
                                                        static_cast<double>(q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel centres x + 0.5 in [xs[i], xs[i + 1]), cut to the clip columns first.
            const double a = std::clamp(std::ceil(xs[i] - 0.5), clip_.left - 1.0, clip_.right + 1.0);
            const double b = std::clamp(std::ceil(xs[i + 1] - 0.5), clip_.left - 1.0, clip_.right + 1.0);
            Span(y, static_cast<long long>(a), static_cast<long long>(b) - 1, pixel);
        }
    }
}

// The fill is painted before the outline, so the pen covers the fill's edge pixels; the last edge
// closes back to the first point.
void SoftwareCanvas::Polygon(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    std::vector<IPoint> pts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!ToPixel(points[i], pts[i])) return;
    if (!brush_.null) FillPolygon(pts, ToSurface(brush_.color));
    for (std::size_t i = 0; i < pts.size(); ++i) DrawLine(pts[i], pts[(i + 1) % pts.size()]);
}

// Degenerate boxes draw nothing. Pen pixels are those inside the outer ellipse but outside the
// inner one, whose semi-axes are w smaller; pixels inside the inner ellipse take the brush unless
// it is null.
void SoftwareCanvas::Ellipse(const Rect& box) {
    const long long l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const long long t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    if (r == l || b == t) return;
    const double cx = (static_cast<double>(l) + static_cast<double>(r)) / 2;
    const double cy = (static_cast<double>(t) + static_cast<double>(b)) / 2;
    const double ax = static_cast<double>(r - l) / 2, ay = static_cast<double>(b - t) / 2;
    const double w = std::max(1, pen_.width);
    const std::uint32_t penPixel = ToSurface(pen_.color), brushPixel = ToSurface(brush_.color);
    // The pixel columns of one row whose centres lie in the ellipse of semi-axes (sx, sy).
    auto row = [&](double dy, double sx, double sy, double& x0, double& x1) {
        // A semi-axis of zero or less happens for the inner ellipse when the pen is as wide as the
        // box's half size; the row is then all pen.
        if (sx <= 0 || sy <= 0 || std::fabs(dy) > sy) return false;
        // Example: box [0, 10) x [0, 4) gives cx = 5, cy = 2, ax = 5 and ay = 2. Row 0 has dy =
        // -1.5 and hx ≈ 3.31, so the columns run from ceil(1.19) = 2 to floor(7.81) = 7.
        const double q = dy / sy, hx = sx * std::sqrt(1 - q * q);
        x0 = std::clamp(std::ceil(cx - hx - 0.5), clip_.left - 1.0, clip_.right + 1.0);
        // The lower clamp bound is one below x0's, so a row lying wholly left of the clip comes
        // out empty instead of as a one-pixel run.
        x1 = std::clamp(std::floor(cx + hx - 0.5), clip_.left - 2.0, clip_.right + 1.0);
        return x0 <= x1;
    };
    const long long y0 = std::max<long long>(t, clip_.top), y1 = std::min<long long>(b, clip_.bottom) - 1;
    for (long long y = y0; y <= y1; ++y) {
        const double dy = static_cast<double>(y) + 0.5 - cy;
        double o0, o1, i0, i1;
        if (!row(dy, ax, ay, o0, o1)) continue;
        const auto O0 = static_cast<long long>(o0), O1 = static_cast<long long>(o1);
        // No inner run on this row means the pen band spans it completely.
        if (!row(dy, ax - w, ay - w, i0, i1)) {
            Span(y, O0, O1, penPixel);
            continue;
        }
        const auto I0 = static_cast<long long>(i0), I1 = static_cast<long long>(i1);
        Span(y, O0, I0 - 1, penPixel);
        if (!brush_.null) Span(y, I0, I1, brushPixel);
        Span(y, I1 + 1, O1, penPixel);
    }
}

// Rows within w of the top or bottom, and every row of a box no wider than 2w, are solid pen.
// Otherwise, for l = 0, r = 10 and w = 2, columns 0 to 1 and 8 to 9 take the pen and 2 to 7 take
// the brush. An empty box gives r - 1 < l, which Span skips.
void SoftwareCanvas::Rectangle(const Rect& box) {
    const long long l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const long long t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    const long long w = std::max(1, pen_.width);
    const std::uint32_t penPixel = ToSurface(pen_.color), brushPixel = ToSurface(brush_.color);
    const long long y0 = std::max<long long>(t, clip_.top), y1 = std::min<long long>(b, clip_.bottom) - 1;
    for (long long y = y0; y <= y1; ++y) {
        if (y < t + w || y >= b - w || r - l <= 2 * w) {
            Span(y, l, r - 1, penPixel);
            continue;
        }
        Span(y, l, l + w - 1, penPixel);
        if (!brush_.null) Span(y, l + w, r - w - 1, brushPixel);
        Span(y, r - w, r - 1, penPixel);
    }
}

// Nearest-neighbour scaling of source onto dest. Pixels are copied as they are, whatever the XOR
// mode, and the copy ignores Span. An empty destination or source, or a zero source.top, draws
// nothing.
void SoftwareCanvas::DrawImage(const PixelSurface& source, const Rect& dest) {
    const long long dw = static_cast<long long>(dest.right) - dest.left;
    const long long dh = static_cast<long long>(dest.bottom) - dest.top;
    if (dw <= 0 || dh <= 0 || !source.top || source.width < 1 || source.height < 1) return;
    const long long x0 = std::max<long long>(dest.left, clip_.left);
    const long long x1 = std::min<long long>(dest.right, clip_.right);
    const long long y0 = std::max<long long>(dest.top, clip_.top);
    const long long y1 = std::min<long long>(dest.bottom, clip_.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // The area is a rectangle, so checking its two opposite corners covers it; if either misses
    // the surface, the whole clipped area is counted and skipped.
    if (!surface_.Contains(x0, y0) || !surface_.Contains(x1 - 1, y1 - 1)) {
        outsideWrites_ += static_cast<std::uint64_t>((x1 - x0) * (y1 - y0));
        return;
    }
    const bool same = dw == source.width && dh == source.height;
    for (long long y = y0; y < y1; ++y) {
        // Row offsets are scaled down with truncation: when dh is twice source.height, destination
        // rows 0 and 1 both read source row 0.
        const long long sy = (y - dest.top) * source.height / dh;
        const std::uint32_t* from = source.At(0, static_cast<int>(sy));
        std::uint32_t* to = surface_.At(static_cast<int>(x0), static_cast<int>(y));
        if (same) {
            // Offsets are taken from dest.left because the clip may have cut into the left of the
            // destination.
            std::copy(from + (x0 - dest.left), from + (x1 - dest.left), to);
            continue;
        }
        for (long long x = x0; x < x1; ++x) *to++ = from[(x - dest.left) * source.width / dw];
    }
}

void SoftwareCanvas::SetPixel(Point p, ColorRef color) {
    IPoint q{};
    // Going through Span means the clip, XOR mode and outside-write count all apply to a single
    // pixel.
    if (ToPixel(p, q)) Span(q.y, q.x, q.x, ToSurface(color));
}

// A point that is non-finite, outside the clip or outside the surface reads as kInvalidColor; the
// top byte of the stored pixel is masked off.
ColorRef SoftwareCanvas::GetPixel(Point p) const {
    IPoint q{};
    if (!ToPixel(p, q) || q.x < clip_.left || q.x >= clip_.right || q.y < clip_.top || q.y >= clip_.bottom ||
        !surface_.Contains(q.x, q.y))
        return kInvalidColor;
    return FromSurface(*surface_.At(static_cast<int>(q.x), static_cast<int>(q.y)) & 0x00FFFFFFu);
}

// The bitmap font has fixed cells, so the width is bytes times cell width times scale, capped at
// 2^30 to fit an int.
Size SoftwareCanvas::GetTextExtent(const std::string& text) const {
    if (text_) return text_->Extent(font_, text);
    const int s = bitmapfont::ScaleOf(font_);
    const long long cx = static_cast<long long>(text.size()) * bitmapfont::kCellWidth * s;
    return Size{static_cast<int>(std::min<long long>(cx, 1LL << 30)), bitmapfont::kCellHeight * s};
}

void SoftwareCanvas::TextOut(Point p, const std::string& text) {
    IPoint q{};
    if (!ToPixel(p, q)) return;
    if (text_) {
        RasterizedText(q, text);
        return;
    }
    const long long s = bitmapfont::ScaleOf(font_);
    const Size ext = GetTextExtent(text);
    long long x0 = q.x, y0 = q.y;
    // The low two align bits choose horizontal placement and bits 2 to 3 vertical placement; when
    // neither listed value matches, q is the left or top edge.
    if ((align_ & 3u) == kAlignCenter) x0 -= ext.cx / 2;
    if ((align_ & 3u) == kAlignRight) x0 -= ext.cx;
    if ((align_ & 12u) == kAlignBaseline) y0 -= bitmapfont::kAscent * s;
    if ((align_ & 12u) == kAlignBottom) y0 -= ext.cy;
    // The offsets are worked out before this branch, so turned text keeps the same alignment,
    // measured along and across the text.
    if (font_.escapement == 900) {
        TextUpwards(q, x0 - q.x, y0 - q.y, text);
        return;
    }
    if (bkMode_ == BkMode::Opaque) {
        const std::uint32_t bk = ToSurface(bkColor_);
        for (long long y = std::max<long long>(y0, clip_.top); y < std::min<long long>(y0 + ext.cy, clip_.bottom); ++y)
            Span(y, x0, x0 + ext.cx - 1, bk);
    }
    const std::uint32_t ink = ToSurface(textColor_);
    const long long advance = bitmapfont::kCellWidth * s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long cellX = x0 + static_cast<long long>(i) * advance;
        // Cells advance left to right, so the first cell starting at or past the clip's right edge
        // ends the loop, and cells wholly left of the clip are skipped.
        if (cellX >= clip_.right) break;
        if (cellX + advance <= clip_.left) continue;
        const bitmapfont::Glyph g = bitmapfont::GlyphOf(text[i]);
        for (int r = 0; r < bitmapfont::kGlyphRows; ++r) {
            const long long top = y0 + (g.top + r) * s;
            if (top + s <= clip_.top || top >= clip_.bottom) continue;
            // Each glyph row holds 5 columns, with bit 0x10 as the leftmost; every set bit paints
            // an s x s block.
            for (int c = 0; c < 5; ++c) {
                if (!(g.rows[r] & (0x10u >> c))) continue;
                for (long long y = top; y < top + s; ++y) Span(y, cellX + c * s, cellX + (c + 1) * s - 1, ink);
            }
        }
    }
}

// The text turned a quarter counter-clockwise about the reference point: the text's point
// (u, v), u along the text and v down it, lands on the pixel (x + v, y - 1 - u).
void SoftwareCanvas::TextUpwards(IPoint ref, long long u0, long long v0, const std::string& text) {
    // Unlike TextOut there is no culling by cell; each block is left to Span to clip.
    const long long s = bitmapfont::ScaleOf(font_);
    const Size ext = GetTextExtent(text);
    // Maps the block with columns u to u + du - 1 and rows v to v + dv - 1 in text space to screen
    // rows ref.y - u - du to ref.y - u - 1 and columns ref.x + v to ref.x + v + dv - 1.
    const auto fill = [&](long long u, long long v, long long du, long long dv, std::uint32_t pixel) {
        for (long long y = ref.y - u - du; y < ref.y - u; ++y) Span(y, ref.x + v, ref.x + v + dv - 1, pixel);
    };
    if (bkMode_ == BkMode::Opaque) fill(u0, v0, ext.cx, ext.cy, ToSurface(bkColor_));
    const std::uint32_t ink = ToSurface(textColor_);
    const long long advance = bitmapfont::kCellWidth * s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long cellU = u0 + static_cast<long long>(i) * advance;
        const bitmapfont::Glyph g = bitmapfont::GlyphOf(text[i]);
        for (int r = 0; r < bitmapfont::kGlyphRows; ++r)
            for (int c = 0; c < 5; ++c)
                if (g.rows[r] & (0x10u >> c)) fill(cellU + c * s, v0 + (g.top + r) * s, s, s, ink);
    }
}

void SoftwareCanvas::RasterizedText(IPoint ref, const std::string& text) {
    // The rasterizer always draws flat text, and place() turns it here when the escapement asks
    // for it.
    LogFont unturned = font_;
    unturned.escapement = 0;
    const TextImage image = text_->Rasterize(unturned, text);
    const long long w = image.width, h = image.height;
    // An empty image, or a coverage buffer whose size is not w * h, draws nothing.
    if (w <= 0 || h <= 0 || image.coverage.size() != static_cast<std::size_t>(w * h)) return;
    // Where the line's top left corner lies, along and across the baseline, from the
    // reference point.
    long long u0 = 0, v0 = 0;
    if ((align_ & 3u) == kAlignCenter) u0 -= w / 2;
    if ((align_ & 3u) == kAlignRight) u0 -= w;
    if ((align_ & 12u) == kAlignBaseline) v0 -= image.ascent;
    if ((align_ & 12u) == kAlignBottom) v0 -= h;
    const bool upwards = font_.escapement == 900;
    // The screen pixel of the line's column u and row v.
    const auto place = [&](long long u, long long v, long long& x, long long& y) {
        if (upwards) {
            x = ref.x + v0 + v;
            y = ref.y - u0 - u - 1;
        } else {
            x = ref.x + u0 + u;
            y = ref.y + v0 + v;
        }
    };
    if (bkMode_ == BkMode::Opaque) {
        const std::uint32_t bk = ToSurface(bkColor_);
        for (long long v = 0; v < h; ++v) {
            long long xa = 0, ya = 0, xb = 0, yb = 0;
            place(0, v, xa, ya);
            place(w - 1, v, xb, yb);
            // When turned, text row v becomes screen column xa, running from the y of its last
            // column (yb) down to the y of its first (ya).
            if (upwards) {
                for (long long y = std::max(yb, static_cast<long long>(clip_.top));
                     y <= std::min(ya, static_cast<long long>(clip_.bottom) - 1); ++y)
                    Span(y, xa, xa, bk);
            } else if (ya >= clip_.top && ya < clip_.bottom) {
                Span(ya, xa, xb, bk);
            }
        }
    }
    const std::uint32_t ink = ToSurface(textColor_);
    for (long long v = 0; v < h; ++v)
        for (long long u = 0; u < w; ++u) {
            const std::uint8_t a = image.coverage[static_cast<std::size_t>(v * w + u)];
            if (a == 0) continue;
            long long x = 0, y = 0;
            place(u, v, x, y);
            Blend(x, y, ink, a);
        }
}

// Each pixel is clipped and checked against the surface on its own.
void SoftwareCanvas::Blend(long long x, long long y, std::uint32_t ink, std::uint8_t coverage) {
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
    if (!surface_.Contains(x, y)) {
        ++outsideWrites_;
        return;
    }
    std::uint32_t* pixel = surface_.At(static_cast<int>(x), static_cast<int>(y));
    if (xor_) {
        // In XOR mode, coverage is reduced to on at 128 and above and off below.
        if (coverage >= 128) *pixel ^= ink;
        return;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t under = (*pixel >> shift) & 0xFFu;
        const std::uint32_t over = (ink >> shift) & 0xFFu;
        // Mixes each channel with rounding. For example, under = 0, over = 255 and coverage = 128
        // give (32640 + 127) / 255 = 128. Only three channels are rebuilt, so the top byte ends up
        // zero.
        out |= ((under * (255u - coverage) + over * coverage + 127u) / 255u) << shift;
    }
    *pixel = out;
}

}  // namespace quarn::post
