// The drawing interface of the viewer: a small device-context-like canvas with a current pen,
// brush, font, text colour, background mode, text alignment and clip rectangle.
//
// Colours are ColorRef values 0x00BBGGRR (red in the low byte), the whole core's one colour
// type; Rgb() builds one. Coordinates are doubles in pixels (x right, y down, row 0 the top).
// A form that rasterises truncates them toward zero, saturating at +-2^30; a primitive with a
// non-finite coordinate is not drawn at all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QuarnPost/core/PixelSurface.h"

namespace quarn::post {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<ColorRef>((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16));
}
constexpr unsigned RedOf(ColorRef c) { return c & 0xFFu; }
constexpr unsigned GreenOf(ColorRef c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(ColorRef c) { return (c >> 16) & 0xFFu; }

// What GetPixel answers for a point outside the picture or the clip rectangle.
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;

struct Point {
    double x = 0;
    double y = 0;
};

// A pixel position held as integers, as the drawing objects store their places.
struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint& o) const { return x == o.x && y == o.y; }
};

struct Size {
    int cx = 0;
    int cy = 0;
};

// A rectangle that holds its left and top edges and excludes its right and bottom ones.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // pixels; 0 draws as 1
    ColorRef color = 0;
    bool operator==(const Pen& o) const { return style == o.style && width == o.width && color == o.color; }
};

// A solid brush, or the null brush that leaves a figure's inside untouched.
struct Brush {
    bool null = false;
    ColorRef color = 0;
    static Brush Solid(ColorRef c) { return Brush{false, c}; }
    static Brush Null() { return Brush{true, 0}; }
    bool operator==(const Brush& o) const { return null == o.null && (null || color == o.color); }
};

// A LOGFONT stand-in. A negative height is the character height, a positive one the cell
// height, 0 the default; the face name, weight, italic, underline and strike-out are kept for
// fonts of a display.
// The escapement turns the text's baseline counter-clockwise, in tenths of a degree: 900 runs
// it upwards, as the title beside a vertical axis.
struct LogFont {
    int height = 0;
    int weight = 400;
    bool italic = false;
    std::string faceName;
    int escapement = 0;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const LogFont& o) const {
        return height == o.height && weight == o.weight && italic == o.italic && faceName == o.faceName &&
               escapement == o.escapement && underline == o.underline && strikeOut == o.strikeOut;
    }
};

// What a font chooser answers: the font and the colour its text is drawn in.
struct FontChoice {
    LogFont font;
    ColorRef color = 0;
};

// Text alignment: one horizontal and one vertical flag, or-ed.
enum TextAlign : unsigned {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignTop = 0,
    kAlignBaseline = 4,
    kAlignBottom = 8,
};

enum class BkMode : int { Transparent = 1, Opaque = 2 };

class Canvas {
public:
    virtual ~Canvas() = default;

    // Each Select/Set returns the previous setting so that a caller can restore it. Every
    // form keeps the same settings with the same defaults; a form may watch them change.
    virtual Pen SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
    virtual Brush SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
    virtual LogFont SelectFont(const LogFont& font) { return std::exchange(font_, font); }
    virtual ColorRef SetTextColor(ColorRef color) { return std::exchange(textColor_, color); }
    virtual ColorRef SetBkColor(ColorRef color) { return std::exchange(bkColor_, color); }
    virtual BkMode SetBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }
    virtual unsigned SetTextAlign(unsigned align) { return std::exchange(align_, align); }
    // Drawing is limited to the rectangle (and always to the picture); ResetClip lifts it.
    virtual void SetClipRect(const Rect& clip) = 0;
    virtual void ResetClip() = 0;

    virtual void MoveTo(Point p) = 0;
    // A line from the current position to p with the pen, leaving out p; p becomes current.
    virtual void LineTo(Point p) = 0;
    void Line(Point a, Point b) {
        MoveTo(a);
        LineTo(b);
    }
    // Joined lines; the current position is neither used nor changed.
    virtual void Polyline(const std::vector<Point>& points) = 0;
    // Filled with the brush by the even-odd rule, then outlined with the pen, closed.
    virtual void Polygon(const std::vector<Point>& points) = 0;
    // Figures in the box [left, right) x [top, bottom): filled with the brush, outlined with
    // a solid line of the pen's width and colour along the inside of the box.
    virtual void Ellipse(const Rect& box) = 0;
    virtual void Rectangle(const Rect& box) = 0;
    virtual void SetPixel(Point p, ColorRef color) = 0;
    virtual ColorRef GetPixel(Point p) const = 0;
    // Text at the reference point by the alignment, in the text colour; an opaque background
    // first fills the text's extent with the background colour.
    virtual void TextOut(Point p, const std::string& text) = 0;
    virtual Size GetTextExtent(const std::string& text) const = 0;
    // Copies a block of pixels onto the rectangle, stretched or shrunk to its size by taking
    // the nearest source pixel (the pixel whose span holds the destination pixel's start).
    virtual void DrawImage(const PixelSurface& source, const Rect& dest) = 0;

protected:
    Pen pen_;
    Brush brush_ = Brush::Solid(Rgb(255, 255, 255));
    LogFont font_;
    ColorRef textColor_ = 0;
    ColorRef bkColor_ = Rgb(255, 255, 255);
    BkMode bkMode_ = BkMode::Opaque;
    unsigned align_ = kAlignLeft | kAlignTop;
};

}  // namespace quarn::post
