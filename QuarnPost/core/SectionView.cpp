/*
 * Plots one quantity of a section line against distance along it, and handles the curve window's
 * menu commands. OnDraw reads the line through the shared link and has it compute the chosen
 * quantity's values. It then lays out the plot rectangle, fills in the automatic axis settings and
 * draws the frame, grid, ticks, curve, markers, labels and titles, in that order. line_ is set
 * only for the length of one OnDraw, and the Draw helpers read it. DrawScaled and RenderFrame
 * reuse OnDraw for a printer page and a bitmap, changing the scale factors and fonts only while
 * they draw. SectionCurveCommands turns menu ids into edits of the view's public settings, each
 * followed by an invalidation through the host.
 */
#include "QuarnPost/core/SectionView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/OriginCanvas.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/SoftwareCanvas.h"

namespace quarn::post {

namespace {

// Truncation toward zero of a pixel coordinate, held within +-2^30 as the canvases hold theirs.
int Trunc(double v) {
    // A NaN gives 0 and infinities clamp to the limit, so Trunc(-3.7) is -3 and Trunc(1e12) is
    // 1073741824.
    constexpr double kLimit = 1073741824.0;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

// The product is taken in double so a*b cannot overflow int, and the result rounds to nearest:
// MulDiv(10, 96, 72) is 13.33, which rounds to 13.
int MulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

Pen MakePen(int style, int width, ColorRef color) {
    Pen pen;
    // Styles 0 to 3 map straight onto PenStyle and any other value falls back to Solid; a negative
    // width becomes 0.
    pen.style = style >= 0 && style <= 3 ? static_cast<PenStyle>(style) : PenStyle::Solid;
    pen.width = std::max(width, 0);
    pen.color = color;
    return pen;
}

// Scientific notation with two decimals, right-aligned in ten characters, so 1234.5 becomes "
// 1.23e+03".
std::string Label(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%10.2e", value);
    return text;
}


// Pairs a menu command id with the quantity code that OnDraw passes to ComputeValues and
// QuantityTitle.
struct QuantityItem {
    int id;
    int code;
};

// Every code here has a title in QuantityTitle and none is 0, so QuantityOf can use 0 to mean "not
// a quantity item".
constexpr QuantityItem kQuantityItems[] = {
    {ID_CURVE_STRESS_XX, 32},           {ID_CURVE_STRESS_YY, 33},
    {ID_CURVE_STRESS_XY, 34},           {ID_CURVE_PRINCIPAL_STRESS_1, 35},
    {ID_CURVE_PRINCIPAL_STRESS_2, 36},  {ID_CURVE_MISES_STRESS, 37},
    {ID_CURVE_NORMAL_STRESS, 38},       {ID_CURVE_TANGENTIAL_STRESS, 39},
    {ID_CURVE_STRAIN_XX, 16},           {ID_CURVE_STRAIN_YY, 17},
    {ID_CURVE_STRAIN_XY, 18},           {ID_CURVE_PRINCIPAL_STRAIN_1, 19},
    {ID_CURVE_PRINCIPAL_STRAIN_2, 20},  {ID_CURVE_EQUIVALENT_STRAIN, 21},
    {ID_CURVE_NORMAL_STRAIN, 22},       {ID_CURVE_TANGENTIAL_STRAIN, 23},
    {ID_CURVE_DISPLACEMENT_X, 5},       {ID_CURVE_DISPLACEMENT_Y, 6},
    {ID_CURVE_NORMAL_DISPLACEMENT, 48}, {ID_CURVE_TANGENTIAL_DISPLACEMENT, 49},
    {ID_CURVE_VELOCITY_X, 7},           {ID_CURVE_VELOCITY_Y, 8},
    {ID_CURVE_NORMAL_VELOCITY, 50},     {ID_CURVE_TANGENTIAL_VELOCITY, 51},
    {ID_CURVE_ACCELERATION_X, 9},       {ID_CURVE_ACCELERATION_Y, 10},
    {ID_CURVE_NORMAL_ACCELERATION, 52}, {ID_CURVE_TANGENTIAL_ACCELERATION, 53},
    {ID_CURVE_MOMENT, 54},
};

// Gives the state Update reports for ids it knows; ids it does not know get a default-constructed
// ViewCommandState instead.
ViewCommandState Enabled(bool enabled, bool checked = false) { return ViewCommandState{true, enabled, checked}; }

}  // namespace

// When BitmapToDib gives nothing, an empty byte vector is still recorded, so each call adds
// exactly one clipboard entry.
void RecordingSectionViewHost::PutOnClipboard(const CDib& frame) {
    const auto block = BitmapToDib(frame);
    clipboard.push_back(block ? *block : std::vector<std::uint8_t>());
}

// ---- the view ----

SectionView::SectionView(std::shared_ptr<SectionLink> link, SectionViewHost& host)
    : link_(link ? std::move(link) : std::make_shared<SectionLink>()), host_(host) {}

// The link outlives the view through the shared_ptr, so the main view can still read curveOpen
// after this.
SectionView::~SectionView() { link_->curveOpen = false; }

void SectionView::OnInitialUpdate() {
    MarkFont = LogFont{};
    MarkFont.faceName = "Arial";
    // Point sizes become pixels at the screen's dpi: at 96 dpi, 10 pt gives -13 and 12 pt gives
    // -16, the same as the header's defaults.
    MarkFont.height = -MulDiv(10, host_.LogPixelsY(), 72);
    TitleFont = MarkFont;
    TitleFont.height = -MulDiv(12, host_.LogPixelsY(), 72);
}

void SectionView::OnEraseBkgnd(Canvas& dc, const Rect& clip) const {
    // The pen and the brush both use the background colour, so the rectangle's outline does not
    // show. The old selections are restored in reverse order.
    const Pen pen = dc.SelectPen(Pen{PenStyle::Solid, 1, BackgroundColor});
    const Brush brush = dc.SelectBrush(Brush::Solid(BackgroundColor));
    dc.Rectangle(clip);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

void SectionView::OnDraw(Canvas& dc) {
    // The line is read from the link again on each paint, so a replaced or removed line is seen at
    // once. It is cleared again on exit, so no pointer is held between paints.
    line_ = link_->line();
    // At least one sample is required, because UpdateAutoAxes reads Distances.front() and
    // DrawCurve starts at index 0.
    if (line_ == nullptr || QuantityCode <= 0 || line_->SampleCount < 1) {
        line_ = nullptr;
        return;
    }
    // The values for the chosen quantity must exist before the axes and drawing steps below read
    // the line.
    line_->ComputeValues(QuantityCode);
    ComputePlotRect();
    UpdateAutoAxes();

    const Rect& r = PlotRect;
    // The frame pen is 2 px wide on screen and grows with PenScale when printing.
    const Pen old = dc.SelectPen(Pen{PenStyle::Solid, Trunc(2 * PenScale), ForegroundColor});
    dc.MoveTo(Point{double(r.left), double(r.top)});
    dc.LineTo(Point{double(r.left), double(r.bottom)});
    dc.LineTo(Point{double(r.right), double(r.bottom)});
    dc.LineTo(Point{double(r.right), double(r.top)});
    dc.LineTo(Point{double(r.left), double(r.top)});
    dc.SelectPen(old);

    // The grid and ticks go first so the curve and markers are drawn over them; the text comes
    // last so it sits on top.
    DrawGrid(dc);
    DrawTicks(dc);
    DrawCurve(dc);
    DrawMarkers(dc);
    DrawTickLabels(dc);
    DrawTitles(dc);
    line_ = nullptr;
}

// Margins are 2/10 of the width on the left, 1/10 on the right, 1/10 of the height at the top and
// 2/10 at the bottom. For an 800x600 client, a=80 and b=60, giving (160, 60, 720, 480). Sides
// under 100 px use a 400x300 layout instead.
void SectionView::ComputePlotRect() {
    const Rect client = host_.ClientRect();
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    if (w < 100) w = 400;
    if (h < 100) h = 300;
    const int a = w / 10;
    const int b = h / 10;
    const int left = client.left + 2 * a;
    const int top = client.top + b;
    const int right = left + (w - 3 * a);
    const int bottom = top + (h - 3 * b);
    PlotRect = Rect{Trunc(left * GeometryScale), Trunc(top * GeometryScale), Trunc(right * GeometryScale),
                    Trunc(bottom * GeometryScale)};
}

void SectionView::UpdateAutoAxes() {
    // Automatic limits come from the first and last distances and from the line's value range;
    // with no line, the existing limits stay.
    if (line_ != nullptr) {
        const int n = line_->SampleCount;
        if (XAxisFlags & kAxisAutoMinimum) XMinimum = line_->Distances.front();
        if (XAxisFlags & kAxisAutoMaximum) XMaximum = line_->Distances[static_cast<std::size_t>(n - 1)];
        if (YAxisFlags & kAxisAutoMinimum) YMinimum = line_->Minimum;
        if (YAxisFlags & kAxisAutoMaximum) YMaximum = line_->Maximum;
    }
    if (XAxisFlags & kAxisAutoMajor) XMajorDivisions = 5;
    if (XAxisFlags & kAxisAutoMinor) XMinorDivisions = 10;
    if (XAxisFlags & kAxisAutoTitle) XTitle = kDistanceTitle;
    if (YAxisFlags & kAxisAutoMajor) YMajorDivisions = 5;
    if (YAxisFlags & kAxisAutoMinor) YMinorDivisions = 10;
    // For a code without a title, the current YTitle is kept.
    if (YAxisFlags & kAxisAutoTitle) SetQuantityTitle();

    // Equal limits would divide by zero in the mapping.
    const auto widen = [](double& minimum, double& maximum) {
        // Equal limits are widened by 5% of their size, or by 1 at zero: 4 and 4 become 3.8 and
        // 4.2, and 0 and 0 become -1 and 1.
        if (minimum != maximum) return;
        double d = std::fabs(maximum) / 20;
        if (d == 0) d = 1.0;
        minimum -= d;
        maximum += d;
    };
    widen(XMinimum, XMaximum);
    widen(YMinimum, YMaximum);
}

// A linear map from the axis ranges into PlotRect, with y flipped because pixel y grows downward.
// With PlotRect (160, 60, 720, 480), x 0..10 and y 0..100, the point (5, 50) maps to (440, 270).
// Values outside the limits land outside the rectangle; nothing is clipped here.
Point SectionView::Map(double distance, double value) const {
    const double w = PlotRect.right - PlotRect.left;
    const double h = PlotRect.bottom - PlotRect.top;
    const double sx = w / (XMaximum - XMinimum);
    const double sy = h / (YMaximum - YMinimum);
    return Point{std::trunc(PlotRect.left + sx * (distance - XMinimum)),
                 std::trunc(PlotRect.bottom - sy * (value - YMinimum))};
}

void SectionView::DrawGrid(Canvas& dc) const {
    const Rect& r = PlotRect;
    // A transparent background leaves the gaps in dotted or dashed grid pens unfilled.
    const BkMode mode = dc.SetBkMode(BkMode::Transparent);
    const Pen majorPen = MakePen(MajorGridStyle, Trunc(MajorGridWidth * PenScale), ForegroundColor);
    const Pen minorPen = MakePen(MinorGridStyle, Trunc(MinorGridWidth * PenScale), ForegroundColor);
    const Pen old = dc.SelectPen(majorPen);
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;

    // Major lines are drawn only at the inner divisions, 1 to n-1, because the frame already
    // covers both ends. Minor lines go inside every major interval, and only when major lines are
    // enabled too.
    if (XAxisFlags & kAxisMajorGrid) {
        const double step = w / XMajorDivisions;
        for (int q = 1; q < XMajorDivisions; ++q) {
            const double x = std::trunc(r.left + q * step);
            dc.Line(Point{x, double(r.bottom)}, Point{x, double(r.top)});
        }
        if (XAxisFlags & kAxisMinorGrid) {
            const double minorStep = step / XMinorDivisions;
            dc.SelectPen(minorPen);
            for (int q = 0; q < XMajorDivisions; ++q)
                for (int s = 1; s < XMinorDivisions; ++s) {
                    const double x = std::trunc(r.left + q * step + s * minorStep);
                    dc.Line(Point{x, double(r.bottom)}, Point{x, double(r.top)});
                }
        }
    }
    if (YAxisFlags & kAxisMajorGrid) {
        const double step = h / YMajorDivisions;
        // The major pen is selected again because the x minor grid may have left the minor pen in
        // place.
        dc.SelectPen(majorPen);
        for (int q = 1; q < YMajorDivisions; ++q) {
            const double y = std::trunc(r.bottom - q * step);
            dc.Line(Point{double(r.left), y}, Point{double(r.right), y});
        }
        if (YAxisFlags & kAxisMinorGrid) {
            const double minorStep = step / YMinorDivisions;
            dc.SelectPen(minorPen);
            for (int q = 0; q < YMajorDivisions; ++q)
                for (int s = 1; s < YMinorDivisions; ++s) {
                    const double y = std::trunc(r.bottom - q * step - s * minorStep);
                    dc.Line(Point{double(r.left), y}, Point{double(r.right), y});
                }
        }
    }
    dc.SelectPen(old);
    dc.SetBkMode(mode);
}

// Ticks point inward from the bottom and left edges: 10 px for major ticks and 5 px for minor
// ones, both scaled by GeometryScale.
void SectionView::DrawTicks(Canvas& dc) const {
    const Rect& r = PlotRect;
    const Pen old = dc.SelectPen(Pen{PenStyle::Solid, Trunc(PenScale), ForegroundColor});
    const double major = Trunc(10 * GeometryScale);
    const double minor = Trunc(5 * GeometryScale);
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;

    if (XAxisFlags & kAxisMajorTicks) {
        const double step = w / XMajorDivisions;
        for (int q = 1; q < XMajorDivisions; ++q) {
            const double x = std::trunc(r.left + q * step);
            dc.Line(Point{x, double(r.bottom)}, Point{x, r.bottom - major});
        }
        if (XAxisFlags & kAxisMinorTicks) {
            const double minorStep = step / XMinorDivisions;
            for (int q = 0; q < XMajorDivisions; ++q)
                for (int s = 1; s < XMinorDivisions; ++s) {
                    const double x = std::trunc(r.left + q * step + s * minorStep);
                    dc.Line(Point{x, double(r.bottom)}, Point{x, r.bottom - minor});
                }
        }
    }
    if (YAxisFlags & kAxisMajorTicks) {
        const double step = h / YMajorDivisions;
        for (int q = 1; q < YMajorDivisions; ++q) {
            const double y = std::trunc(r.bottom - q * step);
            dc.Line(Point{double(r.left), y}, Point{r.left + major, y});
        }
        if (YAxisFlags & kAxisMinorTicks) {
            const double minorStep = step / YMinorDivisions;
            for (int q = 0; q < YMajorDivisions; ++q)
                for (int s = 1; s < YMinorDivisions; ++s) {
                    const double y = std::trunc(r.bottom - q * step - s * minorStep);
                    dc.Line(Point{double(r.left), y}, Point{r.left + minor, y});
                }
        }
    }
    dc.SelectPen(old);
}

void SectionView::DrawCurve(Canvas& dc) const {
    // The null curve style draws no line, but markers can still be shown.
    if (line_ == nullptr || CurveStyle == kCurvePenNull) return;
    const int n = line_->SampleCount;
    const Pen old = dc.SelectPen(MakePen(CurveStyle, Trunc(CurveWidth * PenScale), CurveColor));
    dc.MoveTo(Map(line_->Distances[0], line_->Values[0]));
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        dc.LineTo(Map(line_->Distances[k], line_->Values[k]));
    }
    dc.SelectPen(old);
}

// MarkerCount is capped at the sample count and the cap is stored. The markers are spread evenly:
// with 100 samples and 8 markers, the step is 12.5 and the samples used are 0, 12, 25, 37, 50, 62,
// 75 and 87. Every index stays below n.
void SectionView::DrawMarkers(Canvas& dc) {
    if (line_ == nullptr || MarkerStyle == kMarkerNone || MarkerCount <= 0) return;
    const int n = line_->SampleCount;
    if (MarkerCount > n) MarkerCount = n;
    const double step = static_cast<double>(n) / MarkerCount;
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, Trunc(PenScale), MarkerColor});
    // With MarkerFill at 0, the inside is painted in the background colour, so the marker looks
    // hollow.
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(MarkerFill ? MarkerColor : BackgroundColor));
    // MarkerSize is the full width of the box: a size of 4 gives half = 2 and a 4 px box.
    const int half = Trunc(MarkerSize * 0.5 * GeometryScale);
    for (int i = 0; i < MarkerCount; ++i) {
        const auto k = static_cast<std::size_t>(Trunc(i * step));
        const Point p = Map(line_->Distances[k], line_->Values[k]);
        const int x = Trunc(p.x);
        const int y = Trunc(p.y);
        const Rect box{x - half, y - half, x + half, y + half};
        // Any marker style other than circle or square draws nothing.
        if (MarkerStyle == kMarkerCircle)
            dc.Ellipse(box);
        else if (MarkerStyle == kMarkerSquare)
            dc.Rectangle(box);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void SectionView::DrawTickLabels(Canvas& dc) const {
    const Rect& r = PlotRect;
    const LogFont oldFont = dc.SelectFont(MarkFont);
    const ColorRef oldColor = dc.SetTextColor(MarkColor);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(kAlignCenter | kAlignTop);
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;

    // Labels go at every major division, both ends included. X labels are centred 5 px below the
    // bottom edge. Y labels are right-aligned 5 px left of the frame and raised 8 px to sit about
    // level with their grid line.
    for (int q = 0; q <= XMajorDivisions; ++q) {
        const double value = XMinimum + q * (XMaximum - XMinimum) / XMajorDivisions;
        dc.TextOut(Point{std::trunc(r.left + q * w / XMajorDivisions), double(r.bottom + Trunc(5 * GeometryScale))},
                   Label(value));
    }
    dc.SetTextAlign(kAlignRight | kAlignTop);
    for (int q = 0; q <= YMajorDivisions; ++q) {
        const double value = YMinimum + q * (YMaximum - YMinimum) / YMajorDivisions;
        dc.TextOut(Point{double(r.left - Trunc(5 * GeometryScale)),
                         std::trunc(r.bottom - q * h / YMajorDivisions) - Trunc(8 * GeometryScale)},
                   Label(value));
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void SectionView::DrawTitles(Canvas& dc) const {
    const Rect& r = PlotRect;
    const ColorRef oldColor = dc.SetTextColor(TitleColor);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;

    const LogFont oldFont = dc.SelectFont(TitleFont);
    const unsigned oldAlign = dc.SetTextAlign(kAlignCenter | kAlignTop);
    dc.TextOut(Point{double(r.left + w / 2), double(r.bottom + r.top)}, XTitle);

    // The y title is drawn with a turned copy of the font, so TitleFont itself is never changed.
    LogFont turned = TitleFont;
    turned.escapement = 900;
    dc.SelectFont(turned);
    dc.SetTextAlign(kAlignCenter | kAlignBottom);
    dc.TextOut(Point{double(r.left / 4), double(r.top + h / 2)}, YTitle);

    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

// Gives null for codes without a title, which SetQuantityTitle uses to leave YTitle alone.
const char* SectionView::QuantityTitle(int code) {
    switch (code) {
        case 1: return "Displacement";
        case 2: return "Velocity";
        case 3: return "Acceleration";
        case 4: return "Force";
        case 5: return "Displacement_x";
        case 6: return "Displacement_y";
        case 7: return "Velocity_x";
        case 8: return "Velocity_y";
        case 9: return "Acceleration_x";
        case 10: return "Acceleration_y";
        case 16: return "Strain_xx";
        case 17: return "Strain_yy";
        case 18: return "Strain_xy";
        case 19: return "Principal Strain 1";
        case 20: return "Principal Strain 2";
        case 21: return "Equivalent Strain";
        case 22: return "Normal Strain";
        case 23: return "Tangential Strain";
        case 32: return "Stress_xx";
        case 33: return "Stress_yy";
        case 34: return "Stress_xy";
        case 35: return "Principal Stress 1";
        case 36: return "Principal Stress 2";
        case 37: return "Mises Stress";
        case 38: return "Normal Stress";
        case 39: return "Tangential Stress";
        case 48: return "Normal Displacement";
        case 49: return "Tangential Displacement";
        case 50: return "Normal Velocity";
        case 51: return "Tangential Velocity";
        case 52: return "Normal Acceleration";
        case 53: return "Tangential Acceleration";
        case 54: return "Moment";
        default: return nullptr;
    }
}

void SectionView::SetQuantityTitle() {
    if (const char* title = QuantityTitle(QuantityCode)) YTitle = title;
}

// When the page is not printable, the function returns before any setting changes. Otherwise
// PenScale is a quarter of the printer's pixels per point: at 600 dpi it is 2.083, so the 2 px
// frame becomes 4 px. Fonts, GeometryScale and PenScale are saved and put back afterwards, so the
// next screen paint is unchanged.
void SectionView::DrawScaled(Canvas& printer, const PrintDevice& device) {
    const Rect client = host_.ClientRect();
    const PrintGeometry g = ComputePrintGeometry(Rect{0, 0, client.right - client.left, client.bottom - client.top},
                                                 device);
    if (!g.printable) return;

    const LogFont titleFont = TitleFont;
    const LogFont markFont = MarkFont;
    PenScale = device.printerDpiY * 0.25 / 72;
    GeometryScale = g.factor;
    TitleFont.height = Trunc(TitleFont.height * GeometryScale);
    MarkFont.height = Trunc(MarkFont.height * GeometryScale);

    // Drawing goes through an OriginCanvas, which shifts OnDraw's client coordinates to the place
    // computed for them on the page.
    OriginCanvas page(printer, g.windowOrigin);
    OnDraw(page);

    TitleFont = titleFont;
    MarkFont = markFont;
    GeometryScale = 1.0;
    PenScale = 1.0;
}

// A 32-bit bitmap the size of the client area, erased and then drawn in the same order as a window
// paint. Null is returned for an empty client area or when the bitmap cannot be made.
std::unique_ptr<CDib> SectionView::RenderFrame() {
    const Rect client = host_.ClientRect();
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (w <= 0 || h <= 0) return nullptr;
    auto frame = std::make_unique<CDib>(w, h, 32);
    if (!frame->MakeSection()) return nullptr;
    SoftwareCanvas dc = frame->SelectInto();
    dc.SetTextRasterizer(host_.ScreenText());
    OnEraseBkgnd(dc, Rect{0, 0, w, h});
    OnDraw(dc);
    return frame;
}

// ---- the menu ----

SectionCurveCommands::SectionCurveCommands(SectionView& view, SectionViewHost& host) : view_(view), host_(host) {}

const std::vector<int>& SectionCurveCommands::Commands() {
    // The list is built once and sorted ascending. It includes the two "more" items, which Execute
    // returns false for and Update reports as disabled.
    static const std::vector<int> commands = [] {
        std::vector<int> ids = {ID_CURVE_SAVE,        ID_CURVE_COPY_IMAGE,       ID_CURVE_PRINT,
                                ID_CURVE_CLOSE,       ID_CURVE_FOREGROUND_COLOR, ID_CURVE_BACKGROUND_COLOR,
                                ID_CURVE_MARK_FONT,   ID_CURVE_TITLE_FONT,       ID_CURVE_AXIS,
                                ID_CURVE_CURVE,       ID_CURVE_GRID,             ID_CURVE_MORE_STRAIN,
                                ID_CURVE_MORE_STRESS};
        for (const QuantityItem& q : kQuantityItems) ids.push_back(q.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }();
    return commands;
}

// A linear search of the quantity table; any id not in it gives 0.
int SectionCurveCommands::QuantityOf(int id) {
    for (const QuantityItem& q : kQuantityItems)
        if (q.id == id) return q.code;
    return 0;
}

bool SectionCurveCommands::Execute(int id) {
    // Quantity items are checked first; each of the other commands is matched by the switch below.
    if (QuantityOf(id) != 0) {
        OnQuantity(id);
        return true;
    }
    switch (id) {
        case ID_CURVE_SAVE: OnSaveCurve(); return true;
        case ID_CURVE_COPY_IMAGE: OnCopyCurveImage(); return true;
        case ID_CURVE_PRINT:
            // Printing is only offered once a quantity is chosen; the command counts as handled
            // either way.
            if (view_.QuantityCode > 0) host_.Print();
            return true;
        case ID_CURVE_CLOSE: host_.Close(); return true;
        case ID_CURVE_FOREGROUND_COLOR: OnForegroundColor(); return true;
        case ID_CURVE_BACKGROUND_COLOR: OnBackgroundColor(); return true;
        case ID_CURVE_MARK_FONT: OnMarkFont(); return true;
        case ID_CURVE_TITLE_FONT: OnTitleFont(); return true;
        case ID_CURVE_AXIS: OnAxis(); return true;
        case ID_CURVE_CURVE: OnCurve(); return true;
        case ID_CURVE_GRID: OnGrid(); return true;
        default: return false;
    }
}

ViewCommandState SectionCurveCommands::Update(int id) const {
    // Each quantity item is always enabled and is checked when it is the one being shown.
    if (const int code = QuantityOf(id); code != 0) return Enabled(true, view_.QuantityCode == code);
    switch (id) {
        case ID_CURVE_SAVE:
        case ID_CURVE_COPY_IMAGE:
        case ID_CURVE_PRINT: return Enabled(view_.QuantityCode > 0);
        case ID_CURVE_CLOSE:
        case ID_CURVE_FOREGROUND_COLOR:
        case ID_CURVE_BACKGROUND_COLOR:
        case ID_CURVE_MARK_FONT:
        case ID_CURVE_TITLE_FONT:
        case ID_CURVE_AXIS:
        case ID_CURVE_CURVE:
        case ID_CURVE_GRID: return Enabled(true);
        case ID_CURVE_MORE_STRAIN:
        case ID_CURVE_MORE_STRESS: return Enabled(false);
        default: return ViewCommandState{};
    }
}

void SectionCurveCommands::OnQuantity(int id) {
    view_.QuantityCode = QuantityOf(id);
    // An immediate repaint, whose OnDraw computes the new quantity's values.
    host_.Invalidate(true);
}

bool SectionCurveCommands::OnSaveCurve() {
    // The save path is only asked for when a quantity is chosen, so there is something to save.
    if (view_.QuantityCode <= 0) return false;
    const SaveImageDialog dialog{std::string(), std::string(), "bmp", SectionView::kSaveFilter};
    // Bitmaps only: a name with another ending is given ".bmp".
    const std::optional<std::string> path = AskSaveFile(
        dialog,
        [&]() -> std::optional<SaveImageChoice> {
            const std::optional<std::string> chosen = host_.AskSavePath(dialog);
            if (!chosen) return std::nullopt;
            // Repaints where the closed dialog was before the replace question or the file write
            // follows.
            host_.UpdateWindow();
            return SaveImageChoice{*chosen};
        },
        [this](const std::string& question) { return host_.AskReplace(question, kSaveImageTitle); });
    if (!path) return false;
    const std::unique_ptr<CDib> frame = view_.RenderFrame();
    std::string reason;
    // A frame that could not be rendered (an empty client area) is reported like a failed write,
    // with whatever reason is left empty.
    if (frame && WriteFrameBitmapFile(*path, *frame, &reason)) return true;
    host_.ShowMessage(SaveFailureText(*path, reason), kSaveImageTitle);
    return false;
}

void SectionCurveCommands::OnCopyCurveImage() {
    if (view_.QuantityCode <= 0) return;
    // With an empty client area, nothing is put on the clipboard.
    if (const std::unique_ptr<CDib> frame = view_.RenderFrame()) host_.PutOnClipboard(*frame);
}

void SectionCurveCommands::OnForegroundColor() {
    ColorRef color = view_.ForegroundColor;
    if (!host_.ChooseColor(color)) return;
    view_.ForegroundColor = color;
    // Colour changes repaint at once. The font commands below only invalidate and leave the
    // painting to the next paint.
    host_.Invalidate(true);
}

void SectionCurveCommands::OnBackgroundColor() {
    ColorRef color = view_.BackgroundColor;
    if (!host_.ChooseColor(color)) return;
    view_.BackgroundColor = color;
    host_.Invalidate(true);
}

void SectionCurveCommands::OnMarkFont() {
    FontChoice choice{view_.MarkFont, view_.MarkColor};
    if (!host_.ChooseFont(choice)) return;
    view_.MarkFont = choice.font;
    view_.MarkColor = choice.color;
    host_.Invalidate(false);
}

void SectionCurveCommands::OnTitleFont() {
    FontChoice choice{view_.TitleFont, view_.TitleColor};
    if (!host_.ChooseFont(choice)) return;
    view_.TitleFont = choice.font;
    view_.TitleColor = choice.color;
    host_.Invalidate(false);
}

// Loads every axis setting into the dialog and copies them all back on OK; a cancel leaves the
// view as it was. Any automatic flag that stays set overrides the entered value on the next draw.
bool SectionCurveCommands::OnAxis() {
    SectionView& v = view_;
    CurveAxisDlg dlg;
    dlg.SetXAxisFlags(v.XAxisFlags);
    dlg.SetYAxisFlags(v.YAxisFlags);
    dlg.SetXAxis(v.XMinimum, v.XMaximum, v.XMajorDivisions, v.XMinorDivisions, v.XTitle);
    dlg.SetYAxis(v.YMinimum, v.YMaximum, v.YMajorDivisions, v.YMinorDivisions, v.YTitle);
    if (!host_.Run(dlg)) return false;
    v.XAxisFlags = dlg.GetXAxisFlags();
    v.YAxisFlags = dlg.GetYAxisFlags();
    dlg.GetXAxis(v.XMinimum, v.XMaximum, v.XMajorDivisions, v.XMinorDivisions, v.XTitle);
    dlg.GetYAxis(v.YMinimum, v.YMaximum, v.YMajorDivisions, v.YMinorDivisions, v.YTitle);
    host_.Invalidate(false);
    return true;
}

bool SectionCurveCommands::OnCurve() {
    SectionView& v = view_;
    const SectionLine* line = v.Link().line();
    // Without a line there is no sample count to limit the markers to.
    const int samples = line != nullptr ? line->SampleCount : 0;
    CurveSettingDlg dlg;
    dlg.SetLine(v.CurveStyle, v.CurveWidth, v.CurveColor);
    dlg.SetMarker(v.MarkerStyle, v.MarkerSize, v.MarkerColor, v.MarkerFill);
    dlg.SetMarkerCount(v.MarkerCount, samples);
    if (!host_.Run(dlg)) return false;
    dlg.GetLine(v.CurveStyle, v.CurveWidth, v.CurveColor);
    dlg.GetMarker(v.MarkerStyle, v.MarkerSize, v.MarkerColor, v.MarkerFill);
    // A negative count becomes 0. It is capped at the sample count only when a line exists, and
    // DrawMarkers caps it again against whatever line it draws.
    v.MarkerCount = std::max(dlg.GetMarkerCount(), 0);
    if (line != nullptr) v.MarkerCount = std::min(v.MarkerCount, samples);
    host_.Invalidate(true);
    return true;
}

// Copies the major and minor grid pen settings into the dialog and back on OK, then repaints at
// once; a cancel changes nothing.
bool SectionCurveCommands::OnGrid() {
    SectionView& v = view_;
    GridDlg dlg;
    dlg.SetMajorGrid(v.MajorGridStyle, v.MajorGridWidth);
    dlg.SetMinorGrid(v.MinorGridStyle, v.MinorGridWidth);
    if (!host_.Run(dlg)) return false;
    dlg.GetMajorGrid(v.MajorGridStyle, v.MajorGridWidth);
    dlg.GetMinorGrid(v.MinorGridStyle, v.MinorGridWidth);
    host_.Invalidate(true);
    return true;
}

}  // namespace quarn::post
