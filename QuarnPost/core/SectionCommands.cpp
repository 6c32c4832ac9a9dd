/*
 * Runs the result view's section line commands: the points dialog, a host that records every call
 * and answers from a script, and SectionCommands, which fills, draws, removes and exports the
 * view's SectionLine. A drag release goes through CreateSectionLine, which trims the pixel walk to
 * the mesh, converts it to model points and hands them to SampleSectionLine. SampleSectionLine
 * interpolates cells into the line's samples and then calls ComputeGeometry. DrawSectionLine
 * XOR-draws on the presented copy, so a second call erases, and view_.Section and
 * view_.SectionLineShown must agree. For that reason every replacement or removal of the line goes
 * through DropSection first. Execute consults Update, so a disabled command does nothing.
 */
#include "QuarnPost/core/SectionCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/core/XorMarks.h"

namespace quarn::post {

namespace {

// An anchor outside the client area, set when Create Section mode starts and before any press.
constexpr PixelPoint kNoAnchor{-100, -100};
// Hatch ticks stand this many pixels apart and reach this far from the line.
constexpr double kTickSpacing = 10.0;
constexpr double kTickLength = 5.0;

// As ID_SHOW_SECTION_LINE shows, the second field is the enabled flag and the third is the check
// mark.
ViewCommandState Enabled(bool enabled) { return ViewCommandState{true, enabled, false}; }

Point At(double x, double y) { return Point{x, y}; }

// The parameter range [t0, t1] of a + t (b - a), t in [0, 1], inside the box; false when the
// segment misses it.
bool ClipSegment(double ax, double ay, double bx, double by, double left, double top, double right,
                 double bottom, double& t0, double& t1) {
    // Liang–Barsky clipping: p is the direction component toward each edge (left, right, top,
    // bottom) and q is a's distance inside it. For a=(-10,5), b=(10,5) and a box 0..20, the left
    // edge gives r=-10/-20=0.5, so t0=0.5. The right edge gives r=1.5, so t1 stays 1. dy=0 with
    // q>=0 skips top and bottom, and the result is [0.5, 1].
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: wholly outside when a lies beyond it, otherwise the edge cannot
        // cut the range.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    // Equal values mean the segment only touches the box at one point, which still counts.
    return t0 <= t1;
}

}  // namespace

// ---- the dialog ----

const std::vector<SettingsControl>& SectionDlg::Controls() const {
    using K = ControlKind;
    // Built once and shared by every dialog; each group heading comes before the x and y edits of
    // its point.
    static const std::vector<SettingsControl> controls = {
        {kStaticControl, K::Group, "Start point:", {}, INT_MIN, INT_MAX, 2},
        {kStartXEdit, K::RealEdit, "x:", {}},
        {kStartYEdit, K::RealEdit, "y:", {}},
        {kStaticControl, K::Group, "End point:", {}, INT_MIN, INT_MAX, 2},
        {kEndXEdit, K::RealEdit, "x:", {}},
        {kEndYEdit, K::RealEdit, "y:", {}},
        {kShowLineCheck, K::Check, "&Show section line", {}},
    };
    return controls;
}

std::optional<SettingsRefusal> SectionDlg::Validate() const {
    const struct {
        double value;
        int control;
    } edits[] = {{startX, kStartXEdit}, {startY, kStartYEdit}, {endX, kEndXEdit}, {endY, kEndYEdit}};
    // Checked in the order start x, start y, end x, end y; the first non-finite value names its
    // own edit in the refusal.
    for (const auto& e : edits)
        if (!std::isfinite(e.value)) return SettingsRefusal{"Please enter a number.", e.control};
    return std::nullopt;
}

void SectionDlg::SetPoints(double sx, double sy, double ex, double ey) {
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;
}

void SectionDlg::GetPoints(double& sx, double& sy, double& ex, double& ey) const {
    sx = startX;
    sy = startY;
    ex = endX;
    ey = endY;
}

// ---- the recording host ----

bool RecordingSectionHost::AskYesNo(const std::string& caption, const std::string& text) {
    // Kept before answering, so unscripted questions are recorded too.
    questions.push_back({caption, text, MessageIcon::kExclamation});
    if (yesNoAnswers.empty()) return false;
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return yes;
}

std::optional<std::string> RecordingSectionHost::AskExportPath(const SaveImageDialog& dialog) {
    exportDialogs.push_back(dialog);
    // declined_, set by the last AskReplace, is passed along with the scripted paths.
    return ScriptedSaveAnswer(chosenPath, againPaths, declined_);
}

bool RecordingSectionHost::AskReplace(const std::string& text, const std::string& caption) {
    replaceQuestions.push_back({caption, text});
    // Remembered for the next AskExportPath call.
    declined_ = !replaceYes;
    return replaceYes;
}

bool RecordingSectionHost::Run(SectionDlg& dlg) {
    DialogAnswer shown{};
    // The opening points are recorded before any answer is taken, so a cancelled dialog is still
    // seen.
    dlg.GetPoints(shown.sx, shown.sy, shown.ex, shown.ey);
    dialogsShown.push_back(shown);
    if (dialogAnswers.empty()) return false;
    const std::optional<DialogAnswer> answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (!answer) return false;
    // The answer overwrites the dialog's points before validation, so a refused answer stays in
    // the dialog.
    dlg.SetPoints(answer->sx, answer->sy, answer->ex, answer->ey);
    if (const auto refusal = dlg.Validate()) {
        refusals.push_back(*refusal);
        return false;
    }
    return true;
}


// ---- the commands ----

SectionCommands::SectionCommands(CQuarnPostView& view, ViewHost& host, SectionHost& sectionHost, MouseModes& mouse)
    : view_(view), doc_(view.GetDocument()), host_(host), sectionHost_(sectionHost), mouse_(mouse) {
    // The callback captures this; the destructor clears it, so the mouse modes never call into a
    // destroyed object.
    mouse_.SetSectionRelease([this](PixelPoint anchor, PixelPoint release) { OnSectionRelease(anchor, release); });
}

SectionCommands::~SectionCommands() { mouse_.SetSectionRelease(nullptr); }

const std::vector<int>& SectionCommands::Commands() {
    static const std::vector<int> ids = {ID_SECTION_PROPERTIES, ID_EXPORT_SECTION_DATA, ID_CREATE_SECTION,
                                         ID_REMOVE_SECTION,     ID_SHOW_SECTION_LINE,   ID_SHOW_CURVES};
    return ids;
}

bool SectionCommands::Execute(int id) {
    // A command Update disables, such as Create Section with no result loaded, returns false and
    // changes nothing.
    if (!Update(id).enabled) return false;
    switch (id) {
        case ID_SECTION_PROPERTIES: OnSectionProperties(); return true;
        case ID_EXPORT_SECTION_DATA: ExportSectionData(); return true;
        case ID_CREATE_SECTION: OnCreateSection(); return true;
        case ID_REMOVE_SECTION: OnRemoveSection(); return true;
        case ID_SHOW_SECTION_LINE: OnShowSectionLine(); return true;
        case ID_SHOW_CURVES: OnShowCurves(); return true;
        default: return false;
    }
}

ViewCommandState SectionCommands::Update(int id) const {
    const bool line = view_.Section != nullptr;
    switch (id) {
        case ID_CREATE_SECTION: return Enabled(doc_.ResultLoaded != 0);
        case ID_SECTION_PROPERTIES:
        case ID_REMOVE_SECTION:
        case ID_EXPORT_SECTION_DATA: return Enabled(line);
        // Enabled only with a line, checked while its drawing is shown.
        case ID_SHOW_SECTION_LINE: return ViewCommandState{true, line, view_.SectionLineShown != 0};
        // Open whenever the menus are: the command itself says when there is no line.
        case ID_SHOW_CURVES: return Enabled(true);
        default: return ViewCommandState{};
    }
}

// ---- sampling ----

int SectionCommands::InterpolateAtPoint(double x, double y, Node& record) const {
    // Linear scan in document order.
    const std::vector<Cell>& cells = doc_.Cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const Node* v[3] = {cell.vertices[0], cell.vertices[1], cell.vertices[2]};
        // A cell without all three vertices cannot hold a point.
        if (v[0] == nullptr || v[1] == nullptr || v[2] == nullptr) continue;
        // A cheap reject when the point lies strictly beyond all three vertices on one side; a
        // point on a box edge still reaches Interpolate.
        if ((x < v[0]->x && x < v[1]->x && x < v[2]->x) || (x > v[0]->x && x > v[1]->x && x > v[2]->x) ||
            (y < v[0]->y && y < v[1]->y && y < v[2]->y) || (y > v[0]->y && y > v[1]->y && y > v[2]->y))
            continue;
        // The first cell that accepts wins, so a point on an edge two cells share goes to the
        // lower index.
        if (cell.Interpolate(x, y, record)) return static_cast<int>(i);
    }
    return -1;
}

// The whole record is assigned, so every sample also carries the scratch's number -1.
void SectionCommands::CopySampleValues(Node& slot, const Node& record) { slot = record; }

bool SectionCommands::SampleSectionLine(double sx, double sy, double ex, double ey) {
    SectionLine* line = view_.Section.get();
    if (line == nullptr) return false;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ex) || !std::isfinite(ey)) return false;
    if (sx == ex && sy == ey) return false;
    // A fresh line's SampleCount is kCapacity, giving 1000 positions. For start (0,0) and end
    // (9.99,0), stepX is 9.99/999 = 0.01.
    const int positions = std::clamp(line->SampleCount, 2, SectionLine::kCapacity);
    const double stepX = (ex - sx) / (positions - 1);
    const double stepY = (ey - sy) / (positions - 1);
    // Points so close that the step underflows would give every sample one place.
    if (stepX == 0.0 && stepY == 0.0) return false;

    // One scratch record is reused; each successful interpolation overwrites it.
    Node scratch;
    scratch.number = -1;
    double px = sx, py = sy;
    int k = 0;
    for (int r = 0; r < positions; ++r) {
        // Positions over no cell are skipped and covered ones are packed to the front. Across a
        // hole the samples stay consecutive in the array, while their coordinates keep the gap.
        if (InterpolateAtPoint(px, py, scratch) >= 0) {
            CopySampleValues(line->Samples[static_cast<std::size_t>(k)], scratch);
            ++k;
        }
        // By repeated addition, as the positions have always been placed.
        px += stepX;
        py += stepY;
    }
    // On failure SampleCount stays as it was, but slots 0..k-1 have already been overwritten.
    if (k < 2) return false;
    const Node& first = line->Samples[0];
    const Node& last = line->Samples[static_cast<std::size_t>(k - 1)];
    if (first.x == last.x && first.y == last.y) return false;
    line->SampleCount = k;
    // The nominal step, even where samples straddle a gap; ComputeValues uses it as the strip
    // width.
    line->SampleStep = std::hypot(stepX, stepY);
    line->ComputeGeometry();
    return true;
}

bool SectionCommands::CreateSectionLine(PixelPoint p0, PixelPoint p1) {
    if (p0 == p1) return false;
    const long long ddx = static_cast<long long>(p1.x) - p0.x;
    const long long ddy = static_cast<long long>(p1.y) - p0.y;
    // One pixel per step along the longer axis, and n > 0 because the points differ. For p0=(0,0)
    // and p1=(4,2): n=4, dx=1, dy=0.5, and truncation gives (0,0), (1,0), (2,1), (3,1), (4,2).
    const long long n = std::max(std::llabs(ddx), std::llabs(ddy));
    const double dx = static_cast<double>(ddx) / static_cast<double>(n);
    const double dy = static_cast<double>(ddy) / static_cast<double>(n);
    const auto pixel = [&](long long r) {
        return PixelPoint{static_cast<int>(std::trunc(p0.x + static_cast<double>(r) * dx)),
                          static_cast<int>(std::trunc(p0.y + static_cast<double>(r) * dy))};
    };

    std::optional<PixelPoint> a;
    // The forward scan stops before p1, which the backward scan covers.
    for (long long r = 0; r < n && !a; ++r) {
        const PixelPoint p = pixel(r);
        if (mouse_.FindCellAtPixel(p.x, p.y) >= 0) a = p;
    }
    if (!a) return false;
    std::optional<PixelPoint> b;
    for (long long r = n; r >= 1 && !b; --r) {
        const PixelPoint p = pixel(r);
        // Reaching a before finding another covered pixel means only a lies over the mesh.
        if (p == *a) return false;  // the line touches the mesh in one pixel
        if (mouse_.FindCellAtPixel(p.x, p.y) >= 0) b = p;
    }
    if (!b) return false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    // The ends are whole pixels, so a converted end can still fall a fraction outside a cell;
    // SampleSectionLine then skips that position.
    view_.ScreenToModel(a->x, a->y, ax, ay);
    view_.ScreenToModel(b->x, b->y, bx, by);
    return SampleSectionLine(ax, ay, bx, by);
}

// ---- drawing ----

void SectionCommands::DrawSectionLine() {
    const SectionLine* line = view_.Section.get();
    // With no line or no copy nothing is drawn and MarksChanged is not called.
    if (line == nullptr) return;
    const std::optional<PixelSurface> copy = sectionHost_.PresentedCopy();
    if (!copy) return;
    const Node& first = line->Samples[0];
    // The index is held inside the vector even for an out-of-range count.
    const Node& last = line->Samples[static_cast<std::size_t>(std::clamp(line->SampleCount, 1, SectionLine::kCapacity) - 1)];
    const PixelPoint s = view_.ModelToScreen(first.x, first.y);
    const PixelPoint e = view_.ModelToScreen(last.x, last.y);
    const double sx = s.x, sy = s.y, ex = e.x, ey = e.y;
    XorLine(*copy, At(sx, sy), At(ex, ey));

    const double tx = line->TangentX, ty = line->TangentY;
    const double nx = line->NormalX, ny = line->NormalY;
    // Computed once and truncated, so every tick is the same. For a horizontal line (t=(1,0),
    // n=(0,1)) the offset is (-5, +5) pixels from the base point. The y terms flip sign because
    // screen y grows downward.
    const double offsetX = std::trunc(-kTickLength * (nx + tx));
    const double offsetY = std::trunc(kTickLength * (ny + ty));
    const auto tick = [&](double along) {
        // along is a pixel distance from the start along the tangent, with y flipped for the
        // screen.
        const double bx = sx + std::trunc(along * tx);
        const double by = sy - std::trunc(along * ty);
        XorLine(*copy, At(bx + offsetX, by + offsetY), At(bx, by));
    };

    const double length = std::hypot(ex - sx, ey - sy);
    // The spacing is stretched so ticks fall on both ends. A 95-pixel line gives 9 intervals of
    // about 10.56 pixels and 10 ticks.
    const double intervals = std::trunc(length / kTickSpacing);
    if (intervals < 1.0) {
        // A line this short has no spacing to divide: its start gets the one tick.
        tick(0.0);
    } else {
        const double spacing = length / intervals;
        // Only the ticks near the copy: a line of a deeply zoomed view may run for millions
        // of pixels beyond it.
        const double margin = 2.0 * kTickLength + 2.0;
        double t0 = 0.0, t1 = 0.0;
        if (ClipSegment(sx, sy, ex, ey, -margin, -margin, copy->width + margin, copy->height + margin, t0, t1)) {
            // t maps to a tick index, padded by two on each side and held to 0..intervals. With
            // length 1000, spacing 10, t0=0.25 and t1=0.5, ticks 23 to 52 are drawn. A clip miss
            // draws the line without ticks.
            const double firstTick = std::max(0.0, std::floor(t0 * length / spacing) - 2.0);
            const double lastTick = std::min(intervals, std::ceil(t1 * length / spacing) + 2.0);
            for (double i = firstTick; i <= lastTick; i += 1.0) tick(i * spacing);
        }
    }
    sectionHost_.MarksChanged();
}

// ---- the commands ----

void SectionCommands::InvalidateCurve() {
    // Only an open curve window needs repainting.
    if (view_.CurveWindowOpen) host_.InvalidateCurveView();
}

void SectionCommands::DropSection() {
    // The drawing is erased while the line still exists, since the XOR needs its coordinates; only
    // then are the flag and line cleared.
    if (view_.Section && view_.SectionLineShown) DrawSectionLine();
    view_.SectionLineShown = 0;
    view_.Section.reset();
}

void SectionCommands::OnSectionProperties() {
    if (!view_.Section) return;
    SectionDlg dlg;
    const SectionLine& line = *view_.Section;
    // The dialog opens with the current ends.
    const Node& last = line.Samples[static_cast<std::size_t>(std::clamp(line.SampleCount, 1, SectionLine::kCapacity) - 1)];
    dlg.SetPoints(line.Samples[0].x, line.Samples[0].y, last.x, last.y);
    // Set but not read afterwards.
    dlg.showLine = true;
    sectionHost_.ReleaseMouse();
    // Cancel leaves the old line and its drawing untouched.
    if (!sectionHost_.Run(dlg)) return;

    double sx = 0, sy = 0, ex = 0, ey = 0;
    dlg.GetPoints(sx, sy, ex, ey);
    DropSection();
    // A fresh line, whose SampleCount of kCapacity gives the full number of positions.
    view_.Section = std::make_unique<SectionLine>();
    if (!SampleSectionLine(sx, sy, ex, ey)) {
        // A failed fill leaves no line at all, because the old one is already gone.
        view_.Section.reset();
        InvalidateCurve();
        sectionHost_.ShowMessage(kSectionPropertiesCaption, kSectionPropertiesFailure, MessageIcon::kExclamation);
        return;
    }
    DrawSectionLine();
    view_.SectionLineShown = 1;
    InvalidateCurve();
}

void SectionCommands::OnCreateSection() {
    // No leaves the line, its drawing and the mouse mode as they were.
    if (view_.Section) {
        sectionHost_.ReleaseMouse();
        if (!sectionHost_.AskYesNo(kCreateSectionCaption, kCreateSectionQuestion)) return;
        DropSection();
        InvalidateCurve();
    }
    view_.AnchorPoint = kNoAnchor;
    // The line itself is made on release, through OnSectionRelease.
    view_.MouseMode = MouseModeValue::kCreateSection;
}

void SectionCommands::OnSectionRelease(PixelPoint anchor, PixelPoint release) {
    view_.DragPoint = release;
    const bool had = view_.Section != nullptr;
    // A line made while the mode was on (Section Properties) goes with its drawing: the new
    // one never inherits a drawing it did not make.
    DropSection();
    // A click without movement only drops the old line.
    if (!(anchor == release)) {
        view_.Section = std::make_unique<SectionLine>();
        if (!CreateSectionLine(anchor, release)) view_.Section.reset();
    }
    // The curve window changes when a line appears or one was removed.
    if (view_.Section || had) InvalidateCurve();
    if (view_.Section) {
        DrawSectionLine();
        view_.SectionLineShown = 1;
    }
}

void SectionCommands::OnRemoveSection() {
    if (view_.Section) {
        DropSection();
        InvalidateCurve();
    }
    // The mode is set whether or not a line existed.
    view_.MouseMode = MouseModeValue::kRemoveSection;
}

void SectionCommands::OnShowSectionLine() {
    DrawSectionLine();
    // The XOR call both shows and hides, so the flag flips with it; Execute runs this only while a
    // line exists.
    view_.SectionLineShown = view_.SectionLineShown ? 0 : 1;
}

void SectionCommands::OpenSectionCurveWindow() {
    if (!view_.Section) {
        sectionHost_.ReleaseMouse();
        sectionHost_.ShowMessage(kSectionCurveCaption, kNoSectionLine, MessageIcon::kExclamation);
        // With a window already open, the message is followed by restoring that window.
        if (!view_.CurveWindowOpen) return;
    }
    if (view_.CurveWindowOpen) {
        sectionHost_.RestoreCurveWindow();
        return;
    }
    // The flag is set only when the window was actually made.
    if (sectionHost_.OpenCurveWindow()) view_.CurveWindowOpen = 1;
}

std::string SectionCommands::SectionDataText(const SectionLine& line) {
    std::string text;
    // Held to 0..kCapacity, so a count of 0 writes an empty file.
    const int n = std::clamp(line.SampleCount, 0, SectionLine::kCapacity);
    // Each field is at least 13 characters wide, so 15 fields plus the newline need 196 per line.
    text.reserve(static_cast<std::size_t>(n) * 196);
    for (int i = 0; i < n; ++i) {
        const Node& s = line.Samples[static_cast<std::size_t>(i)];
        const double values[15] = {s.x,  s.y,  line.Distances[static_cast<std::size_t>(i)],
                                   s.ux, s.uy, s.vx, s.vy, s.ax, s.ay, s.exx, s.eyy, s.exy, s.sxx, s.syy, s.sxy};
        char field[32];
        for (double v : values) {
            // Right-aligned in 13 characters: 1.5 gives "   1.5000e+00".
            std::snprintf(field, sizeof field, "%13.4e", v);
            text += field;
        }
        text += '\n';
    }
    return text;
}

bool SectionCommands::ExportSectionData() {
    if (!view_.Section) {
        sectionHost_.ReleaseMouse();
        sectionHost_.ShowMessage(kExportSectionCaption, kNoSectionCreated, MessageIcon::kExclamation);
        return false;
    }
    sectionHost_.ReleaseMouse();
    // An empty name: the dialog would show the pattern as a name of its own.
    const SaveImageDialog dialog{doc_.FileFolder, std::string(), "dat", kExportSectionFilter};
    // AskSaveFile gets the path through the two callbacks, the second asking before an existing
    // file is replaced.
    const std::optional<std::string> path = AskSaveFile(
        dialog,
        [&]() -> std::optional<SaveImageChoice> {
            const std::optional<std::string> chosen = sectionHost_.AskExportPath(dialog);
            if (!chosen) return std::nullopt;
            return SaveImageChoice{*chosen};
        },
        [this](const std::string& question) { return sectionHost_.AskReplace(question, kExportSectionCaption); });
    if (!path) return false;
    // The text is built only once a path has been chosen.
    const std::string text = SectionDataText(*view_.Section);
    std::string reason;
    if (WriteFileCompletely(*path, std::vector<std::uint8_t>(text.begin(), text.end()), &reason)) return true;
    // The message carries the path and the writer's reason.
    sectionHost_.ShowMessage(kExportSectionCaption, SaveFailureText(*path, reason), MessageIcon::kExclamation);
    return false;
}

}  // namespace quarn::post
