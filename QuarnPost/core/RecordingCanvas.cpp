/*
 * Logs each canvas call as one text line, in call order, so that tests can compare exact geometry
 * and draw order. The calls that select or set a drawing state are also passed on to the base
 * Canvas, which keeps the setting and answers the previous one. Drawing and clipping calls are
 * only logged.
 */
#include "QuarnPost/core/RecordingCanvas.h"

#include <cstdio>
#include <utility>

#include "QuarnPost/core/BitmapFont.h"

namespace quarn::post {
namespace {

// With 17 significant digits any double reads back to the same value, so two logs differ whenever
// the coordinates differ.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Colours print as eight zero-padded upper-case hex digits; for example, 0xFF00 prints as
// 0000FF00.
std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

std::string Pt(Point p) { return " " + Num(p.x) + " " + Num(p.y); }

std::string Box(const Rect& r) {
    return " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// The count comes first: (0, 0) and (1, 1) log as "Polygon 2 0 0 1 1".
std::string Points(const std::vector<Point>& points) {
    std::string s = " " + std::to_string(points.size());
    for (const Point& p : points) s += Pt(p);
    return s;
}

}  // namespace

Pen RecordingCanvas::SelectPen(const Pen& pen) {
    Add("SelectPen " + std::to_string(static_cast<int>(pen.style)) + " " + std::to_string(pen.width) + " " +
        Hex(pen.color));
    // The base call both stores the pen and returns the one it replaces.
    return Canvas::SelectPen(pen);
}

Brush RecordingCanvas::SelectBrush(const Brush& brush) {
    Add(brush.null ? std::string("SelectBrush null") : "SelectBrush " + Hex(brush.color));
    return Canvas::SelectBrush(brush);
}

LogFont RecordingCanvas::SelectFont(const LogFont& font) {
    Add("SelectFont " + std::to_string(font.height) + " " + std::to_string(font.weight) + " " +
        std::to_string(font.italic ? 1 : 0) + " " + font.faceName +
        (font.escapement != 0 ? " escapement " + std::to_string(font.escapement) : std::string()));
    return Canvas::SelectFont(font);
}

ColorRef RecordingCanvas::SetTextColor(ColorRef color) {
    Add("SetTextColor " + Hex(color));
    return Canvas::SetTextColor(color);
}

ColorRef RecordingCanvas::SetBkColor(ColorRef color) {
    Add("SetBkColor " + Hex(color));
    return Canvas::SetBkColor(color);
}

BkMode RecordingCanvas::SetBkMode(BkMode mode) {
    Add(mode == BkMode::Transparent ? "SetBkMode transparent" : "SetBkMode opaque");
    return Canvas::SetBkMode(mode);
}

unsigned RecordingCanvas::SetTextAlign(unsigned align) {
    Add("SetTextAlign " + std::to_string(align));
    return Canvas::SetTextAlign(align);
}

void RecordingCanvas::SetClipRect(const Rect& clip) { Add("SetClipRect" + Box(clip)); }
void RecordingCanvas::ResetClip() { Add("ResetClip"); }
void RecordingCanvas::MoveTo(Point p) { Add("MoveTo" + Pt(p)); }
void RecordingCanvas::LineTo(Point p) { Add("LineTo" + Pt(p)); }
void RecordingCanvas::Polyline(const std::vector<Point>& points) { Add("Polyline" + Points(points)); }
void RecordingCanvas::Polygon(const std::vector<Point>& points) { Add("Polygon" + Points(points)); }
void RecordingCanvas::Ellipse(const Rect& box) { Add("Ellipse" + Box(box)); }
void RecordingCanvas::Rectangle(const Rect& box) { Add("Rectangle" + Box(box)); }
void RecordingCanvas::DrawImage(const PixelSurface& source, const Rect& dest) {
    Add("DrawImage " + std::to_string(source.width) + "x" + std::to_string(source.height) + Box(dest));
}
void RecordingCanvas::SetPixel(Point p, ColorRef color) { Add("SetPixel" + Pt(p) + " " + Hex(color)); }
// Nothing is ever drawn here, so there is no pixel colour to read back.
ColorRef RecordingCanvas::GetPixel(Point) const { return kInvalidColor; }
void RecordingCanvas::TextOut(Point p, const std::string& text) { Add("TextOut" + Pt(p) + " " + text); }

Size RecordingCanvas::GetTextExtent(const std::string& text) const {
    // The extent is measured on the bitmap font's fixed cells at the scale of the font that is
    // selected now. Each character is one cell wide, so five characters at scale 2 measure ten
    // cell widths by two cell heights.
    const int s = bitmapfont::ScaleOf(font_);
    return Size{static_cast<int>(text.size()) * bitmapfont::kCellWidth * s, bitmapfont::kCellHeight * s};
}

}  // namespace quarn::post
