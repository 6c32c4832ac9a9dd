/*
 * Draws the mouse-mode cursors pixel by pixel into 32 x 32 pictures. A Sketch holds one picture
 * whose pixels start black and transparent. Box, Ring and Stroke paint pixels opaque, Outline puts
 * a one-pixel black edge around whatever is white, and Take hands the picture out. CursorImage
 * picks the shapes for a resource, paints the white bodies first and outlines them, then paints
 * coloured details so they get no outline. Last, it sets the hot spot on the pixel the mode points
 * with.
 */
#include "QuarnPost/core/CursorArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarn::post {

namespace {

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kGrey = Rgb(128, 128, 128);
constexpr ColorRef kLightGrey = Rgb(192, 192, 192);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGreen = Rgb(0, 160, 0);

// A 32 x 32 picture drawn shape by shape: white bodies get a black outline where they meet
// the transparent background, details are painted over them.
class Sketch {
public:
    // Black under a false opaque flag is the transparent background; only Set turns a pixel
    // opaque.
    Sketch() {
        picture_.width = picture_.height = kCursorSize;
        picture_.colors.assign(std::size_t(kCursorSize * kCursorSize), kBlack);
        picture_.opaque.assign(std::size_t(kCursorSize * kCursorSize), false);
    }

    // Pixels outside the 32 x 32 square are dropped silently, so a shape may run past the edge
    // without a check of its own.
    void Set(int x, int y, ColorRef c) {
        if (x < 0 || y < 0 || x >= kCursorSize || y >= kCursorSize) return;
        const std::size_t i = std::size_t(y * kCursorSize + x);
        picture_.colors[i] = c;
        picture_.opaque[i] = true;
    }
    bool Opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < kCursorSize && y < kCursorSize &&
               picture_.opaque[std::size_t(y * kCursorSize + x)];
    }
    // A filled box [x0, x1] x [y0, y1].
    void Box(int x0, int y0, int x1, int y1, ColorRef c) {
        // Both corners are inclusive: Box(2, 2, 8, 2) is one row of seven pixels.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    // A ring of radius r around (cx, cy), `width` pixels thick inward.
    void Ring(double cx, double cy, double r, double width, ColorRef c) {
        // Tests the distance of every pixel from the centre: with r = 7 and width 2.5 a pixel is
        // painted when 4.5 < d <= 7.
        for (int y = 0; y < kCursorSize; ++y)
            for (int x = 0; x < kCursorSize; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d <= r && d > r - width) Set(x, y, c);
            }
    }
    // A thick segment from (x0, y0) to (x1, y1).
    void Stroke(double x0, double y0, double x1, double y1, double half, ColorRef c) {
        for (int y = 0; y < kCursorSize; ++y)
            for (int x = 0; x < kCursorSize; ++x) {
                const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
                // t is the pixel's projection onto the segment, clamped to [0, 1], so the ends
                // become round caps; a zero-length segment becomes a disc of radius half around
                // its start.
                const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
                if (std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half) Set(x, y, c);
            }
    }
    // Black on every transparent pixel beside a white one.
    void Outline() {
        // Only transparent pixels with a white 4-neighbour are marked, so black or coloured pixels
        // get no edge and the outline stays one pixel thick; the marks are collected first and
        // painted after the scan.
        std::vector<std::pair<int, int>> edge;
        for (int y = 0; y < kCursorSize; ++y)
            for (int x = 0; x < kCursorSize; ++x) {
                if (Opaque(x, y)) continue;
                for (int k = 0; k < 4 && !Opaque(x, y); ++k) {
                    const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                    if (Opaque(nx, ny) && picture_.colors[std::size_t(ny * kCursorSize + nx)] == kWhite) {
                        edge.emplace_back(x, y);
                        break;
                    }
                }
            }
        for (const auto& [x, y] : edge) Set(x, y, kBlack);
    }
    // Moves the picture out, so one Sketch yields one cursor.
    ButtonPicture Take() { return std::move(picture_); }

private:
    ButtonPicture picture_;
};

// A hand pointing up; its finger tip's outline is at (5, 0).
void PointingHand(Sketch& s) {
    // The outline lands one pixel above the finger's top row y = 1, at (5, 0), which is the hot
    // spot CursorImage gives this hand.
    s.Box(4, 1, 6, 10, kWhite);    // finger
    s.Box(7, 6, 8, 10, kWhite);    // knuckles
    s.Box(9, 7, 10, 10, kWhite);
    s.Box(11, 8, 12, 10, kWhite);
    s.Box(2, 9, 13, 17, kWhite);   // palm
    s.Box(1, 10, 2, 13, kWhite);   // thumb
    s.Outline();
    // Painted after Outline, so the grey lines sit inside the white body and get no black edge.
    for (int y = 7; y <= 10; ++y) s.Set(6, y, kGrey);  // the folded fingers' edges
    s.Set(8, 9, kGrey);
    s.Set(10, 9, kGrey);
}

// An open hand, fingers up; its middle finger's outline is at (7, 3) and (4, 3) lies beside
// the first finger's tip.
void OpenHand(Sketch& s) {
    // The four fingers' tops start at y = 5, 4, 4 and 6, so the outline reaches y = 3 only above
    // the two middle ones.
    s.Box(3, 5, 4, 12, kWhite);
    s.Box(6, 4, 7, 12, kWhite);
    s.Box(9, 4, 10, 12, kWhite);
    s.Box(12, 6, 13, 12, kWhite);
    s.Box(3, 11, 13, 19, kWhite);
    s.Box(1, 12, 2, 15, kWhite);
    s.Outline();
}

}  // namespace

// An unknown resource returns an empty picture with hot spot (0, 0).
CursorPicture CursorImage(int resource) {
    Sketch s;
    CursorPicture cursor;
    switch (resource) {
        case IDC_SELECT_NODE:
            PointingHand(s);
            // Drawn after PointingHand's Outline, so the red ring keeps no black edge.
            s.Ring(22, 23, 5, 2, kRed);
            cursor.hotX = 5;
            cursor.hotY = 0;
            break;
        case IDC_SELECT_CELL:
            PointingHand(s);
            // A green triangle with its apex up: at y = 18 only x = 23 passes, and at y = 27 the
            // test |x - 23| <= 5.4 lets x = 18 to 28 through.
            for (int y = 18; y <= 27; ++y)
                for (int x = 17; x <= 29; ++x)
                    if (std::abs(x - 23) * 10 <= (y - 18) * 6) s.Set(x, y, kGreen);
            cursor.hotX = 5;
            cursor.hotY = 0;
            break;
        case IDC_ZOOM_REGION:
            s.Ring(13, 13, 7, 2.5, kWhite);
            s.Stroke(18, 18, 27, 27, 1.6, kWhite);
            s.Outline();
            // The crop corner's tip (2, 2) is the hot spot, so a region is picked from where the
            // corner points.
            s.Box(2, 2, 8, 2, kBlack);  // the crop corner
            s.Box(2, 2, 2, 8, kBlack);
            cursor.hotX = 2;
            cursor.hotY = 2;
            break;
        case IDC_TRANSLATE:
            // The grey frame goes in first so the hand's white boxes cover it where they cross;
            // grey pixels are opaque, so Outline does not trace them.
            for (int i = 14; i <= 30; ++i) {
                s.Set(i, 16, kGrey);
                s.Set(i, 30, kGrey);
                s.Set(14, i, kGrey);
                s.Set(30, i, kGrey);
            }
            OpenHand(s);
            cursor.hotX = 7;
            cursor.hotY = 3;
            break;
        case IDC_MOVE_RULER: {
            OpenHand(s);
            const ColorRef bands[] = {Rgb(255, 0, 255), kRed, Rgb(255, 160, 0), Rgb(255, 255, 0),
                                      Rgb(0, 255, 0), Rgb(0, 255, 255), Rgb(0, 0, 255)};
            // Seven bands three rows high: k = 0 fills rows 6-8 and k = 6 fills rows 24-26, all in
            // columns 22-26.
            for (int k = 0; k < 7; ++k) s.Box(22, 6 + 3 * k, 26, 8 + 3 * k, bands[k]);
            cursor.hotX = 4;
            cursor.hotY = 3;
            break;
        }
        case IDC_MOVE_LEGEND:
            OpenHand(s);
            s.Box(16, 24, 26, 25, kGreen);
            // Column x = 23 + k runs from y = 20 + k to 29 - k, so k = 0 spans rows 20-29 and k =
            // 4 spans rows 24-25. Together they form an arrowhead pointing right at the end of the
            // shaft.
            for (int k = 0; k <= 4; ++k) s.Box(27 + k - 4, 20 + k, 27 + k - 4, 29 - k, kGreen);
            cursor.hotX = 4;
            cursor.hotY = 3;
            break;
        case IDC_SECTION:
            s.Box(0, 5, 12, 7, kWhite);
            s.Box(5, 0, 7, 12, kWhite);
            s.Outline();
            // Black centre lines go over the white arms after Outline, so the cross reads black on
            // white; their crossing (6, 6) is the hot spot.
            s.Box(1, 6, 11, 6, kBlack);
            s.Box(6, 1, 6, 11, kBlack);
            // The wide light grey stroke goes first, then a thin grey core along the same line.
            s.Stroke(13, 13, 27, 27, 2.2, kLightGrey);  // the blade
            s.Stroke(13, 13, 27, 27, 0.6, kGrey);
            cursor.hotX = 6;
            cursor.hotY = 6;
            break;
        default:
            return CursorPicture{};
    }
    cursor.picture = s.Take();
    return cursor;
}

}  // namespace quarn::post
