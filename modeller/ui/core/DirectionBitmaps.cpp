#include "modeller/ui/core/DirectionBitmaps.h"

#include <cmath>
#include <cstdlib>

namespace brisel {

namespace {

constexpr Rgba kSurface = Opaque(0, 0, 0);
constexpr Rgba kHatch = Opaque(112, 112, 112);
constexpr Rgba kArrow = Opaque(0, 64, 200);

void Dot(Picture& p, int x, int y, Rgba c) {
    if (p.Inside(x, y)) p.at(x, y) = c;
}

void Line(Picture& p, int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(p, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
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

// Two pixels wide, so that the strokes read at the size of a dialog's text.
void ThickLine(Picture& p, int x0, int y0, int x1, int y1, Rgba c) {
    Line(p, x0, y0, x1, y1, c);
    Line(p, x0 + 1, y0, x1 + 1, y1, c);
}

}  // namespace

bool DirectionBitmap(int resource, Picture& picture) {
    if (resource != IDB_DIRECTION_ONTO && resource != IDB_DIRECTION_AWAY) return false;
    const int n = kDirectionBitmapSize;
    picture = Picture(n, n);
    // The surface runs from the lower left to the upper right; the material lies below it,
    // marked by short hatches, and the arrow stands on its free side along the normal.
    ThickLine(picture, 4, n - 5, n - 5, 4, kSurface);
    for (int k = 8; k <= n - 6; k += 5) Line(picture, k, n - k - 1, k + 4, n - k + 3, kHatch);
    const int foot = n / 2 - 1;  // where the normal through the middle meets the surface
    const int far = 4;
    const bool onto = resource == IDB_DIRECTION_ONTO;
    ThickLine(picture, far, far, foot, foot, kArrow);
    // The head: two barbs back along the shaft from its tip.
    const int tip = onto ? foot : far;
    const int back = onto ? -1 : 1;
    const int barb = 6;
    ThickLine(picture, tip, tip, tip + back * barb, tip, kArrow);
    ThickLine(picture, tip, tip, tip, tip + back * barb, kArrow);
    return true;
}

}  // namespace brisel
