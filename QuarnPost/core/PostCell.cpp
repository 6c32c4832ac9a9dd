/*
 * Paints one mesh triangle of the contour picture in screen coordinates: edges, cell number,
 * contour lines, stepped colour bands, or smooth colour set per pixel through a canvas or written
 * straight into a bottom-up bitmap. Prepare must run after SetScreenPoints and before any contour
 * painting. It reads the chosen quantity at the vertices, sorts them so values rise from index 0
 * to 2 with the screen points moving along, fits the plane value = a + b·x + c·y, and keeps edge
 * slopes. RowSpan turns those slopes into each row's span for both smooth fills, and the band and
 * line painters rely on the sorted values.
 */
#include "QuarnPost/core/PostCell.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/ColorRuler.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/Quantities.h"

namespace quarn::post {
namespace {

// Screen coordinates the painters hand to a canvas stay within the canvas's own bound.
constexpr double kCoordinateLimit = 1073741824.0;  // 2^30

// A coordinate truncated toward zero and held within the bound; a value that is not a number
// stays one, so that the canvas leaves its primitive out.
double TruncCoordinate(double v) {
    // Truncation comes before clamping, so the result is a whole number: 3.7 gives 3, -3.7 gives
    // -3, and 5e9 gives 2^30.
    if (std::isnan(v)) return v;
    return std::clamp(std::trunc(v), -kCoordinateLimit, kCoordinateLimit);
}

// A row or column crossing truncated toward zero, saturating far beyond any picture.
long long TruncCrossing(double v) {
    // The negated tests also send NaN to -2^62, so the cast never sees a value outside long long;
    // 2^62 itself converts exactly.
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (!(v > -kLimit)) return static_cast<long long>(-kLimit);
    if (!(v < kLimit)) return static_cast<long long>(kLimit);
    return static_cast<long long>(v);
}

// The sign test of a product without forming it: the factors can be as wide as the screen
// coordinates' whole range.
bool OppositeSigns(long long a, long long b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

// Codes outside these two ranges give every vertex the value 0 in LoadValues.
bool InQuantityTable(int code) {
    using namespace QuantityCodes;
    return (code >= kStrainXX && code <= kEquivalentStrain) || (code >= kStressXX && code <= kMisesStress);
}

Point ToPoint(PixelPoint p) { return Point{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// a + (b - a) * f, each coordinate truncated.
Point Along(Point a, Point b, double f) {
    return Point{TruncCoordinate(a.x + (b.x - a.x) * f), TruncCoordinate(a.y + (b.y - a.y) * f)};
}

// The outline is drawn in the fill colour so that it matches the fill; the caller's pen and brush
// are selected back afterwards.
void FilledPolygon(Canvas& dc, const std::vector<Point>& points, ColorRef color) {
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, 0, color});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color));
    dc.Polygon(points);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

}  // namespace

// Prepare pairs points_[k] with the cell's vertex k, so the three points go in the cell's vertex
// order.
void PostCell::SetScreenPoints(int x0, int y0, int x1, int y1, int x2, int y2) {
    points_[0] = PixelPoint{x0, y0};
    points_[1] = PixelPoint{x1, y1};
    points_[2] = PixelPoint{x2, y2};
}

// Sorting must come before the slopes, because ComputeSlopes takes edge e from points_[e] to
// points_[e + 1] of the sorted order, the pairing that RowSpan and ColumnSpan use. Collinear
// points leave planeValid_ false, which stops both smooth fills.
void PostCell::Prepare() {
    LoadValues();
    SortByValue();
    planeValid_ = ComputePlane() != 0;
    ComputeSlopes();
}

void PostCell::LoadValues() {
    for (int k = 0; k < 3; ++k) {
        const Node* node = cell_ != nullptr ? cell_->vertices[k] : nullptr;
        values_[k] = node != nullptr && InQuantityTable(quantity_) ? QuantityValue(*node, quantity_) : 0.0;
    }
}

// Three compare-and-swap steps move each point with its value: (5, 1, 3) becomes (1, 5, 3), then
// (1, 3, 5). Equal values are never swapped.
void PostCell::SortByValue() {
    for (int i = 0; i < 2; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (values_[i] > values_[j]) {
                std::swap(values_[i], values_[j]);
                std::swap(points_[i], points_[j]);
            }
        }
    }
}

// Cramer's rule: d is twice the signed area, and it is 0 for collinear or repeated points, which
// return 0 and leave plane_ untouched. For example, (0,0), (1,0) and (0,1) with values 1, 2 and 3
// give d = 1 and the plane 1 + x + 2y.
int PostCell::ComputePlane() {
    const double x0 = points_[0].x, y0 = points_[0].y;
    const double x1 = points_[1].x, y1 = points_[1].y;
    const double x2 = points_[2].x, y2 = points_[2].y;
    const double v0 = values_[0], v1 = values_[1], v2 = values_[2];
    const double d = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (d == 0.0) return 0;
    plane_[0] = ((x1 * y2 - x2 * y1) * v0 + (x2 * y0 - x0 * y2) * v1 + (x0 * y1 - x1 * y0) * v2) / d;
    plane_[1] = (v1 * y2 - v2 * y1 + v2 * y0 - v0 * y2 + v0 * y1 - v1 * y0) / d;
    plane_[2] = (v2 * x1 - v1 * x2 + v0 * x2 - v2 * x0 + v1 * x0 - v0 * x1) / d;
    return 1;
}

void PostCell::ComputeSlopes() {
    for (int e = 0; e < 3; ++e) {
        // 1e10 stands for a vertical edge's slope or a horizontal edge's inverse slope. A rate is
        // only used on an edge whose ends lie on opposite sides of the line, and such an edge's
        // coordinates always differ, so 1e10 never enters a crossing.
        slopes_[e] = 1e10;
        inverseSlopes_[e] = 1e10;
    }
    for (int e = 0; e < 3; ++e) {
        const PixelPoint a = points_[e];
        const PixelPoint b = points_[(e + 1) % 3];
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        if (a.x != b.x) slopes_[e] = dy / dx;
        if (a.y != b.y) inverseSlopes_[e] = dx / dy;
    }
}

// Returns 0 when all three vertices lie beyond one side of the rectangle, 2 when all lie inside,
// and 1 otherwise, which includes triangles that still miss it; right and bottom are exclusive.
int PostCell::ClipTest(int left, int top, int right, int bottom) const {
    const PixelPoint* p = points_;
    if (p[0].x < left && p[1].x < left && p[2].x < left) return 0;
    if (p[0].x >= right && p[1].x >= right && p[2].x >= right) return 0;
    if (p[0].y < top && p[1].y < top && p[2].y < top) return 0;
    if (p[0].y >= bottom && p[1].y >= bottom && p[2].y >= bottom) return 0;
    for (int k = 0; k < 3; ++k) {
        if (p[k].x < left || p[k].x >= right || p[k].y < top || p[k].y >= bottom) return 1;
    }
    return 2;
}

// Where the line at distances `d` from the three vertices crosses the triangle's edges:
// `across` holds the vertices' other coordinates and `rates` the edges' change of it per unit
// of d. Crossings first (at most two), then vertices on the line; false when there is none.
static bool SpanAcross(const long long d[3], const long long across[3], const double rates[3], long long& low,
                       long long& high) {
    // A zero distance counts as neither sign, so a vertex on the line is no crossing; the vertex
    // pass collects it. The signs change an even number of times around the triangle, so at most
    // two strict crossings occur. A row along a horizontal edge takes that edge's two vertices,
    // and a row touching only an apex gives one point for both ends.
    long long found[2] = {0, 0};
    int count = 0;
    for (int e = 0; e < 3; ++e) {
        const int b = (e + 1) % 3;
        if (OppositeSigns(d[e], d[b]))
            found[count++] = TruncCrossing(static_cast<double>(across[e]) + static_cast<double>(d[e]) * rates[e]);
    }
    for (int k = 0; k < 3 && count < 2; ++k) {
        if (d[k] == 0) found[count++] = across[k];
    }
    if (count == 0) return false;
    if (count == 1) found[1] = found[0];
    low = std::min(found[0], found[1]);
    high = std::max(found[0], found[1]);
    return true;
}

bool PostCell::RowSpan(long long y, long long& x0, long long& x1) const {
    const PixelPoint* p = points_;
    const long long dy[3] = {y - p[0].y, y - p[1].y, y - p[2].y};
    const long long xs[3] = {p[0].x, p[1].x, p[2].x};
    return SpanAcross(dy, xs, inverseSlopes_, x0, x1);
}

bool PostCell::ColumnSpan(long long x, long long& y0, long long& y1) const {
    const PixelPoint* p = points_;
    const long long dx[3] = {x - p[0].x, x - p[1].x, x - p[2].x};
    const long long ys[3] = {p[0].y, p[1].y, p[2].y};
    return SpanAcross(dx, ys, slopes_, y0, y1);
}

double PostCell::PlaneValue(double x, double y) const { return plane_[0] + plane_[1] * x + plane_[2] * y; }

void PostCell::FillRowSpan(std::uint8_t* bits, int width, int height, long long y, long long xa,
                           long long xb) const {
    // The caller keeps the span inside the bitmap; a span that is not is left alone.
    if (y < 0 || y >= height || xa < 0 || xb >= width || xa > xb) return;
    double v = PlaneValue(static_cast<double>(xa), static_cast<double>(y));
    double step = 0.0;
    if (xb != xa) {
        step = (PlaneValue(static_cast<double>(xb), static_cast<double>(y)) - v) / static_cast<double>(xb - xa);
    }
    // Rows are stored bottom-up, so row y sits at height - y - 1. With width 10 and height 5,
    // pixel (2, 0) starts at byte 4·(2 + 4·10) = 168, and is written as blue, green, red, 0.
    std::uint8_t* pixel = bits + 4 * (static_cast<std::size_t>(xa) +
                                      static_cast<std::size_t>(height - y - 1) * static_cast<std::size_t>(width));
    for (long long x = xa; x <= xb; ++x) {
        std::uint8_t red = 0, green = 0, blue = 0;
        ruler_->GetColorComponents(v, red, green, blue);
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
        pixel[3] = 0;
        pixel += 4;
        v += step;
    }
}

int PostCell::FillIntoDib(std::uint8_t* bits, int width, int height, int left, int top, int right,
                          int bottom) const {
    // The ClipTest code is returned in every case, including when nothing is painted.
    const int code = ClipTest(left, top, right, bottom);
    // A triangle of no area on the screen has no plane of its own to paint.
    if (code == 0 || !planeValid_ || ruler_ == nullptr || bits == nullptr || width <= 0 || height <= 0) {
        return code;
    }
    const PixelPoint* p = points_;
    long long minX = std::min({p[0].x, p[1].x, p[2].x});
    long long maxX = std::max({p[0].x, p[1].x, p[2].x});
    long long minY = std::min({p[0].y, p[1].y, p[2].y});
    long long maxY = std::max({p[0].y, p[1].y, p[2].y});
    if (code == 1) {
        minX = std::max<long long>(minX, left);
        // right is exclusive, so the last column is right - 1; rows run up to but not including
        // maxY.
        maxX = std::min<long long>(maxX, static_cast<long long>(right) - 1);
        minY = std::max<long long>(minY, top);
        maxY = std::min<long long>(maxY, bottom);
    } else {
        // Wholly inside the rectangle: the spans are not cut to it, only to the bitmap below.
        minX = 0;
        maxX = width - 1;
    }
    // Whatever rectangle the caller gives, nothing is written outside the bitmap.
    minX = std::max<long long>(minX, 0);
    maxX = std::min<long long>(maxX, static_cast<long long>(width) - 1);
    minY = std::max<long long>(minY, 0);
    maxY = std::min<long long>(maxY, height);
    for (long long y = minY; y < maxY; ++y) {
        long long xa = 0, xb = 0;
        if (!RowSpan(y, xa, xb)) continue;
        xa = std::max(xa, minX);
        xb = std::min(xb, maxX);
        if (xa <= xb) FillRowSpan(bits, width, height, y, xa, xb);
    }
    return code;
}

void PostCell::Draw(Canvas& dc) const {
    if (showEdges_) DrawEdges(dc);
    if (showId_) DrawId(dc);
}

void PostCell::DrawEdges(Canvas& dc) const {
    const Pen oldPen = dc.SelectPen(Pen{static_cast<PenStyle>(edgeStyle_), edgeWidth_, edgeColor_});
    dc.SetBkMode(BkMode::Transparent);
    dc.MoveTo(ToPoint(points_[2]));
    dc.LineTo(ToPoint(points_[0]));
    dc.LineTo(ToPoint(points_[1]));
    dc.LineTo(ToPoint(points_[2]));
    dc.SelectPen(oldPen);
}

void PostCell::DrawId(Canvas& dc) const {
    if (cell_ == nullptr) return;
    const LogFont oldFont = dc.SelectFont(idFont_);
    const ColorRef oldColor = dc.SetTextColor(idColor_);
    const unsigned oldAlign = dc.SetTextAlign(kAlignCenter | kAlignTop);
    dc.SetBkMode(BkMode::Transparent);
    char text[16];
    std::snprintf(text, sizeof text, "%d", cell_->number + 1);
    // The sums use long long to avoid int overflow, and the centroid is truncated: (0,0), (10,0)
    // and (0,11) give (3, 3).
    const long long sx = static_cast<long long>(points_[0].x) + points_[1].x + points_[2].x;
    const long long sy = static_cast<long long>(points_[0].y) + points_[1].y + points_[2].y;
    dc.TextOut(Point{static_cast<double>(sx / 3), static_cast<double>(sy / 3)}, text);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void PostCell::DrawContourLines(Canvas& dc) {
    if (ruler_ == nullptr) return;
    const double v0 = values_[0], v1 = values_[1], v2 = values_[2];
    // With values_ sorted, v0 == v2 means a flat triangle, which no level crosses as a line.
    if (v0 == v2) return;
    const Point p0 = ToPoint(points_[0]), p1 = ToPoint(points_[1]), p2 = ToPoint(points_[2]);
    const std::vector<double>& levels = ruler_->Levels();
    // The count is capped by the vector's size, so a ruler reporting more levels than it holds is
    // never indexed past its end.
    const int count = std::min(ruler_->LevelCount(), static_cast<int>(levels.size()));
    for (int i = 0; i < count; ++i) {
        const double level = levels[static_cast<std::size_t>(i)];
        if (!(v0 <= level && level <= v2)) continue;
        Point first;
        // Each level within [v0, v2] crosses the long edge P2–P0 and one short edge: P0–P1 up to
        // v1, and P1–P2 above it. With values 0, 4 and 8 and level 6, the first point is halfway
        // along P1–P2 and the second is a quarter of the way from P2 to P0.
        if (level <= v1) {
            first = v1 == v0 ? p0 : Along(p0, p1, (level - v0) / (v1 - v0));
        } else {
            first = v2 == v1 ? p1 : Along(p1, p2, (level - v1) / (v2 - v1));
        }
        const Point second = Along(p2, p0, (level - v2) / (v0 - v2));
        // The colour set by SetContourLineStyle is replaced here by the ruler's colour for each
        // level.
        contourColor_ = ruler_->GetColor(level);
        const Pen oldPen = dc.SelectPen(Pen{static_cast<PenStyle>(contourStyle_), contourWidth_, contourColor_});
        dc.Line(first, second);
        dc.SetPixel(second, contourColor_);
        dc.SelectPen(oldPen);
    }
}

bool PostCell::HitTest(int x, int y) const {
    double d[3];
    return Weights(x, y, d);
}

// The numbers from Weights are divided by their sum, and sixteen fields are blended with them.
// Block, phase and material are copied from the cell, while number, loop and the node's other
// fields keep what they held. Returns 0 when the point is outside or a vertex is missing.
int PostCell::InterpolateNode(int x, int y, Node& node) const {
    double d[3];
    if (cell_ == nullptr || !Weights(x, y, d)) return 0;
    const Node* v[3] = {cell_->vertices[0], cell_->vertices[1], cell_->vertices[2]};
    if (v[0] == nullptr || v[1] == nullptr || v[2] == nullptr) return 0;
    const double s = d[0] + d[1] + d[2];
    const double w[3] = {d[0] / s, d[1] / s, d[2] / s};
    double Node::*const fields[] = {&Node::x,  &Node::y,  &Node::ux,  &Node::uy,  &Node::vx,  &Node::vy,
                                    &Node::ax, &Node::ay, &Node::fx,  &Node::fy,  &Node::exx, &Node::eyy,
                                    &Node::exy, &Node::sxx, &Node::syy, &Node::sxy};
    for (double Node::*f : fields) node.*f = w[0] * v[0]->*f + w[1] * v[1]->*f + w[2] * v[2]->*f;
    node.block = cell_->block;
    node.phase = cell_->phase;
    node.material = cell_->material;
    return 1;
}

bool PostCell::Weights(int x, int y, double d[3]) const {
    const double px = x, py = y;
    const double x0 = points_[0].x, y0 = points_[0].y;
    const double x1 = points_[1].x, y1 = points_[1].y;
    const double x2 = points_[2].x, y2 = points_[2].y;
    // The three values sum to D = (x1 − x0)(y2 − y0) − (x2 − x0)(y1 − y0), and a point passes only
    // when none of them is above 0. For (0,0), (0,1) and (1,0), D = -1, and the point (0.2, 0.2)
    // gives -0.6, -0.2 and -0.2.
    d[0] = (x1 - px) * (y2 - py) - (x2 - px) * (y1 - py);
    d[1] = (px - x0) * (y2 - y0) - (x2 - x0) * (py - y0);
    d[2] = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
    if (d[0] > 0.0 || d[1] > 0.0 || d[2] > 0.0) return false;
    // A triangle of no area has all three numbers 0 on its line: it holds no point, so that
    // no interpolation divides by zero.
    return d[0] + d[1] + d[2] != 0.0;
}

void PostCell::DrawAll(Canvas& dc, int left, int top, int right, int bottom) {
    Prepare();
    Draw(dc);
    DrawContours(dc, left, top, right, bottom);
}

void PostCell::DrawContours(Canvas& dc, int left, int top, int right, int bottom) {
    if (ruler_ == nullptr) return;
    const int style = ruler_->GetStyle();
    if (showContourLines_) DrawContourLines(dc);
    // Fills come after the lines and can cover them; a ruler style other than these two fills
    // nothing.
    if (!fillContourZones_) return;
    if (style == ColorRuler::kLeapedColor) {
        FillBands(dc);
    } else if (style == ColorRuler::kSmoothColor) {
        FillPixels(dc, left, top, right, bottom);
    }
}

void PostCell::FillBands(Canvas& dc) const {
    if (ruler_ == nullptr) return;
    const double v0 = values_[0], v1 = values_[1], v2 = values_[2];
    const Point p0 = ToPoint(points_[0]), p1 = ToPoint(points_[1]), p2 = ToPoint(points_[2]);
    const std::vector<double>& levels = ruler_->Levels();
    // n stops one short of the vector's size so that level(k + 1) stays inside it; with no levels,
    // n is -1 and no band loop runs.
    const int n = std::min(ruler_->LevelCount(), static_cast<int>(levels.size()) - 1);
    auto level = [&levels](int i) { return levels[static_cast<std::size_t>(i)]; };
    auto color = [this](double v) { return ruler_->GetColor(v); };

    if (v0 == v2) {
        FilledPolygon(dc, {p0, p1, p2}, color(v0));
        return;
    }
    for (int k = 0; k < n; ++k) {
        // When v0 and v2 fall in the same band [level(k), level(k + 1)), the whole triangle takes
        // one colour.
        if (level(k) <= v0 && v0 < level(k + 1) && level(k) <= v2 && v2 < level(k + 1)) {
            FilledPolygon(dc, {p0, p1, p2}, color(v0));
            return;
        }
    }
    // Q is where the long edge P0–P2 reaches v1. It splits the triangle into (P0, Q, P1), running
    // from v0 to v1, and (Q, P1, P2), running from v1 to v2; v0 != v2 here, so the division is
    // defined.
    const Point q = Along(p0, p2, (v1 - v0) / (v2 - v0));

    // The strips of one part, whose values run from `low` at the edge (a, b) to `high`: each
    // inner level cuts the edges from eFrom to eTo and from fFrom to fTo, and the strip
    // below it is drawn in the colour of the value it starts at.
    auto strips = [&](double low, double high, Point a, Point b, Point eFrom, Point eTo, Point fFrom,
                      Point fTo) {
        double u = low;
        for (int i = 1; i < n; ++i) {
            const double l = level(i);
            // A level outside [low, high] is skipped, while one equal to an end is kept and its
            // strip then reaches that edge.
            if ((l - low) * (l - high) > 0.0) continue;
            Point e = eTo, f = fTo;
            if (high != low) {
                const double t = (l - low) / (high - low);
                e = Along(eFrom, eTo, t);
                f = Along(fFrom, fTo, t);
            }
            FilledPolygon(dc, {a, b, e, f}, color(u));
            u = l;
            a = f;
            b = e;
        }
        // The remainder takes the colour of the last level passed. With inner levels 2 and 6 and
        // values 0, 4 and 8, the lower part gets colour(0) up to the level-2 cut and colour(2)
        // above it, and the upper part gets colour(4) up to the level-6 cut and colour(6) beyond.
        FilledPolygon(dc, {a, b, eTo, fTo}, color(u));
    };
    strips(v0, v1, p0, p0, p0, q, p0, p1);  // below Q: (P0, Q, P1)
    strips(v1, v2, p1, q, q, p2, p1, p2);   // above Q: (Q, P1, P2)
}

// Each pixel goes through the canvas with the ruler's colour for its plane value. Columns run from
// xa up to but not including xb, and a wholly inside triangle (code 2) has neither its rows nor
// its columns cut.
int PostCell::FillPixels(Canvas& dc, int left, int top, int right, int bottom) const {
    const int code = ClipTest(left, top, right, bottom);
    if (code == 0 || !planeValid_ || ruler_ == nullptr) return code;
    const PixelPoint* p = points_;
    long long minX = std::min({p[0].x, p[1].x, p[2].x});
    long long maxX = std::max({p[0].x, p[1].x, p[2].x});
    long long minY = std::min({p[0].y, p[1].y, p[2].y});
    long long maxY = std::max({p[0].y, p[1].y, p[2].y});
    if (code == 1) {
        minX = std::max<long long>(minX, left);
        maxX = std::min<long long>(maxX, right);
        minY = std::max<long long>(minY, top);
        maxY = std::min<long long>(maxY, bottom);
    }
    for (long long y = minY; y < maxY; ++y) {
        long long xa = 0, xb = 0;
        if (!RowSpan(y, xa, xb)) continue;
        if (code == 1) {
            xa = std::max(xa, minX);
            xb = std::min(xb, maxX);
        }
        for (long long x = xa; x < xb; ++x) {
            const double px = static_cast<double>(x), py = static_cast<double>(y);
            dc.SetPixel(Point{px, py}, ruler_->GetColor(PlaneValue(px, py)));
        }
    }
    return code;
}

void PostCell::SetEdgeStyle(int style, int width, ColorRef color) {
    edgeStyle_ = style;
    edgeWidth_ = width;
    edgeColor_ = color;
}
void PostCell::GetEdgeStyle(int& style, int& width, ColorRef& color) const {
    style = edgeStyle_;
    width = edgeWidth_;
    color = edgeColor_;
}
void PostCell::SetIdFont(const LogFont& font, ColorRef color) {
    idFont_ = font;
    idColor_ = color;
}
void PostCell::GetIdFont(LogFont& font, ColorRef& color) const {
    font = idFont_;
    color = idColor_;
}
void PostCell::SetContourLineStyle(int style, int width, ColorRef color) {
    contourStyle_ = style;
    contourWidth_ = width;
    contourColor_ = color;
}
void PostCell::GetContourLineStyle(int& style, int& width, ColorRef& color) const {
    style = contourStyle_;
    width = contourWidth_;
    color = contourColor_;
}
void PostCell::SetShowFlags(int showEdges, int showId) {
    showEdges_ = showEdges;
    showId_ = showId;
}
void PostCell::GetShowFlags(int& showEdges, int& showId) const {
    showEdges = showEdges_;
    showId = showId_;
}
void PostCell::SetContourFlags(int showContourLines, int fillContourZones) {
    showContourLines_ = showContourLines;
    fillContourZones_ = fillContourZones;
}
void PostCell::GetContourFlags(int& showContourLines, int& fillContourZones) const {
    showContourLines = showContourLines_;
    fillContourZones = fillContourZones_;
}

}  // namespace quarn::post
