/*
 * Turns the document's nodes, cells, border segments and Gauss points into a picture through one
 * transform: Scale, Origin and ReferencePoint map model coordinates to pixels, with y flipped so
 * model y points up the screen. OnInitialUpdate and OnClientSized take a home rectangle from the
 * client area, fit the model's box into half of it and build or move the legends.
 * UpdateNodePositions caches every node's screen point, and all drawing reads those points through
 * ScreenPointOf, so it must run again after each change of transform, configuration or step.
 * OnDraw paints into an off-screen 32-bit DIB with PaintFrame and copies it to the window in one
 * step. Zoom and pan commands call HoldHome, and most of them pass the new transform through
 * SetTransform, which refuses any transform that would push a shown node past kScreenLimit.
 */
#include "QuarnPost/core/QuarnPostView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/GaussPoint.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/Segment.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"

namespace quarn::post {

namespace {

// The smallest scale kept: every screen coordinate (below 2^31 pixels) still maps back to a
// finite model point, which a scale near the smallest double would not give.
constexpr double kSmallestScale = 1e-290;

// Orders the corners, so a drag from bottom right to top left gives the same rectangle as one from
// top left to bottom right.
Rect Normalised(const Rect& r) {
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Widths and heights are taken in 64 bits: with left INT_MIN and right INT_MAX the width is 2^32 -
// 1, which no int holds.
long long Width(const Rect& r) { return static_cast<long long>(r.right) - r.left; }
long long Height(const Rect& r) { return static_cast<long long>(r.bottom) - r.top; }
// An inverted rectangle counts as empty, as does one of zero width or height.
bool IsEmpty(const Rect& r) { return Width(r) <= 0 || Height(r) <= 0; }

// The centre by integer halving, as a rectangle's centre point is taken.
long long CentreX(const Rect& r) { return (static_cast<long long>(r.left) + r.right) / 2; }
// The halving truncates toward zero: left 0 and right 5 give 2, and left -5 and right 0 give -2.
long long CentreY(const Rect& r) { return (static_cast<long long>(r.top) + r.bottom) / 2; }

// An integral value (or one beyond the limit) as a screen coordinate; not a number lands at
// the far edge, where the clip tests leave it out.
int ToScreen(double v) {
    constexpr double limit = CQuarnPostView::kScreenLimit;
    // Written as !(v <= limit) so that a NaN fails the test and lands at +kScreenLimit; 3e10 lands
    // there too.
    if (!(v <= limit)) return CQuarnPostView::kScreenLimit;
    if (v < -limit) return -CQuarnPostView::kScreenLimit;
    // The cast truncates toward zero; callers pass values they have already truncated.
    return static_cast<int>(v);
}

// An integral value as an int, or false when it is beyond an int's range (or not a number).
bool ToInt(double v, int& out) {
    // A NaN fails both comparisons and is refused; both int limits are exact as doubles.
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX))) return false;
    out = static_cast<int>(v);
    return true;
}

// Clamps a 64-bit result into int range: INT_MAX + 10 gives INT_MAX.
int SaturatedInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
    // A zero divisor gives -1. Example: MulDiv(10, 96, 72) is 960 / 72 = 13.33, which rounds to
    // 13; at 120 dpi 1200 / 72 = 16.67 rounds to 17.
    if (c == 0) return -1;
    return static_cast<int>(std::llround(static_cast<double>(static_cast<long long>(a) * b) / c));
}

// Code 0 means no quantity; a valid code indexes doc_.MinValue and doc_.MaxValue, so it stays
// below the table size.
bool ValidCode(int code) { return code > 0 && code < QuantityCodes::kTableSize; }

Point ToPoint(PixelPoint p) { return Point{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The sums are taken in 64 bits so that two large coordinates do not overflow before the halving.
PixelPoint Midpoint(PixelPoint a, PixelPoint b) {
    return PixelPoint{static_cast<int>((static_cast<long long>(a.x) + b.x) / 2),
                      static_cast<int>((static_cast<long long>(a.y) + b.y) / 2)};
}

// The legends' places in the home rectangle: the vector legend at its top right, the ruler
// along its right edge with a tenth of the height free above and below.
struct LegendPlaces {
    PixelPoint arrows;
    PixelPoint ruler;
    int rulerHeight;
};

// Example: r = {0, 0, 800, 600} gives w 800, h 600, e 120 and m 60, so the arrows go at (680, 20)
// and the ruler at (680, 60) with height 480. The ruler's y is m itself. A rectangle narrower than
// 120 puts the ruler at r.left.
LegendPlaces LegendPlacesIn(const Rect& r) {
    const int w = static_cast<int>(std::min<long long>(Width(r), INT_MAX));
    const int h = static_cast<int>(std::min<long long>(Height(r), INT_MAX));
    const int e = w <= 120 ? w : 120;
    const int m = static_cast<int>(0.1 * h);
    return {PixelPoint{SaturatedInt(static_cast<long long>(r.right) - 120), SaturatedInt(static_cast<long long>(r.top) + 20)},
            PixelPoint{SaturatedInt(static_cast<long long>(r.right) - e), m}, h - 2 * m};
}

}  // namespace

// The document and the host are held by reference, so both must outlive the view.
CQuarnPostView::CQuarnPostView(CQuarnPostDoc& doc, ViewHost& host) : doc_(doc), host_(host) {}

CQuarnPostView::~CQuarnPostView() { ReleaseStepState(); }

Rect CQuarnPostView::Client() const { return Normalised(host_.ClientRect()); }

void CQuarnPostView::OnInitialUpdate() {
    // The home rectangle is the client area as the main window first shows it; a call before
    // the window has a size takes nothing, and the first size the window gets does
    // (OnClientSized).
    initialUpdateSeen_ = true;
    // Set only when this call took the home rectangle and built the legends, so firstUpdateDone_
    // is never set without them.
    bool takenNow = false;
    if (!firstUpdateDone_) {
        const Rect client = Client();
        if (!IsEmpty(client)) {
            TakeHome(client);
            InitDrawingObjects();
            takenNow = true;
        }
    }

    // Runs on every call, so a newly opened document is fitted against the same home rectangle;
    // with no rectangle yet both factors stay 1.
    FitHome();

    RefinementStepCount = doc_.RefinementStepCount;
    IncrementStepCount = doc_.IncrementStepCount;
    // Example: 5 increments give CurrentStep 5 and AnimationSteps 2; no increments and 3
    // refinements give -3 and 1.
    if (IncrementStepCount > 0) {
        CurrentStep = IncrementStepCount;
        AnimationSteps = 2;
    } else {
        CurrentStep = -RefinementStepCount;
        AnimationSteps = 1;
    }

    // The picks point into the records the open replaced, so they go on every call.
    ReleaseStepState();
    // On a later open the legends already exist, so only their value ranges are refreshed from the
    // new document's extremes.
    if (firstUpdateDone_) {
        if (CurveWindowOpen) host_.InvalidateCurveView();
        // ReleaseStepState cleared this flag, and UpdateNodePositions does nothing without it.
        HasNodeScreenPoints = true;
        UpdateNodePositions();
        if (ValidCode(ContourQuantity))
            Ruler.SetValueRange(doc_.MinValue[static_cast<std::size_t>(ContourQuantity)],
                                doc_.MaxValue[static_cast<std::size_t>(ContourQuantity)]);
        if (ValidCode(VectorKind)) Arrows.SetReferenceValue(doc_.MaxValue[static_cast<std::size_t>(VectorKind)]);
    } else {
        HasNodeScreenPoints = true;
        UpdateNodePositions();
        // When the window had no size yet, firstUpdateDone_ stays false and OnClientSized
        // completes the setup later.
        if (takenNow) firstUpdateDone_ = true;
    }
}

// The home origin is the client's bottom-left pixel; bottom is exclusive, so client {0, 0, 800,
// 600} gives (0, 599). OnRestoreAll returns the model origin there.
void CQuarnPostView::TakeHome(const Rect& client) {
    firstClient_ = client;
    HomeOrigin = PixelPoint{client.left, SaturatedInt(static_cast<long long>(client.bottom) - 1)};
}

// Example: an 800 x 600 home and a box of x 0..10 and y 0..5 give sx 40 and sy 60, so Scale is 40.
// The centre (5, 2.5) then gives ox = 400 - 200 = 200 and oy = 300 + 100 = 400, and Transform maps
// (5, 2.5) to (400, 300), the home centre.
void CQuarnPostView::FitHome() {
    // Fit: the box fills at most half of the home rectangle. A direction without extent (or
    // without a rectangle yet) keeps the factor 1.
    double sx = 1.0, sy = 1.0;
    const double w = static_cast<double>(Width(firstClient_));
    const double h = static_cast<double>(Height(firstClient_));
    if (doc_.XMax != doc_.XMin && w > 0) {
        const double f = 0.5 * w / (doc_.XMax - doc_.XMin);
        if (std::isfinite(f) && f > 0) sx = f;
    }
    if (doc_.YMax != doc_.YMin && h > 0) {
        const double f = 0.5 * h / (doc_.YMax - doc_.YMin);
        if (std::isfinite(f) && f > 0) sy = f;
    }
    Scale = sx < sy ? sx : sy;
    const double cx = 0.5 * (doc_.XMax + doc_.XMin), cy = 0.5 * (doc_.YMax + doc_.YMin);
    const double ox = static_cast<double>(CentreX(firstClient_)) - std::trunc(cx * Scale);
    // The y part is negated because screen y grows downward.
    const double oy = static_cast<double>(CentreY(firstClient_)) - std::trunc(-cy * Scale);
    constexpr double limit = kScreenLimit;
    // A NaN offset fails these tests and takes the branch below.
    if (std::fabs(ox) <= limit && std::fabs(oy) <= limit) {
        ReferencePoint = Point{0.0, 0.0};
        Origin = PixelPoint{static_cast<int>(ox), static_cast<int>(oy)};
    } else {
        // The model origin's screen point lies beyond what a screen point holds (a model far
        // from its origin): the box centre takes its part, so that every finite model draws.
        ReferencePoint = Point{cx, cy};
        Origin = PixelPoint{ToScreen(static_cast<double>(CentreX(firstClient_))),
                            ToScreen(static_cast<double>(CentreY(firstClient_)))};
    }
}

// Returns false before the initial update, while the home is held, for an empty client, or for an
// unchanged size once set up; it returns true only when it took a new home.
bool CQuarnPostView::OnClientSized() {
    const Rect client = Client();
    if (!initialUpdateSeen_ || homeHeld_ || IsEmpty(client) || (firstUpdateDone_ && client == firstClient_))
        return false;
    TakeHome(client);
    // Once the legends exist they are only moved, so their ranges and styles are kept; otherwise
    // they are built here.
    if (firstUpdateDone_) {
        PlaceDrawingObjects();
    } else {
        InitDrawingObjects();
        firstUpdateDone_ = true;
    }
    FitHome();
    UpdateNodePositions();
    return true;
}

// Keeps the ruler's width and changes only its place and height.
void CQuarnPostView::PlaceDrawingObjects() {
    const LegendPlaces places = LegendPlacesIn(firstClient_);
    Arrows.SetLocation(places.arrows);
    Ruler.SetLocation(places.ruler);
    Ruler.SetSize(Size{Ruler.GetSize().cx, places.rulerHeight});
}

// The font is 10 points high: MulDiv gives 13 pixels at 96 dpi, stored as -13.
void CQuarnPostView::InitDrawingObjects() {
    const LegendPlaces places = LegendPlacesIn(firstClient_);
    int dpi = host_.LogPixelsY();
    // A host that reports no resolution is treated as 96 dpi.
    if (dpi <= 0) dpi = 96;

    DefaultFont = LogFont{};
    DefaultFont.weight = 0;
    DefaultFont.faceName = "Arial";
    DefaultFont.height = -MulDiv(10, dpi, 72);

    Arrows.SetScale(1, places.arrows.x, places.arrows.y, 100, 5, 1.0, DefaultFont, TextColor);
    Arrows.SetArrowStyle(-10, LineStyle, LineWidth, ForegroundColor);
    if (ValidCode(VectorKind)) Arrows.SetReferenceValue(doc_.MaxValue[static_cast<std::size_t>(VectorKind)]);

    Ruler.SetDisplay(places.ruler.x, places.ruler.y, 20, places.rulerHeight, 0, DefaultFont, TextColor);
    if (ValidCode(ContourQuantity))
        Ruler.SetValueRange(doc_.MinValue[static_cast<std::size_t>(ContourQuantity)],
                            doc_.MaxValue[static_cast<std::size_t>(ContourQuantity)]);

    // The painters keep pointers to Ruler and Arrows, which are members of this view and so live
    // as long as it does.
    CellPainter.SetRuler(&Ruler);
    CellPainter.SetContourLineStyle(LineStyle, LineWidth, ForegroundColor);
    CellPainter.SetEdgeStyle(LineStyle, LineWidth, ForegroundColor);
    CellPainter.SetIdFont(DefaultFont, TextColor);

    NodePainter.SetArrowScale(&Arrows);
    NodePainter.SetIdFont(2, 2, DefaultFont, TextColor);
    NodePainter.SetSymbol(PostNode::kCircle, 2, 1, LineWidth, ForegroundColor, BackgroundColor);
}

// Drops everything that points into the document's records, and frees the cached points' memory as
// well as emptying them.
void CQuarnPostView::ReleaseStepState() {
    TemporaryPick.reset();
    PickedNode = nullptr;
    HoverCell = nullptr;
    NodeScreenPoints.clear();
    NodeScreenPoints.shrink_to_fit();
    HasNodeScreenPoints = false;
    Section.reset();
}

// Each offset is truncated before it is added, then clamped. Example: origin (200, 400), reference
// (0, 0), scale 40 and model point (2.5, 1) give (300, 360).
PixelPoint CQuarnPostView::Transform(double x, double y, double scale, PixelPoint origin, Point reference) {
    return PixelPoint{ToScreen(origin.x + std::trunc((x - reference.x) * scale)),
                      ToScreen(origin.y - std::trunc((y - reference.y) * scale))};
}

// Configuration 1 shows the deformed shape: the position plus DeformationFactor times the
// displacement. The result is false when either coordinate is not finite.
bool CQuarnPostView::ShownPosition(const Node& node, double& x, double& y) const {
    if (Configuration == 1) {
        x = node.x + DeformationFactor * node.ux;
        y = node.y + DeformationFactor * node.uy;
    } else {
        x = node.x;
        y = node.y;
    }
    return std::isfinite(x) && std::isfinite(y);
}

// Slot i holds the point of doc_.Nodes[i], while ScreenPointOf looks a node up by its number.
void CQuarnPostView::UpdateNodePositions() {
    if (!HasNodeScreenPoints) return;
    // Sized for the step shown now, which need not be the one loaded at the open.
    NodeScreenPoints.resize(doc_.Nodes.size());
    // For any other configuration the vector is resized but not filled.
    if (Configuration != 0 && Configuration != 1) return;
    for (std::size_t i = 0; i < doc_.Nodes.size(); ++i) {
        const Node& n = doc_.Nodes[i];
        NodeScreenPoints[i] = Configuration == 0
                                  ? Transform(n.x, n.y, Scale, Origin, ReferencePoint)
                                  : Transform(n.x + DeformationFactor * n.ux, n.y + DeformationFactor * n.uy, Scale,
                                              Origin, ReferencePoint);
    }
}

PixelPoint CQuarnPostView::ModelToScreen(double x, double y) const {
    return Transform(x, y, Scale, Origin, ReferencePoint);
}

// The inverse of Transform apart from its truncation: with origin (200, 400) and scale 40, pixel
// (300, 360) gives (2.5, 1).
void CQuarnPostView::ScreenToModel(int px, int py, double& x, double& y) const {
    x = ReferencePoint.x + (static_cast<double>(px) - Origin.x) / Scale;
    y = ReferencePoint.y - (static_cast<double>(py) - Origin.y) / Scale;
}

// Fails for a null node and for a number that is negative or past the cached points, so callers
// skip cells and segments that touch such a node.
bool CQuarnPostView::ScreenPointOf(const Node* node, PixelPoint& p) const {
    if (node == nullptr || node->number < 0 || static_cast<std::size_t>(node->number) >= NodeScreenPoints.size())
        return false;
    p = NodeScreenPoints[static_cast<std::size_t>(node->number)];
    return true;
}

// All three vertices must have screen points, or the painter is left aimed at the previous cell
// and the caller skips this one.
bool CQuarnPostView::AimCellPainter(const Cell& cell) {
    PixelPoint p[3];
    for (int v = 0; v < 3; ++v)
        if (!ScreenPointOf(cell.vertices[v], p[v])) return false;
    CellPainter.SetCell(&cell);
    CellPainter.SetScreenPoints(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    return true;
}

// The whole picture is built off screen and copied in one step; if the frame cannot be made, the
// window is left as it was.
void CQuarnPostView::OnDraw(Canvas& window) {
    const Rect client = Client();
    if (IsEmpty(client)) return;
    window.SetBkColor(BackgroundColor);
    const std::unique_ptr<CDib> frame = RenderFrame();
    if (!frame) return;
    frame->DrawTo(window, 0, 0, static_cast<int>(Width(client)), static_cast<int>(Height(client)));
    // The copy has wiped a section line drawn over the window.
    SectionLineShown = 0;
}

// The size is checked against int range before the casts; the caller owns the returned frame.
std::unique_ptr<CDib> CQuarnPostView::RenderFrame() {
    const Rect client = Client();
    if (IsEmpty(client) || Width(client) > INT_MAX || Height(client) > INT_MAX) return nullptr;
    auto frame = std::make_unique<CDib>(static_cast<int>(Width(client)), static_cast<int>(Height(client)), 32);
    if (!frame->MakeSection()) return nullptr;
    SoftwareCanvas memory = frame->SelectInto();
    memory.SetTextRasterizer(host_.ScreenText());
    PaintFrame(memory, frame->Pixels(), client);
    return frame;
}

// Later layers paint over earlier ones: background, contour fill, zones, cell edges, border,
// nodes, then the ruler, the vector legend and the logo on top.
void CQuarnPostView::PaintFrame(Canvas& dc, std::uint8_t* bits, const Rect& client) {
    OnEraseBkgnd(dc, client);
    // The fill writes into the frame's pixels directly, so it needs them. With the line-only ruler
    // style it is skipped, and DrawCells draws contour lines instead.
    if (bits != nullptr && ContourQuantity != 0 && Ruler.GetStyle() != ColorRuler::kLineOnly)
        DrawContourFill(bits, client);
    DrawZones(dc, client);
    DrawCells(dc, client);
    if (ShowBorder) DrawBorder(dc);
    DrawNodes(dc, client);
    if (ShowRuler) Ruler.Draw(dc, client.right);
    if (ShowVectorScale) Arrows.DrawLegend(dc);
    if (ShowLogo) DrawLogo(dc);
}

// Pen and brush both take the background colour, so the whole box is covered, outline included;
// both are restored afterwards.
bool CQuarnPostView::OnEraseBkgnd(Canvas& dc, const Rect& box) {
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(BackgroundColor));
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, 1, BackgroundColor});
    dc.Rectangle(box);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    return true;
}

void CQuarnPostView::DrawContourFill(std::uint8_t* bits, const Rect& client) {
    CellPainter.SetQuantity(ContourQuantity);
    const int w = static_cast<int>(Width(client));
    const int h = static_cast<int>(Height(client));
    for (const Cell& cell : doc_.Cells) {
        if (!AimCellPainter(cell)) continue;
        CellPainter.Prepare();
        CellPainter.FillIntoDib(bits, w, h, client.left, client.top, client.right, client.bottom);
    }
}

// Requires three Gauss points per cell, both by the counts and by the stored vectors, so that
// index 3 * i + k stays inside GaussPoints.
bool CQuarnPostView::ZonesAvailable() const {
    return doc_.CellCount > 0 && static_cast<long long>(doc_.GaussPointCount) == 3LL * doc_.CellCount &&
           doc_.GaussPoints.size() == 3 * doc_.Cells.size();
}

// Each cell is split at its edge midpoints into three corner triangles, one at vertex k for Gauss
// point k, plus a centre triangle.
void CQuarnPostView::DrawZones(Canvas& dc, const Rect& client) {
    if ((ZoneFlags & (kZoneElastic | kZonePlastic | kZoneFailure)) == 0 || !ZonesAvailable()) return;
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, 0, BackgroundColor});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(BackgroundColor));
    const auto fill = [&dc](const PixelPoint (&corners)[3], ColorRef color) {
        dc.SelectBrush(Brush::Solid(color));
        dc.SelectPen(Pen{PenStyle::Solid, 0, color});
        dc.Polygon({ToPoint(corners[0]), ToPoint(corners[1]), ToPoint(corners[2])});
    };
    for (std::size_t i = 0; i < doc_.Cells.size(); ++i) {
        const Cell& cell = doc_.Cells[i];
        PixelPoint p[3];
        if (!ScreenPointOf(cell.vertices[0], p[0]) || !ScreenPointOf(cell.vertices[1], p[1]) ||
            !ScreenPointOf(cell.vertices[2], p[2]))
            continue;
        // A cell wholly beside the picture paints nothing.
        const int minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
        const int minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
        if (maxX < client.left || minX >= client.right || maxY < client.top || minY >= client.bottom) continue;

        const PixelPoint m01 = Midpoint(p[0], p[1]), m12 = Midpoint(p[1], p[2]), m20 = Midpoint(p[2], p[0]);
        const PixelPoint corners[3][3] = {{p[0], m01, m20}, {p[1], m12, m01}, {p[2], m20, m12}};
        int elastic = 0, plastic = 0, failed = 0;
        for (int k = 0; k < 3; ++k) {
            const GaussPoint& g = doc_.GaussPoints[3 * i + static_cast<std::size_t>(k)];
            // The tests run in order: zero plastic strain counts as elastic before the state is
            // looked at, and state 2 wins over positive strain. A point that matches no enabled
            // test stays unpainted.
            if (g.plasticStrain == 0.0 && (ZoneFlags & kZoneElastic)) {
                fill(corners[k], kElasticColor);
                ++elastic;
            } else if (g.state == 2 && (ZoneFlags & kZoneFailure)) {
                fill(corners[k], kFailureColor);
                ++failed;
            } else if (g.plasticStrain > 0 && (ZoneFlags & kZonePlastic)) {
                fill(corners[k], kPlasticColor);
                ++plastic;
            }
        }
        const PixelPoint centre[3] = {m01, m12, m20};
        // The centre takes the colour shared by at least two corners. One elastic, one plastic and
        // one failed corner give the background colour.
        fill(centre, elastic >= 2   ? kElasticColor
                     : plastic >= 2 ? kPlasticColor
                     : failed >= 2  ? kFailureColor
                                    : BackgroundColor);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Cells for which ClipTest returns 0 are skipped; contour lines are drawn only with the line-only
// ruler style.
void CQuarnPostView::DrawCells(Canvas& dc, const Rect& client) {
    CellPainter.SetQuantity(ContourQuantity);
    const bool lines = ContourQuantity != 0 && Ruler.GetStyle() == ColorRuler::kLineOnly;
    if (!ShowCells && !lines) return;
    for (const Cell& cell : doc_.Cells) {
        if (!AimCellPainter(cell)) continue;
        CellPainter.Prepare();
        if (CellPainter.ClipTest(client.left, client.top, client.right, client.bottom) == 0) continue;
        if (ShowCells) CellPainter.Draw(dc);
        if (lines) CellPainter.DrawContourLines(dc);
    }
}

// LineStyle is clamped to 0..3 before it becomes a PenStyle.
void CQuarnPostView::DrawBorder(Canvas& dc) {
    const Pen oldPen =
        dc.SelectPen(Pen{static_cast<PenStyle>(std::clamp(LineStyle, 0, 3)), LineWidth, ForegroundColor});
    for (const Segment& s : doc_.Segments) {
        PixelPoint a, b;
        if (!ScreenPointOf(s.start, a) || !ScreenPointOf(s.end, b)) continue;
        dc.MoveTo(ToPoint(a));
        dc.LineTo(ToPoint(b));
    }
    dc.SelectPen(oldPen);
}

// Loops to the smaller of the two counts, because the cached points can be fewer than the nodes
// (after ReleaseStepState they are empty). Vectors are drawn even when the nodes are hidden.
void CQuarnPostView::DrawNodes(Canvas& dc, const Rect& client) {
    NodePainter.SetVectorKind(VectorKind);
    if (!ShowNodes && VectorKind == 0) return;
    const std::size_t n = std::min(doc_.Nodes.size(), NodeScreenPoints.size());
    for (std::size_t i = 0; i < n; ++i) {
        NodePainter.SetNode(&doc_.Nodes[i]);
        NodePainter.SetScreenPoint(NodeScreenPoints[i].x, NodeScreenPoints[i].y);
        if (!NodePainter.IsInside(client.left, client.top, client.right, client.bottom)) continue;
        if (ShowNodes) NodePainter.Draw(dc);
        if (VectorKind != 0) NodePainter.DrawVector(dc);
    }
}

// Puts back the font, text colour, background mode and alignment it changed.
void CQuarnPostView::DrawLogo(Canvas& dc) const {
    const LogFont oldFont = dc.SelectFont(DefaultFont);
    const ColorRef oldColor = dc.SetTextColor(TextColor);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(kAlignLeft | kAlignTop);
    dc.TextOut(ToPoint(LogoLocation), kLogoText);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

// Repeats Transform's arithmetic in doubles without the clamp, so a transform passes only when no
// shown node would reach kScreenLimit.
bool CQuarnPostView::NodesBounded(double scale, double originX, double originY) const {
    constexpr double limit = kScreenLimit;
    for (const Node& n : doc_.Nodes) {
        double x = 0, y = 0;
        // A node without a finite place is not drawn where the scale could matter.
        if (!ShownPosition(n, x, y)) continue;
        const double px = originX + std::trunc((x - ReferencePoint.x) * scale);
        const double py = originY - std::trunc((y - ReferencePoint.y) * scale);
        if (!(std::fabs(px) <= limit && std::fabs(py) <= limit)) return false;
    }
    return true;
}

// A refused transform leaves Scale and Origin unchanged; the zoom commands ignore the result, so a
// refused zoom does nothing.
bool CQuarnPostView::SetTransform(double scale, double originX, double originY) {
    PixelPoint origin;
    if (!(std::isfinite(scale) && scale >= kSmallestScale) || !ToInt(originX, origin.x) || !ToInt(originY, origin.y) ||
        !NodesBounded(scale, origin.x, origin.y))
        return false;
    Scale = scale;
    Origin = origin;
    return true;
}

// Doubles the scale about Origin, so ReferencePoint keeps its screen place.
void CQuarnPostView::OnZoomIn() {
    HoldHome();
    SetTransform(2 * Scale, Origin.x, Origin.y);
    UpdateNodePositions();
    host_.RepaintNow();
}

void CQuarnPostView::OnZoomOut() {
    HoldHome();
    // Halves the scale without going through SetTransform, and stops once halving would fall below
    // kSmallestScale.
    if (0.5 * Scale >= kSmallestScale) Scale = 0.5 * Scale;
    UpdateNodePositions();
    host_.RepaintNow();
}

void CQuarnPostView::OnZoomAt(std::optional<double> factor) {
    // The factor is absolute pixels per model unit; one that is not a number is refused.
    if (factor) HoldHome();
    // A non-positive factor becomes 1. An empty factor neither holds the home nor changes the
    // transform; it only recomputes and repaints.
    if (factor && std::isfinite(*factor)) SetTransform(*factor > 0 ? *factor : 1.0, Origin.x, Origin.y);
    UpdateNodePositions();
    host_.RepaintNow();
}

// Returns to scale 1 with the model origin at HomeOrigin, not to the fitted view FitHome made.
void CQuarnPostView::OnRestoreAll() {
    MouseMode = kRestoreMouseMode;
    HoldHome();
    Scale = 1.0;
    ReferencePoint = Point{0.0, 0.0};
    Origin = HomeOrigin;
    UpdateNodePositions();
    host_.RepaintNow();
}

// Example: an 800 x 600 client and a 100 x 50 drag give zx 8 and zy 12, so z is 8, and the new
// origin Cc - z * (Cr - Origin) puts the drag's centre at the client's centre. A zero-width or
// zero-height drag uses kZoomRegionCap. Unlike the zoom commands, nothing is repainted here.
void CQuarnPostView::ZoomRegion(const Rect& dragged) {
    HoldHome();
    const Rect r = Normalised(dragged);
    const Rect c = Client();
    const double zx = Width(r) != 0 ? static_cast<double>(Width(c)) / static_cast<double>(Width(r)) : kZoomRegionCap;
    const double zy =
        Height(r) != 0 ? static_cast<double>(Height(c)) / static_cast<double>(Height(r)) : kZoomRegionCap;
    double z = zx < zy ? zx : zy;
    if (z > kZoomRegionCap) z = kZoomRegionCap;
    const double dx = static_cast<double>(CentreX(r) - Origin.x);
    const double dy = static_cast<double>(CentreY(r) - Origin.y);
    SetTransform(z * Scale, std::trunc(static_cast<double>(CentreX(c)) - z * dx),
                 std::trunc(static_cast<double>(CentreY(c)) - z * dy));
    UpdateNodePositions();
}

// Moves the origin by the drag vector, saturating at int range. This move is not checked by
// NodesBounded, and nothing is repainted here.
void CQuarnPostView::Translate(PixelPoint press, PixelPoint release) {
    HoldHome();
    Origin.x = SaturatedInt(static_cast<long long>(Origin.x) + release.x - press.x);
    Origin.y = SaturatedInt(static_cast<long long>(Origin.y) + release.y - press.y);
    UpdateNodePositions();
}

}  // namespace quarn::post
