/*
 * Paints the toolbar button images and tree images in code. Draw picks a drawing for each command
 * or bitmap id and renders it with Pen onto one picture of kItemImageWidth by kItemImageHeight.
 * ToolbarStrip lays the pictures of a toolbar's buttons side by side, skipping separators, and
 * StripImage cuts one back out by its position. BitmapResource serves the same drawings for a
 * fixed list of bitmap ids. Coordinates are pixel positions with x to the right and y downward,
 * except for the angles given to Arc.
 */
#include "modeller/ui/core/ToolbarArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "modeller/ui/core/CommandIds.h"

namespace brisel {

namespace {

// The named colours the drawings share; the few one-off tints are written in place.
constexpr Rgba kBlack = Opaque(0, 0, 0);
constexpr Rgba kWhite = Opaque(255, 255, 255);
constexpr Rgba kGrey = Opaque(128, 128, 128);
constexpr Rgba kNavy = Opaque(0, 0, 128);
constexpr Rgba kBlue = Opaque(0, 64, 224);
constexpr Rgba kRed = Opaque(208, 0, 0);
constexpr Rgba kGreen = Opaque(0, 144, 0);
constexpr Rgba kYellow = Opaque(240, 200, 40);
constexpr Rgba kBrown = Opaque(160, 96, 0);
constexpr Rgba kTeal = Opaque(0, 128, 128);

// A small raster pen over one picture.
struct Pen {
    // Holds a reference, so the picture must outlive the pen; Draw keeps both on its own stack.
    Picture& p;
    // Points outside the picture are dropped, so a shape may cross the edge and only its visible
    // part is painted.
    void Dot(int x, int y, Rgba c) {
        if (p.Inside(x, y))
            p.at(x, y) = c;
    }
    // Bresenham's line: err tracks the distance from the ideal line, with dy kept negative, and
    // each step moves in x, in y or in both. Both end points are painted.
    void Line(int x0, int y0, int x1, int y1, Rgba c, bool dashed = false) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (int n = 0;; ++n) {
            // A dashed line paints two dots and skips two: n = 0 and 1 on, 2 and 3 off, 4 and 5
            // on.
            if (!dashed || (n / 2) % 2 == 0)
                Dot(x0, y0, c);
            // The end test comes after the dot so that the last point is painted too.
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Each corner is painted by two sides; with dashes the pattern restarts on every side.
    void Box(int l, int t, int r, int b, Rgba c, bool dashed = false) {
        Line(l, t, r, t, c, dashed);
        Line(r, t, r, b, c, dashed);
        Line(r, b, l, b, c, dashed);
        Line(l, b, l, t, c, dashed);
    }
    // Both bounds are inclusive, so Fill(3, 1, 11, 13) covers 9 by 13 pixels.
    void Fill(int l, int t, int r, int b, Rgba c) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                Dot(x, y, c);
    }
    // Points of a circle between two angles (degrees, counter-clockwise from +x, y up).
    void Arc(double cx, double cy, double r, double from, double to, Rgba c) {
        // The number of points grows with the angle times the radius, plus 8 for tiny arcs: a full
        // circle of radius 4 takes ceil(360 x 4 / 20) + 8 = 80 points.
        const int steps = int(std::ceil(std::abs(to - from) * r / 20.0)) + 8;
        for (int i = 0; i <= steps; ++i) {
            // Degrees to radians.
            const double a = (from + (to - from) * i / steps) * 3.14159265358979 / 180.0;
            // The sine is subtracted because picture rows grow downward while the angles assume y
            // up.
            Dot(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy - r * std::sin(a))), c);
        }
    }
    void Circle(double cx, double cy, double r, Rgba c) { Arc(cx, cy, r, 0, 360, c); }
    // The head is two short diagonals that meet at the bottom point.
    void ArrowDown(int x, int top, int bottom, Rgba c) {
        Line(x, top, x, bottom, c);
        Line(x - 2, bottom - 2, x, bottom, c);
        Line(x + 2, bottom - 2, x, bottom, c);
    }
    // Shared by the zoom images: a ring of radius 4 round (6, 6) with a filled square inside, and
    // a two-pixel-wide stroke toward the lower right.
    void Magnifier() {
        Circle(6, 6, 4, kNavy);
        Fill(4, 4, 8, 8, Opaque(200, 230, 255));
        Line(9, 9, 13, 13, kBrown);
        Line(10, 9, 14, 13, kBrown);
    }
};

Picture Draw(int command) {
    // Ids without a case below return this picture as it was constructed.
    Picture img(kItemImageWidth, kItemImageHeight);
    Pen pen{img};
    switch (command) {
    case ID_FILE_NEW:
        pen.Fill(3, 1, 11, 13, kWhite);
        pen.Box(3, 1, 11, 13, kBlack);
        // The diagonal crosses the box's top-right corner.
        pen.Line(9, 1, 11, 3, kBlack);
        break;
    case ID_FILE_OPEN:
        pen.Fill(1, 4, 13, 12, kYellow);
        pen.Box(1, 4, 13, 12, kBrown);
        pen.Line(1, 3, 5, 3, kBrown);
        pen.Line(5, 3, 6, 4, kBrown);
        break;
    case ID_SAVE_PROJECT:
        pen.Fill(2, 1, 13, 13, kNavy);
        pen.Fill(4, 1, 11, 5, kWhite);
        pen.Fill(5, 9, 10, 13, kGrey);
        break;
    case ID_FILE_PRINT:
        pen.Fill(4, 1, 11, 6, kWhite);
        pen.Box(4, 1, 11, 6, kBlack);
        pen.Fill(1, 6, 14, 11, kGrey);
        pen.Box(1, 6, 14, 11, kBlack);
        pen.Dot(12, 8, kGreen);
        break;
    case ID_APP_ABOUT:
        pen.Circle(7, 7, 6, kBlue);
        // A three-quarter arc of radius 2 round (7, 5), from straight down through right and top
        // to the left, with a stem and a dot below it.
        pen.Arc(7, 5, 2, -90, 180, kBlue);
        pen.Line(7, 7, 7, 9, kBlue);
        pen.Dot(7, 11, kBlue);
        break;
    case ID_UNDO:
    case ID_REDO: {
        const bool undo = command == ID_UNDO;
        // Undo and redo share the upper half circle; only the arrow tip moves, to the arc's left
        // end at x 2 for undo or its right end at x 12 for redo.
        pen.Arc(7, 9, 5, 0, 180, kBlue);
        const int tip = undo ? 2 : 12;
        pen.Line(tip, 9, tip - 2, 7, kBlue);
        pen.Line(tip, 9, tip + 2, 7, kBlue);
        break;
    }
    case ID_MODIFY_ENTITY:
        pen.Line(3, 12, 12, 3, kBrown);
        pen.Line(4, 12, 13, 3, kYellow);
        pen.Line(3, 13, 5, 13, kBlack);
        pen.Dot(2, 13, kBlack);
        break;
    case ID_CLEAR:
        pen.Line(3, 2, 12, 11, kRed);
        pen.Line(4, 2, 13, 11, kRed);
        pen.Line(12, 2, 3, 11, kRed);
        pen.Line(13, 2, 4, 11, kRed);
        break;
    case ID_BACKGROUND_COLOR:
        pen.Fill(1, 2, 5, 6, kRed);
        pen.Fill(9, 2, 13, 6, kGreen);
        pen.Fill(5, 8, 9, 12, kBlue);
        break;
    case ID_SELECT_BOUNDARY:
        // Dashed frame with a solid diagonal across it.
        pen.Box(2, 2, 13, 12, kNavy, true);
        pen.Line(2, 12, 13, 2, kBlack);
        break;
    case ID_DISCRETE_DOMAIN:
        pen.Box(1, 1, 13, 13, kBlack);
        pen.Line(1, 13, 13, 1, kGreen);
        pen.Line(1, 7, 7, 1, kGreen);
        pen.Line(7, 13, 13, 7, kGreen);
        pen.Line(1, 7, 13, 7, kGreen);
        pen.Line(7, 1, 7, 13, kGreen);
        break;
    case ID_FORCE:
        pen.ArrowDown(7, 1, 10, kRed);
        pen.Fill(6, 12, 8, 13, kBlack);
        break;
    case ID_TRACTION:
        // Three arrows, at x 3, 7 and 11.
        for (int x : {3, 7, 11})
            pen.ArrowDown(x, 2, 10, kRed);
        pen.Line(1, 12, 13, 12, kBlack);
        break;
    case ID_NODAL_DISPLACEMENT:
        pen.Fill(6, 2, 8, 4, kBlack);
        pen.Line(7, 5, 3, 11, kTeal);
        pen.Line(7, 5, 11, 11, kTeal);
        pen.Line(2, 11, 12, 11, kTeal);
        pen.Line(2, 13, 12, 13, kTeal);
        break;
    case ID_ESSENTIAL_BOUNDARY:
        pen.Line(1, 6, 13, 6, kBlack);
        // Hatch strokes start at x 2, 5, 8 and 11 and slant down to the left under the line.
        for (int x = 2; x <= 13; x += 3)
            pen.Line(x, 7, x - 3, 11, kTeal);
        break;
    case ID_TRANSLATE:
        pen.Line(7, 1, 7, 13, kBlack);
        pen.Line(1, 7, 13, 7, kBlack);
        pen.Line(5, 3, 7, 1, kBlack);
        pen.Line(9, 3, 7, 1, kBlack);
        pen.Line(5, 11, 7, 13, kBlack);
        pen.Line(9, 11, 7, 13, kBlack);
        pen.Line(3, 5, 1, 7, kBlack);
        pen.Line(3, 9, 1, 7, kBlack);
        pen.Line(11, 5, 13, 7, kBlack);
        pen.Line(11, 9, 13, 7, kBlack);
        break;
    case ID_ZOOM_BY:
        pen.Magnifier();
        pen.Line(5, 5, 7, 7, kBlack);
        pen.Line(7, 5, 5, 7, kBlack);
        break;
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
        pen.Magnifier();
        pen.Line(4, 6, 8, 6, kBlack);
        if (command == ID_ZOOM_IN)
            pen.Line(6, 4, 6, 8, kBlack);
        break;
    case ID_ZOOM_REGION:
    case IDB_ZOOM:
        pen.Magnifier();
        // The zoom-region command and the IDB_ZOOM bitmap share this drawing.
        pen.Box(4, 4, 8, 8, kBlack, true);
        break;
    case ID_ZOOM_ALL:
        pen.Box(4, 4, 10, 10, kNavy);
        // Four corner marks, each of two strokes two pixels long running inward along the edges.
        for (int x : {1, 13})
            for (int y : {1, 13}) {
                pen.Line(x, y, x + (x == 1 ? 2 : -2), y, kBlack);
                pen.Line(x, y, x, y + (y == 1 ? 2 : -2), kBlack);
            }
        break;
    case ID_MODELING:
        pen.Line(1, 13, 13, 13, kBlack);
        pen.Line(1, 13, 1, 1, kBlack);
        pen.Line(1, 1, 13, 13, kBlack);
        pen.Line(4, 6, 4, 10, kBlack);
        pen.Line(4, 10, 8, 10, kBlack);
        pen.Line(4, 6, 8, 10, kBlack);
        break;
    case ID_DRAW_LINE:
        pen.Line(2, 12, 12, 2, kNavy);
        pen.Fill(1, 11, 3, 13, kRed);
        pen.Fill(11, 1, 13, 3, kRed);
        break;
    case ID_DRAW_SQUARE:
        pen.Box(2, 2, 12, 12, kNavy);
        break;
    case ID_DRAW_CIRCLE:
        // A radius of 5.5 still works because every point is rounded onto the pixel grid.
        pen.Circle(7, 7, 5.5, kNavy);
        pen.Dot(7, 7, kRed);
        break;
    case ID_DRAW_ARC:
        // The upper half circle round (7, 10), with its centre marked.
        pen.Arc(7, 10, 6, 0, 180, kNavy);
        pen.Dot(7, 10, kRed);
        break;
    case ID_SOURCE_POINT:
        pen.Line(7, 2, 7, 12, kGrey);
        pen.Line(2, 7, 12, 7, kGrey);
        pen.Fill(6, 6, 8, 8, kRed);
        break;
    case IDB_TREE_BOUNDARY:
    case IDB_TREE_BOUNDARY_SELECTED: {
        // A closed outline with a hole; filled while selected.
        const bool selected = command == IDB_TREE_BOUNDARY_SELECTED;
        // The fill comes first so that the outline and the circle are painted over it.
        if (selected)
            pen.Fill(2, 2, 13, 12, Opaque(255, 240, 160));
        pen.Box(2, 2, 13, 12, kNavy);
        pen.Circle(5, 9, 2, selected ? kRed : kNavy);
        break;
    }
    case IDB_TREE_MODEL:
        // A small triangulated plate.
        pen.Fill(1, 2, 14, 13, Opaque(220, 235, 255));
        pen.Box(1, 2, 14, 13, kNavy);
        pen.Line(1, 13, 14, 2, kTeal);
        pen.Line(1, 7, 7, 2, kTeal);
        pen.Line(7, 13, 14, 7, kTeal);
        break;
    case IDB_TREE_SEGMENT:
        pen.Line(2, 11, 13, 3, kNavy);
        pen.Fill(1, 10, 3, 12, kRed);
        pen.Fill(12, 2, 14, 4, kRed);
        break;
    case IDB_TREE_DELETE:
        pen.Line(3, 3, 11, 11, kRed);
        pen.Line(4, 3, 12, 11, kRed);
        pen.Line(11, 3, 3, 11, kRed);
        pen.Line(12, 3, 4, 11, kRed);
        break;
    case IDB_TREE_COPY:
        pen.Fill(1, 1, 8, 9, kWhite);
        pen.Box(1, 1, 8, 9, kNavy);
        pen.Fill(6, 5, 13, 13, kWhite);
        pen.Box(6, 5, 13, 13, kNavy);
        break;
    case IDB_TREE_PASTE:
        pen.Fill(2, 2, 11, 13, kBrown);
        pen.Fill(4, 1, 9, 3, kGrey);
        pen.Fill(7, 6, 14, 14, kWhite);
        pen.Box(7, 6, 14, 14, kNavy);
        break;
    case IDB_TOVI:
        pen.Circle(7, 7, 6, kBlue);
        pen.Arc(7, 7, 3, 90, 270, kBlue);
        pen.Arc(7, 7, 3, -90, 90, kBlue);
        pen.Line(1, 7, 13, 7, kBlue);
        pen.Line(7, 1, 7, 13, kBlue);
        break;
    default:
        break;
    }
    return img;
}

}  // namespace

// Each call draws the picture anew; nothing is cached.
Picture ButtonImage(int command) { return Draw(command); }

Picture ToolbarStrip(const quarn::platform::ToolbarTable& toolbar) {
    // Zero entries in the toolbar's buttons are separators and get no cell, so the strip is as
    // wide as the non-zero entries.
    int count = 0;
    for (int b : toolbar.buttons)
        count += b != 0;
    Picture strip(kItemImageWidth * count, kItemImageHeight);
    // index counts only real buttons: the buttons {A, 0, B} put B in the second cell.
    int index = 0;
    for (int b : toolbar.buttons) {
        if (b == 0)
            continue;
        // A button picture is exactly one cell in size, so the copy fills the cell.
        const Picture img = ButtonImage(b);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                strip.at(index * kItemImageWidth + x, y) = img.at(x, y);
        ++index;
    }
    return strip;
}

Picture StripImage(const Picture& strip, int index) {
    Picture img(kItemImageWidth, kItemImageHeight);
    const int left = index * kItemImageWidth;
    // A negative index, a cell past the strip's right end or a strip shorter than a cell gives the
    // unpainted picture.
    if (index < 0 || left + kItemImageWidth > strip.width || strip.height < kItemImageHeight)
        return img;
    for (int y = 0; y < kItemImageHeight; ++y)
        for (int x = 0; x < kItemImageWidth; ++x)
            img.at(x, y) = strip.at(left + x, y);
    return img;
}

bool BitmapResource(int resource, Picture& image) {
    // Only these bitmap ids are drawn here; for any other id `image` is left untouched and false
    // is returned.
    static const int resources[] = {IDB_TOVI,        IDB_ZOOM,          IDB_TREE_BOUNDARY,
                                    IDB_TREE_BOUNDARY_SELECTED,         IDB_TREE_MODEL,
                                    IDB_TREE_SEGMENT, IDB_TREE_DELETE,  IDB_TREE_COPY,
                                    IDB_TREE_PASTE};
    if (std::find(std::begin(resources), std::end(resources), resource) == std::end(resources))
        return false;
    image = Draw(resource);
    return true;
}

}  // namespace brisel
