/*
 * Carries out the core's canvas operations on a wx device context. Each coordinate passes through
 * ToCoord, which rejects non-finite values and clamps to plus or minus 2^30. Lines and polygons
 * that reach far outside the visible box are cut to a wider reach box before they go to the
 * toolkit. Rectangles, pixels and images are clipped to the visible box in whole pixels. Ellipses
 * and text are drawn only when they can touch that box. Pen, brush and font are kept as canvas
 * state and selected into the context just before drawing, and the device font is cached until the
 * logical font changes.
 */
#include "QuarnPost/ui/DcCanvas.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/image.h>
#include <wx/pen.h>

namespace quarn::post {

// A box in device pixels whose edges count as inside, used for reach tests and clipping.
struct DcBox {
    double left, top, right, bottom;
    bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

namespace {

using Box = DcBox;

constexpr double kLimit = 1073741824.0;  // 2^30
// Pango keeps sizes in 1/1024ths of a point in an int; far below that, a glyph this tall
// already covers any page.
constexpr long long kMaxFontPixels = 1024;

wxColour ColourOf(ColorRef c) {
    return wxColour(static_cast<unsigned char>(RedOf(c)), static_cast<unsigned char>(GreenOf(c)),
                    static_cast<unsigned char>(BlueOf(c)));
}

// Returns false for NaN or infinite coordinates. Finite ones are clamped, then truncated toward
// zero, so 3.7 becomes 3 and -3.7 becomes -3.
bool ToCoord(Point p, long long& x, long long& y) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    x = static_cast<long long>(std::clamp(p.x, -kLimit, kLimit));
    y = static_cast<long long>(std::clamp(p.y, -kLimit, kLimit));
    return true;
}

// Narrows to wxCoord, clamping first so that values summed in long long cannot wrap.
wxCoord Coord(long long v) {
    return static_cast<wxCoord>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// Converts every point, or fails as a whole at the first non-finite one.
bool ToPoints(const std::vector<Point>& points, std::vector<wxRealPoint>& out) {
    out.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        long long x = 0, y = 0;
        if (!ToCoord(points[i], x, y)) return false;
        out[i] = wxRealPoint(static_cast<double>(x), static_cast<double>(y));
    }
    return true;
}

// The segment's part inside the box (Liang-Barsky); false when none is.
bool ClipSegment(const Box& box, double& x0, double& y0, double& x1, double& y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // p is zero when the segment runs parallel to this side. The segment is then wholly
        // outside it (q < 0), or this side places no limit on it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // t is where the line meets this side: entering sides (p < 0) raise t0 and leaving sides
        // lower t1. For example, (-10, 0) to (10, 0) in the box 0..5 by -1..1 gives t0 = 0.5 and
        // t1 = 0.75, which is the part from (0, 0) to (5, 0).
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The new start is held in temporaries because x1 and y1 must be computed from the original x0
    // and y0.
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

// The closed polygon cut to the box edge by edge (Sutherland-Hodgman). The even-odd inside
// stays the same within the box; the new edges run along its border.
std::vector<wxRealPoint> ClipPolygon(const Box& box, std::vector<wxRealPoint> pts) {
    enum Side { Left, Right, Top, Bottom };
    const auto inside = [&box](const wxRealPoint& p, int side) {
        switch (side) {
            case Left: return p.x >= box.left;
            case Right: return p.x <= box.right;
            case Top: return p.y >= box.top;
            default: return p.y <= box.bottom;
        }
    };
    // cross is called only when a and b lie on opposite sides of the edge, so its denominator is
    // never zero.
    const auto cross = [&box](const wxRealPoint& a, const wxRealPoint& b, int side) {
        const double edge = side == Left ? box.left : side == Right ? box.right : side == Top ? box.top : box.bottom;
        if (side == Left || side == Right) {
            const double t = (edge - a.x) / (b.x - a.x);
            return wxRealPoint(edge, a.y + t * (b.y - a.y));
        }
        const double t = (edge - a.y) / (b.y - a.y);
        return wxRealPoint(a.x + t * (b.x - a.x), edge);
    };
    // There is one pass per side, and the loop stops early once a pass leaves no points.
    for (int side = Left; side <= Bottom && !pts.empty(); ++side) {
        std::vector<wxRealPoint> out;
        out.reserve(pts.size() + 4);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // a is the previous vertex, wrapping round to the last one when i is 0, so the closing
            // edge is cut as well.
            const wxRealPoint& a = pts[(i + pts.size() - 1) % pts.size()];
            const wxRealPoint& b = pts[i];
            const bool aIn = inside(a, side), bIn = inside(b, side);
            // An edge that crosses the side adds its crossing point, then adds its end point if
            // that end lies inside.
            if (aIn != bIn) out.push_back(cross(a, b, side));
            if (bIn) out.push_back(b);
        }
        pts = std::move(out);
    }
    return pts;
}

wxPoint WxPoint(double x, double y) { return wxPoint(Coord(static_cast<long long>(x)), Coord(static_cast<long long>(y))); }

// Solid, and any value not listed, draws a solid line.
wxPenStyle PenStyleOf(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return wxPENSTYLE_LONG_DASH;
        case PenStyle::Dot:
            return wxPENSTYLE_DOT;
        case PenStyle::DashDot:
            return wxPENSTYLE_DOT_DASH;
        case PenStyle::Solid:
            break;
    }
    return wxPENSTYLE_SOLID;
}

// Text of the core is UTF-8; a name in another 8-bit encoding still shows, byte by byte.
wxString TextOf(const std::string& text) {
    wxString s = wxString::FromUTF8(text.data(), text.size());
    // FromUTF8 returns an empty string for invalid UTF-8, so non-empty text that comes back empty
    // is read again as Latin-1.
    if (s.empty() && !text.empty()) s = wxString(text.data(), wxConvISO8859_1, text.size());
    return s;
}

}  // namespace

DcCanvas::DcCanvas(wxDC& dc) : dc_(dc) {}

// The rectangle is remembered so that VisibleBox can tell an empty clip from no clip, since no
// toolkit region is set for an empty one.
void DcCanvas::SetClipRect(const Rect& clip) {
    clipped_ = true;
    clip_ = clip;
    dc_.DestroyClippingRegion();
    const long long w = static_cast<long long>(clip.right) - clip.left;
    const long long h = static_cast<long long>(clip.bottom) - clip.top;
    // An empty rectangle lets nothing through; the toolkit has no region for that.
    if (w > 0 && h > 0) dc_.SetClippingRegion(Coord(clip.left), Coord(clip.top), Coord(w), Coord(h));
}

void DcCanvas::ResetClip() {
    clipped_ = false;
    dc_.DestroyClippingRegion();
}

bool DcCanvas::VisibleBox(long long& left, long long& top, long long& right, long long& bottom) const {
    // An empty clip set by SetClipRect hides everything, even though no toolkit region is active.
    if (clipped_ && (clip_.right <= clip_.left || clip_.bottom <= clip_.top)) return false;
    wxRect box;
    dc_.GetClippingBox(box);  // without a clip region, the whole of the context
    left = box.GetLeft();
    top = box.GetTop();
    right = static_cast<long long>(box.GetLeft()) + box.GetWidth();
    bottom = static_cast<long long>(box.GetTop()) + box.GetHeight();
    return right > left && bottom > top;
}

void DcCanvas::UsePen() const {
    // A width below 1 is drawn as 1.
    dc_.SetPen(wxPen(ColourOf(pen_.color), std::max(1, pen_.width), PenStyleOf(pen_.style)));
}

void DcCanvas::UseNoPen() const { dc_.SetPen(*wxTRANSPARENT_PEN); }

void DcCanvas::UseBrush() const {
    dc_.SetBrush(brush_.null ? *wxTRANSPARENT_BRUSH : wxBrush(ColourOf(brush_.color)));
}

void DcCanvas::UseFont() const {
    // The device font is rebuilt on first use, or when the logical font differs from the one it
    // was built from.
    if (!deviceFont_.IsOk() || !(fontMade_ == font_)) {
        wxFont font = *wxNORMAL_FONT;
        if (!font_.faceName.empty()) font.SetFaceName(TextOf(font_.faceName));  // else the default face
        // A weight of 0 or less is treated as normal (400), and weights above 1000 are capped at
        // 1000.
        font.SetNumericWeight(font_.weight > 0 ? std::min(font_.weight, 1000) : 400);
        font.SetStyle(font_.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        font.SetUnderlined(font_.underline);
        font.SetStrikethrough(font_.strikeOut);
        // The height's magnitude becomes the pixel size, capped at kMaxFontPixels. A height of 0
        // keeps the default size.
        const long long h = std::min(std::llabs(static_cast<long long>(font_.height)), kMaxFontPixels);
        if (h > 0) font.SetPixelSize(wxSize(0, static_cast<int>(h)));
        dc_.SetFont(font);
        if (font_.height > 0) {
            // A cell height: the character height that gives a line of that height.
            wxCoord w = 0, cell = 0;
            dc_.GetTextExtent("Xg", &w, &cell);
            if (cell > 0 && cell != h) {
                // The character height is scaled by the ratio of the wanted line height to the
                // measured one. For example, h = 20 measuring a 25-pixel line gives llround(20 *
                // 20 / 25) = 16, and the result is never below 1.
                const long long chosen = std::max(1LL, std::llround(static_cast<double>(h) * h / cell));
                font.SetPixelSize(wxSize(0, static_cast<int>(std::min(chosen, kMaxFontPixels))));
            }
        }
        deviceFont_ = font;
        fontMade_ = font_;
    }
    dc_.SetFont(deviceFont_);
}

// Fills a half-open box after clipping it to the visible box. It uses no pen, so the edges are
// exact, and does nothing when the clipped box is empty.
void DcCanvas::FillBox(long long left, long long top, long long right, long long bottom, ColorRef color) const {
    long long vl = 0, vt = 0, vr = 0, vb = 0;
    if (!VisibleBox(vl, vt, vr, vb)) return;
    left = std::max(left, vl);
    top = std::max(top, vt);
    right = std::min(right, vr);
    bottom = std::min(bottom, vb);
    if (right <= left || bottom <= top) return;
    UseNoPen();
    dc_.SetBrush(wxBrush(ColourOf(color)));
    dc_.DrawRectangle(Coord(left), Coord(top), Coord(right - left), Coord(bottom - top));
}

void DcCanvas::MoveTo(Point p) {
    current_ = p;
    long long x = 0, y = 0;
    // A non-finite point is remembered as invalid, so the next LineTo draws nothing from it.
    currentValid_ = ToCoord(p, x, y);
}

void DcCanvas::LineTo(Point p) {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool valid = ToCoord(p, x1, y1);
    // A segment is drawn only when both ends are finite; the current point moves to p either way.
    if (valid && currentValid_ && ToCoord(current_, x0, y0))
        DrawSegments({wxRealPoint(static_cast<double>(x0), static_cast<double>(y0)),
                      wxRealPoint(static_cast<double>(x1), static_cast<double>(y1))});
    current_ = p;
    currentValid_ = valid;
}

bool DcCanvas::ReachBox(DcBox& box) const {
    long long l = 0, t = 0, r = 0, b = 0;
    if (!VisibleBox(l, t, r, b)) return false;
    // The reach extends beyond each visible edge by twice the larger visible extent, plus 64, plus
    // the pen width. For example, an 800 by 600 view with a 1-pixel pen gives a margin of 1665.
    const double margin = 2.0 * static_cast<double>(std::max(r - l, b - t)) + 64 + std::max(1, pen_.width);
    box = Box{l - margin, t - margin, r + margin, b + margin};
    return true;
}

void DcCanvas::DrawSegments(const std::vector<wxRealPoint>& pts) {
    Box reach{};
    if (pts.size() < 2 || !ReachBox(reach)) return;
    UsePen();
    // When every point lies within reach, the whole path goes to the toolkit as one DrawLines
    // call, so the segments are joined.
    if (std::all_of(pts.begin(), pts.end(), [&reach](const wxRealPoint& q) { return reach.Holds(q.x, q.y); })) {
        std::vector<wxPoint> dev(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) dev[i] = WxPoint(pts[i].x, pts[i].y);
        dc_.DrawLines(static_cast<int>(dev.size()), dev.data());
        return;
    }
    // Each segment on its own, cut to the reach.
    for (std::size_t i = 1; i < pts.size(); ++i) {
        double x0 = pts[i - 1].x, y0 = pts[i - 1].y, x1 = pts[i].x, y1 = pts[i].y;
        if (ClipSegment(reach, x0, y0, x1, y1)) dc_.DrawLine(WxPoint(x0, y0), WxPoint(x1, y1));
    }
}

void DcCanvas::Polyline(const std::vector<Point>& points) {
    std::vector<wxRealPoint> pts;
    if (ToPoints(points, pts)) DrawSegments(pts);
}

void DcCanvas::Polygon(const std::vector<Point>& points) {
    std::vector<wxRealPoint> pts;
    Box reach{};
    // Fewer than two points, a non-finite point, or nothing visible draws nothing.
    if (points.size() < 2 || !ToPoints(points, pts) || !ReachBox(reach)) return;
    if (!std::all_of(pts.begin(), pts.end(), [&reach](const wxRealPoint& q) { return reach.Holds(q.x, q.y); }))
        pts = ClipPolygon(reach, std::move(pts));
    if (pts.size() < 2) return;
    std::vector<wxPoint> dev(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) dev[i] = WxPoint(pts[i].x, pts[i].y);
    UsePen();
    UseBrush();
    dc_.DrawPolygon(static_cast<int>(dev.size()), dev.data(), 0, 0, wxODDEVEN_RULE);
}

void DcCanvas::Ellipse(const Rect& box) {
    // The box is normalised, so reversed corners draw the same ellipse.
    const long long l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const long long t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    long long vl = 0, vt = 0, vr = 0, vb = 0;
    // A flat box, or one wholly outside the visible box, draws nothing.
    if (r == l || b == t || !VisibleBox(vl, vt, vr, vb) || r <= vl || l >= vr || b <= vt || t >= vb) return;
    Box reach{};
    // A box with a corner beyond the reach is skipped rather than clipped.
    if (!ReachBox(reach) || !reach.Holds(static_cast<double>(l), static_cast<double>(t)) ||
        !reach.Holds(static_cast<double>(r), static_cast<double>(b)))
        return;
    const long long w = std::max(1, pen_.width);
    // When the box is no wider or taller than the pen, the outline would fill it, so the ellipse
    // is filled in the pen colour instead.
    if (r - l <= w || b - t <= w) {
        // The outline covers the whole figure.
        UseNoPen();
        dc_.SetBrush(wxBrush(ColourOf(pen_.color)));
        dc_.DrawEllipse(Coord(l), Coord(t), Coord(r - l), Coord(b - t));
        return;
    }
    // A solid stroke of width w centred w / 2 inside the box keeps the outline in the box.
    dc_.SetPen(wxPen(ColourOf(pen_.color), static_cast<int>(w), wxPENSTYLE_SOLID));
    UseBrush();
    dc_.DrawEllipse(Coord(l + w / 2), Coord(t + w / 2), Coord(r - l - w), Coord(b - t - w));
}

void DcCanvas::Rectangle(const Rect& box) {
    const long long l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const long long t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    const long long w = std::max(1, pen_.width);
    // The outline as bands of the pen's width along the inside, as the software canvas has it.
    if (r - l <= 2 * w || b - t <= 2 * w) {
        // A box no more than twice the pen width across is all outline, so it is filled in the pen
        // colour.
        FillBox(l, t, r, b, pen_.color);
        return;
    }
    // The top and bottom bands span the full width and the sides fill only the space between them,
    // so no pixel is painted twice. With w = 1 and a box 0..10, the bands are rows 0 and 9, then
    // columns 0 and 9 for rows 1 to 8, and the interior is 1..9.
    FillBox(l, t, r, t + w, pen_.color);
    FillBox(l, b - w, r, b, pen_.color);
    FillBox(l, t + w, l + w, b - w, pen_.color);
    FillBox(r - w, t + w, r, b - w, pen_.color);
    // A null brush leaves the interior untouched.
    if (!brush_.null) FillBox(l + w, t + w, r - w, b - w, brush_.color);
}

void DcCanvas::SetPixel(Point p, ColorRef color) {
    long long x = 0, y = 0;
    // A pixel is drawn as a 1 by 1 FillBox, so it is clipped like any other fill.
    if (ToCoord(p, x, y)) FillBox(x, y, x + 1, y + 1, color);
}

ColorRef DcCanvas::GetPixel(Point p) const {
    long long x = 0, y = 0, vl = 0, vt = 0, vr = 0, vb = 0;
    // A point outside the visible box, or a failed read, gives kInvalidColor.
    if (!ToCoord(p, x, y) || !VisibleBox(vl, vt, vr, vb) || x < vl || x >= vr || y < vt || y >= vb)
        return kInvalidColor;
    wxColour c;
    if (!dc_.GetPixel(Coord(x), Coord(y), &c) || !c.IsOk()) return kInvalidColor;
    return Rgb(c.Red(), c.Green(), c.Blue());
}

Size DcCanvas::GetTextExtent(const std::string& text) const {
    // The extent is measured in the same device font that TextOut uses.
    UseFont();
    wxCoord w = 0, h = 0;
    dc_.GetTextExtent(TextOf(text), &w, &h);
    return Size{w, h};
}

void DcCanvas::TextOut(Point p, const std::string& text) {
    long long x = 0, y = 0;
    if (!ToCoord(p, x, y)) return;
    UseFont();
    const wxString s = TextOf(text);
    wxCoord w = 0, h = 0, descent = 0;
    dc_.GetTextExtent(s, &w, &h, &descent);
    // The low two align bits pick the horizontal anchor and the next two pick the vertical one.
    // Other values leave x and y at the left and top.
    if ((align_ & 3u) == kAlignCenter) x -= w / 2;
    if ((align_ & 3u) == kAlignRight) x -= w;
    // For a baseline anchor, y moves up by the ascent, which is the line height minus the descent.
    if ((align_ & 12u) == kAlignBaseline) y -= h - descent;
    if ((align_ & 12u) == kAlignBottom) y -= h;
    long long vl = 0, vt = 0, vr = 0, vb = 0;
    // Text whose box misses the visible box is skipped.
    if (!VisibleBox(vl, vt, vr, vb) || x + w <= vl || x >= vr || y + h <= vt || y >= vb) return;
    dc_.SetTextForeground(ColourOf(textColor_));
    dc_.SetTextBackground(ColourOf(bkColor_));
    // In opaque mode the text box is filled with the background colour.
    dc_.SetBackgroundMode(bkMode_ == BkMode::Opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    dc_.DrawText(s, Coord(x), Coord(y));
}

void DcCanvas::DrawImage(const PixelSurface& source, const Rect& dest) {
    const long long dw = static_cast<long long>(dest.right) - dest.left;
    const long long dh = static_cast<long long>(dest.bottom) - dest.top;
    // An empty destination, or a source without pixels, draws nothing.
    if (dw <= 0 || dh <= 0 || !source.top || source.width < 1 || source.height < 1) return;
    // Only the part that can show is built, so a huge destination costs no more than the page.
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!VisibleBox(x0, y0, x1, y1)) return;
    x0 = std::max<long long>(x0, dest.left);
    y0 = std::max<long long>(y0, dest.top);
    x1 = std::min<long long>(x1, dest.right);
    y1 = std::min<long long>(y1, dest.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    wxImage image(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), false);
    unsigned char* rgb = image.GetData();
    // The nearest source pixel: the one whose span holds the destination pixel's start.
    for (long long y = y0; y < y1; ++y) {
        // Rows and columns are scaled by integer division. For example, with source width 4 into
        // destination width 8, the pixel 5 to the right of dest.left samples column 5 * 4 / 8 = 2.
        const long long sy = (y - dest.top) * source.height / dh;
        const std::uint32_t* row = source.At(0, static_cast<int>(sy));
        for (long long x = x0; x < x1; ++x) {
            // Each source pixel holds red in bits 16 to 23, green in bits 8 to 15 and blue in bits
            // 0 to 7.
            const std::uint32_t pixel = row[(x - dest.left) * source.width / dw];
            *rgb++ = static_cast<unsigned char>(pixel >> 16);
            *rgb++ = static_cast<unsigned char>(pixel >> 8);
            *rgb++ = static_cast<unsigned char>(pixel);
        }
    }
    // The visible part is drawn at its own top-left corner, without a mask.
    dc_.DrawBitmap(wxBitmap(image), Coord(x0), Coord(y0), false);
}

}  // namespace quarn::post
