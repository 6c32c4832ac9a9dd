/*
 * Hosts the result view as a wx window. A core view object holds the display state and renders
 * frames off screen. Helper objects built in the constructor run the display commands, mouse
 * modes, step animation, section line, settings dialogs and image export, and call back into this
 * window through its host interfaces. Painting shows the last presented frame and renders a new
 * one only when Refresh has marked it stale or the size changed; marks are drawn onto that
 * presented copy and shown without a new render. Each command id is offered to the step, section,
 * mouse and display helpers in turn, then to the dialogs and export.
 */
#include "QuarnPost/ui/ResultViewWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/SettingsDialogs.h"
#include "QuarnPost/ui/Choosers.h"
#include "QuarnPost/ui/DcCanvas.h"
#include "QuarnPost/ui/ImageTransfer.h"
#include "QuarnPost/ui/PostMenus.h"
#include "QuarnPost/ui/SectionCurveWindow.h"
#include "QuarnPost/ui/SettingsDialogWindow.h"
#include "QuarnPost/ui/StepDialogWindow.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

namespace quarn::post {

namespace {

// The settings dialogs and the picture's way out, beside the commands the core runs alone.
constexpr int kSettingsCommands[] = {ID_COLOR_RULER_SETTINGS, ID_VECTOR_SCALE_SETTINGS, ID_NODE_VIEW_PROPERTIES,
                                     ID_CELL_VIEW_PROPERTIES, ID_CONTOUR_VIEW_PROPERTIES, ID_VECTOR_VIEW_SETTINGS};
constexpr int kExportCommands[] = {ID_EDIT_COPY,  ID_SAVE_IMAGE_AS,      ID_SAVE_IMAGE,
                                   ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};
// The dialogs of the view that wait while an automatic animation plays.
constexpr int kQueryCommands[] = {ID_FIND_NODE, ID_FIND_CELL, ID_ZOOM_AT};

// Works on a C array and a vector alike through std::begin and std::end.
template <class Ids>
bool Contains(const Ids& ids, int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The position is in client pixels, as wx gives it for mouse events on this window.
PixelPoint At(const wxMouseEvent& event) { return PixelPoint{event.GetX(), event.GetY()}; }

}  // namespace

// The capture, the message boxes, the dialogs, the presented copy, the animation's frames and
// the curve window, for the mouse modes, the steps and the section line.
class ResultViewWindow::PointerHost final : public MouseHost, public StepHost, public SectionHost {
public:
    explicit PointerHost(ResultViewWindow& window) : window_(window) {}

    // MouseHost and StepHost
    void CaptureMouse() override { window_.TakeCapture(); }
    void ReleaseMouse() override { window_.DropCapture(); }
    bool HasCapture() const override { return window_.wxWindow::HasCapture(); }
    // Every prompt drops the capture first, because a modal box shown while this window holds the
    // pointer would get no clicks.
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        window_.DropCapture();
        quarn::gui::MessageBox(&window_, text, caption,
                               wxOK | (icon == MessageIcon::kExclamation ? wxICON_EXCLAMATION : wxICON_INFORMATION));
    }
    // Gives the helpers the pixels of the frame now shown, so they can draw and erase marks;
    // before the first presentation there is nothing to give.
    std::optional<PixelSurface> PresentedCopy() override {
        if (!window_.presented_) return std::nullopt;
        return window_.presented_->Surface();
    }
    // The marks were drawn into the presented copy, so it is shown as it is, without a new render
    // that would wipe them.
    void MarksChanged() override { window_.ShowPresented(); }
    void ShowContextMenu(PixelPoint screen) override {
        std::unique_ptr<wxMenu> menu(BuildPopupMenu(IDR_VIEW_CONTEXT_MENU));
        // The menu is freed on return. The screen point is turned back into client coordinates for
        // the popup.
        if (menu) quarn::gui::PopupCommandMenu(&window_, menu.get(), window_.ScreenToClient(wxPoint(screen.x, screen.y)));
    }
    // Each click of a click-driven animation advances one step and logs it for the harness.
    void NextAnimationFrame() override {
        window_.steps_->OnAnimationClick();
        window_.LogStepFrame();
    }

    // StepHost
    void ErasePickMarks() override { window_.mouse_->ReleasePicks(); }
    void ReleaseMouseCapture() override { window_.DropCapture(); }
    void ShowMessage(const std::string& text) override {
        window_.DropCapture();
        quarn::gui::MessageBox(&window_, text, "QuarnPost", wxOK | wxICON_EXCLAMATION);
    }
    // Images are drawn over the presented copy rather than rendered by the core.
    void ShowImageFrame(const CDib& frame) override { window_.ShowImageFrame(frame); }

    // SectionHost
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        window_.DropCapture();
        return quarn::gui::MessageBox(&window_, text, caption, wxYES_NO | wxICON_EXCLAMATION) == wxYES;
    }
    bool Run(SectionDlg& dlg) override {
        window_.DropCapture();
        return RunSectionDialog(&window_, dlg);
    }
    std::optional<std::string> AskExportPath(const SaveImageDialog& dialog) override {
        window_.DropCapture();
        return AskSavePath(&window_, dialog);
    }
    bool AskReplace(const std::string& text, const std::string& caption) override {
        window_.DropCapture();
        return quarn::gui::AskReplace(&window_, text, caption);
    }
    bool OpenCurveWindow() override { return window_.OpenCurveWindow(); }
    void RestoreCurveWindow() override { window_.RestoreCurveWindow(); }

private:
    ResultViewWindow& window_;
};

// The helpers are built in dependency order. The core comes first, the pointer host comes before
// the mouse modes and steps it serves, and the mouse modes come before the section commands that
// take them. The link's slot points at the core's section line so the curve window can read it.
ResultViewWindow::ResultViewWindow(wxWindow* parent, CQuarnPostDoc& doc, wxPrintData& printData)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      doc_(doc),
      printData_(printData) {
    // Every pixel comes from the frame drawn off screen: nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    core_ = std::make_unique<CQuarnPostView>(doc_, *this);
    commands_ = std::make_unique<ViewCommands>(*core_, *this);
    export_ = std::make_unique<ImageExport>(*core_, *this, *this);
    dialogs_ = std::make_unique<WxSettingsDialogRunner>(this);
    queries_ = std::make_unique<WxQueryDialogRunner>(this);
    stepDialogs_ = std::make_unique<WxStepDialogRunner>(this);
    pointerHost_ = std::make_unique<PointerHost>(*this);
    mouse_ = std::make_unique<MouseModes>(*core_, *this, *pointerHost_);
    steps_ = std::make_unique<StepCommands>(*core_, *this, *pointerHost_);
    sectionLink_ = std::make_shared<SectionLink>();
    sectionLink_->slot = &core_->Section;
    section_ = std::make_unique<SectionCommands>(*core_, *this, *pointerHost_, *mouse_);
    // With this window as the timer's owner, its ticks arrive here as wxEVT_TIMER.
    animationTimer_.SetOwner(this);
    Bind(wxEVT_PAINT, &ResultViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &ResultViewWindow::OnSize, this);
    Bind(wxEVT_MOTION, &ResultViewWindow::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &ResultViewWindow::OnLeftDown, this);
    // The second press of a double click comes as a double click: it counts as a press.
    Bind(wxEVT_LEFT_DCLICK, &ResultViewWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ResultViewWindow::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &ResultViewWindow::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ResultViewWindow::OnCaptureLost, this);
    Bind(wxEVT_SET_CURSOR, &ResultViewWindow::OnSetCursor, this);
    Bind(wxEVT_CONTEXT_MENU, &ResultViewWindow::OnContextMenu, this);
    Bind(wxEVT_TIMER, &ResultViewWindow::OnAnimationTick, this);
    // Each id from Commands() is bound both for running and for its menu and toolbar state.
    for (int id : Commands()) {
        Bind(wxEVT_MENU, &ResultViewWindow::OnCommand, this, quarn::gui::WxId(id));
        Bind(wxEVT_UPDATE_UI, &ResultViewWindow::OnUpdateCommand, this, quarn::gui::WxId(id));
    }
}

ResultViewWindow::~ResultViewWindow() {
    // The timer stops while its owner still exists, any capture is released, and the curve window
    // is closed before the link's slot is cleared.
    animationTimer_.Stop();
    DropCapture();
    CloseCurveWindow();
    // The curve window may still hold the link while wx deletes it; the line goes with the view.
    sectionLink_->slot = nullptr;
}

void ResultViewWindow::CloseCurveWindow() {
    // wx defers Destroy, but the pointer is dropped at once and the core is told no curve window
    // is open.
    if (curve_) curve_->Destroy();
    curve_ = nullptr;
    sectionLink_->curveOpen = false;
    core_->CurveWindowOpen = 0;
}

// The link is shared with the curve window, so its flag is read again before every section command
// or update. The core counts the curve window as open only when both the pointer and the link's
// flag agree.
void ResultViewWindow::SyncCurveWindow() {
    if (!curve_) sectionLink_->curveOpen = false;
    core_->CurveWindowOpen = curve_ && sectionLink_->curveOpen ? 1 : 0;
}

// Places the window in the lower right corner: a main window at (100, 50) sized 800 × 600 and a
// 400 × 300 curve window give (500, 350). A curve window larger than the main window is clamped to
// the main window's top-left corner.
bool ResultViewWindow::OpenCurveWindow() {
    wxWindow* main = wxGetTopLevelParent(this);
    auto* frame = new SectionCurveWindow(main, sectionLink_, printData_);
    // In the main window's lower right corner, so that both stay in sight.
    const wxRect area = main->GetScreenRect();
    const wxSize size = frame->GetSize();
    frame->Move(area.x + std::max(0, area.width - size.x), area.y + std::max(0, area.height - size.y));
    curve_ = frame;
    sectionLink_->curveOpen = true;
    frame->Show();
    return true;
}

void ResultViewWindow::RestoreCurveWindow() {
    if (!curve_) return;
    curve_->Restore();
    curve_->Raise();
    curve_->SetFocus();
}

void ResultViewWindow::InvalidateCurveView() {
    if (curve_) curve_->Replot();
}

const std::vector<int>& ResultViewWindow::Commands() {
    // Built once, on first use. It is the union of every helper's ids plus the settings and export
    // ids, sorted with duplicates removed so the constructor binds each id once.
    static const std::vector<int> ids = [] {
        std::vector<int> all = ViewCommands::Commands();
        for (const std::vector<int>* more :
             {&MouseModes::Commands(), &StepCommands::Commands(), &SectionCommands::Commands()})
            all.insert(all.end(), more->begin(), more->end());
        all.insert(all.end(), std::begin(kSettingsCommands), std::end(kSettingsCommands));
        all.insert(all.end(), std::begin(kExportCommands), std::end(kExportCommands));
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return ids;
}

// Runs before the document changes. Any animation stops, the mouse mode drops its picks as it
// would on a lost capture, and then the capture is released.
void ResultViewWindow::EndInteraction() {
    StopAnimation();
    mouse_->OnCaptureLost();
    DropCapture();
}

void ResultViewWindow::OnInitialUpdate() {
    // The animation and the picks belong to the document that went.
    EndInteraction();
    // The core resets its view for the new document, and the stale frame is marked to be rendered
    // anew.
    core_->OnInitialUpdate();
    Refresh(false);
}

// Returns whether anything was playing, which lets the context menu treat the right click as used
// up. The elapsed time is recorded only when the timer was running, that is, for an automatic
// animation; stopping a click animation leaves animationMs_ as it was.
bool ResultViewWindow::StopAnimation() {
    const bool running = steps_->AutomaticAnimationPlaying() || steps_->ClickAnimationRunning();
    if (!running) return false;
    steps_->StopAnimation();
    if (animationTimer_.IsRunning()) {
        animationTimer_.Stop();
        animationMs_ = (wxGetLocalTimeMillis() - animationStart_).GetValue();
    }
    return true;
}

Rect ResultViewWindow::ClientRect() const {
    const wxSize size = GetClientSize();
    // A negative client size, as wx can report while a window is being made, is clamped to zero.
    return Rect{0, 0, std::max(size.x, 0), std::max(size.y, 0)};
}

int ResultViewWindow::LogPixelsY() const {
    const wxSize ppi = GetDPI();
    // Falls back to 96 when wx reports no vertical DPI.
    return ppi.y > 0 ? ppi.y : 96;
}

void ResultViewWindow::Refresh(bool eraseBackground, const wxRect* rect) {
    // Every refresh through this class marks the presented frame stale, so the next paint renders
    // anew. ShowPresented calls the base Refresh to repaint without this.
    presentedCurrent_ = false;
    wxWindow::Refresh(eraseBackground, rect);
}

void ResultViewWindow::RepaintNow() {
    // Drawn here rather than at the paint: the marks that follow a repaint go onto the new frame.
    Present();
    ShowPresented();
}

void ResultViewWindow::Present() {
    presented_ = core_->RenderFrame();
    // The flag stays false when the core renders nothing, so the next paint tries again.
    presentedCurrent_ = presented_ != nullptr;
    // The copy has wiped a section line and every mark drawn over the old one.
    core_->SectionLineShown = 0;
    mouse_->OnFramePresented();
}

// A frame counts as current only if it was not marked stale and matches the client size. After a
// resize from 300 × 200 to 400 × 200 the old frame fails the test and is rendered anew.
bool ResultViewWindow::PresentedIsCurrent() const {
    if (!presentedCurrent_ || !presented_) return false;
    const Rect client = ClientRect();
    return presented_->GetSize() == std::make_pair(client.right, client.bottom);
}

void ResultViewWindow::ShowPresented() {
    // The base Refresh keeps the presented copy current, and Update paints it at once rather than
    // at the next idle time.
    wxWindow::Refresh(false);
    Update();
}

const CDib* ResultViewWindow::ShownFrame() { return PresentedIsCurrent() ? presented_.get() : nullptr; }

void ResultViewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // A frame that cannot be rendered leaves the window unpainted; otherwise it is drawn at 1:1
    // from the top-left corner.
    if (!PresentedIsCurrent()) Present();
    if (!presented_) return;
    DcCanvas canvas(dc);
    const auto [width, height] = presented_->GetSize();
    presented_->DrawTo(canvas, 0, 0, width, height);
}

void ResultViewWindow::OnSize(wxSizeEvent& event) {
    // Until the user places the picture, the fit follows the window to its final size.
    core_->OnClientSized();
    Refresh(false);
    event.Skip();
}

void ResultViewWindow::ShowImageFrame(const CDib& frame) {
    // Presenting first makes sure there is a copy of the right size to draw the image into.
    if (!PresentedIsCurrent()) Present();
    if (!presented_) return;
    SoftwareCanvas canvas = presented_->SelectInto();
    const auto [width, height] = frame.GetSize();
    frame.DrawTo(canvas, 0, 0, width, height);
    // The picture covers whatever marks and section line the copy held.
    core_->SectionLineShown = 0;
    mouse_->OnFramePresented();
    ShowPresented();
    // Image frames are logged by their size, such as "640x480", while step frames are logged by
    // step number.
    animationFrames_.push_back(std::to_string(width) + "x" + std::to_string(height));
}

void ResultViewWindow::TakeCapture() {
    // The guard keeps captures from nesting, since wx needs each CaptureMouse matched by a
    // ReleaseMouse.
    if (!wxWindow::HasCapture()) wxWindow::CaptureMouse();
}

void ResultViewWindow::DropCapture() {
    if (wxWindow::HasCapture()) wxWindow::ReleaseMouse();
}

void ResultViewWindow::OnMotion(wxMouseEvent& event) {
    mouse_->OnMouseMove(At(event), event.LeftIsDown());
    event.Skip();
}

void ResultViewWindow::OnLeave(wxMouseEvent& event) {
    // Without the capture (a dialog took it) the pick modes hear of the pointer leaving only
    // here; their marks go as when a move reaches beyond the window.
    const int mode = core_->MouseMode;
    // The move to (-1, -1) lies outside the clamped client area. The cursor point is put back
    // afterwards, so the core keeps the last real position.
    if (!wxWindow::HasCapture() && (mode == MouseModeValue::kSelectNode || mode == MouseModeValue::kSelectCell)) {
        const PixelPoint cursor = core_->CursorPoint;
        mouse_->OnMouseMove(PixelPoint{-1, -1}, false);
        core_->CursorPoint = cursor;
    }
    event.Skip();
}

void ResultViewWindow::OnLeftDown(wxMouseEvent& event) {
    // A click in the picture gives it the keyboard, for Esc during an animation.
    SetFocus();
    mouse_->OnLButtonDown(At(event));
    event.Skip();
}

void ResultViewWindow::OnLeftUp(wxMouseEvent& event) {
    mouse_->OnLButtonUp(At(event));
    event.Skip();
}

void ResultViewWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Losing the capture during a click animation stops the animation. Otherwise the mouse mode
    // cleans up its drag or picks.
    if (steps_->ClickAnimationRunning())
        StopAnimation();
    else
        mouse_->OnCaptureLost();
}

void ResultViewWindow::OnSetCursor(wxSetCursorEvent& event) {
    // kKeepCurrent leaves the event untouched, so wx keeps its cursor. Resource cursors are cached
    // by resource id, so each one is built once per window.
    const ModeCursor cursor = mouse_->OnSetCursor();
    switch (cursor.kind) {
        case ModeCursor::kKeepCurrent: return;
        case ModeCursor::kWindowDefault: event.SetCursor(*wxSTANDARD_CURSOR); return;
        case ModeCursor::kResource: {
            auto found = cursors_.find(cursor.resource);
            if (found == cursors_.end())
                found = cursors_.emplace(cursor.resource, ModeCursorBitmap(cursor.resource)).first;
            event.SetCursor(found->second);
            return;
        }
    }
}

void ResultViewWindow::OnContextMenu(wxContextMenuEvent& event) {
    // A right click ends an animation and nothing more.
    if (StopAnimation()) return;
    wxPoint at = event.GetPosition();
    // From the keyboard the menu opens at the window's top left corner.
    if (at == wxDefaultPosition) at = ClientToScreen(wxPoint(0, 0));
    // The point handed on is in screen coordinates, which PointerHost::ShowContextMenu turns back
    // into client coordinates.
    mouse_->OnContextMenu(PixelPoint{at.x, at.y});
}

// Only an automatic animation holds commands back, and only the settings dialogs and the query
// dialogs; during a click animation they stay available.
bool ResultViewWindow::HeldByAnimation(int id) const {
    return steps_->AutomaticAnimationPlaying() && (Contains(kSettingsCommands, id) || Contains(kQueryCommands, id));
}

void ResultViewWindow::LogStepFrame() {
    // Image frames are logged as they are drawn.
    if (core_->AnimationSource != 1) animationFrames_.push_back(std::to_string(core_->CurrentStep));
}

// The frame log and the time are reset for ID_VIEW_ANIMATION before it runs. The timer starts only
// for an automatic animation, since click animations advance through NextAnimationFrame. A delay
// of 250 gives a 250 ms tick, and a delay of 0 or less gives 1 ms.
void ResultViewWindow::RunStepCommand(int id) {
    const bool starts = id == ID_VIEW_ANIMATION;
    if (starts) {
        animationFrames_.clear();
        animationMs_ = -1;
    }
    if (!steps_->Execute(id, *stepDialogs_) || !starts) return;
    LogStepFrame();
    if (!steps_->AutomaticAnimationPlaying()) return;
    animationStart_ = wxGetLocalTimeMillis();
    // A delay of 0 plays as fast as the frames are painted.
    animationTimer_.Start(std::max(core_->AnimationDelay, 1));
}

void ResultViewWindow::OnAnimationTick(wxTimerEvent&) {
    // A false result means the animation has ended, so the timer stops and the total time is
    // recorded.
    if (steps_->OnAnimationTimer()) {
        LogStepFrame();
        return;
    }
    animationTimer_.Stop();
    animationMs_ = (wxGetLocalTimeMillis() - animationStart_).GetValue();
}

// Commands held by an animation are dropped without notice. After that the step, section, mouse
// and display helpers may each claim the id in turn, and only an id none of them claims reaches
// the dialogs and export below.
void ResultViewWindow::OnCommand(wxCommandEvent& event) {
    const int id = quarn::gui::CommandOf(event.GetId());
    if (HeldByAnimation(id)) return;
    if (Contains(StepCommands::Commands(), id)) {
        RunStepCommand(id);
        return;
    }
    if (Contains(SectionCommands::Commands(), id)) {
        SyncCurveWindow();
        section_->Execute(id);
        return;
    }
    if (mouse_->Execute(id, queries_.get())) return;
    if (commands_->Execute(id)) return;
    // A dialog over a window that holds the pointer would get no clicks; a mode that needs
    // the capture takes it back at the next move.
    if (id != ID_EDIT_COPY) DropCapture();
    switch (id) {
        case ID_COLOR_RULER_SETTINGS: OnColorRulerSettings(*core_, *this, *dialogs_); return;
        case ID_VECTOR_SCALE_SETTINGS: OnVectorScaleSettings(*core_, *this, *dialogs_); return;
        case ID_NODE_VIEW_PROPERTIES: OnNodeViewProperties(*core_, *this, *dialogs_); return;
        case ID_CELL_VIEW_PROPERTIES: OnCellViewProperties(*core_, *this, *dialogs_); return;
        case ID_CONTOUR_VIEW_PROPERTIES: OnContourViewProperties(*core_, *this, *dialogs_); return;
        case ID_VECTOR_VIEW_SETTINGS: OnVectorViewSettings(*core_, *this, *dialogs_); return;
        case ID_EDIT_COPY: export_->OnCopyImage(); return;
        case ID_SAVE_IMAGE_AS: export_->OnSaveImageAs(); return;
        case ID_SAVE_IMAGE: export_->OnSaveImage(); return;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT: OnPrint(false); return;
        case ID_FILE_PRINT_PREVIEW: OnPrint(true); return;
        // Skip lets wx hand an id this window does not run on to the next handler.
        default: event.Skip(); return;
    }
}

void ResultViewWindow::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = quarn::gui::CommandOf(event.GetId());
    if (HeldByAnimation(id)) {
        event.Enable(false);
        return;
    }
    // The step and mouse rules come first: the display rules know some of their ids too.
    SyncCurveWindow();
    ViewCommandState state = steps_->Update(id);
    if (!state.handled) state = section_->Update(id);
    if (!state.handled) state = mouse_->Update(id);
    if (!state.handled) state = commands_->Update(id);
    // A command of this window without a rule of its own is always available.
    event.Enable(!state.handled || state.enabled);
    // Check marks are set only by a rule that handled the id, and only on checkable items.
    if (state.handled && event.IsCheckable()) event.Check(state.checked);
}

void ResultViewWindow::OnPrint(bool preview) {
    // The dialog data is a copy of the shared print data. Only a print that completes writes the
    // chosen settings back; a preview never does.
    wxPrintDialogData data(printData_);
    if (preview) {
        // The preview owns both printouts; its frame owns the preview.
        auto* shown = new wxPrintPreview(new ViewPrintout(*export_), new ViewPrintout(*export_), &data);
        if (!shown->IsOk()) {
            delete shown;
            ShowMessage("There is no printer to preview the page for.", "Print Preview");
            return;
        }
        auto* frame = new wxPreviewFrame(shown, wxGetTopLevelParent(this), "Print Preview");
        frame->Initialize();
        frame->Show();
        return;
    }
    wxPrinter printer(&data);
    ViewPrintout printout(*export_);
    if (printer.Print(this, &printout, true)) printData_ = printer.GetPrintDialogData().GetPrintData();
}

bool ResultViewWindow::PrintToFile(const std::string& path, int dpi, int pageWidth, int pageHeight) {
    return PrintToBitmapFile(*export_, path, dpi, pageWidth, pageHeight);
}

bool ResultViewWindow::ChooseFont(FontChoice& choice) { return ChooseViewFont(this, choice, LogPixelsY()); }

bool ResultViewWindow::ChooseColor(ColorRef& color) { return ChooseViewColor(this, color); }

void ResultViewWindow::ShowMessage(const std::string& text, const std::string& title) {
    quarn::gui::MessageBox(this, text, title, wxOK);
}

std::optional<SaveImageChoice> ResultViewWindow::AskSaveImagePath(const SaveImageDialog& dialog) {
    // filter starts at -1 and travels with the path in whatever state the dialog leaves it.
    int filter = -1;
    std::optional<std::string> path = AskSavePath(this, dialog, &filter);
    if (!path) return std::nullopt;
    return SaveImageChoice{std::move(*path), filter};
}

bool ResultViewWindow::AskReplace(const std::string& text, const std::string& title) {
    return quarn::gui::AskReplace(this, text, title);
}

std::optional<std::vector<std::uint8_t>> ResultViewWindow::EncodeJpeg(const CDib& frame) {
    return quarn::post::EncodeJpeg(frame);
}

void ResultViewWindow::PutOnClipboard(const CDib& frame) { quarn::post::PutOnClipboard(frame); }

void ResultViewWindow::UpdateWindow() { Update(); }

// The on-screen copy is used when current. Otherwise fresh holds a frame rendered only for this
// capture and freed on return, so the window's presented frame is untouched.
bool ResultViewWindow::CaptureToFile(const std::string& path) {
    // The picture on screen with its marks; a new frame while the one shown is out of date.
    std::unique_ptr<CDib> fresh;
    CDib* frame = PresentedIsCurrent() ? presented_.get() : (fresh = core_->RenderFrame()).get();
    return frame && WriteFrameBitmapFile(path, *frame);
}

// Writes one key=value line per item for the harness. The scale uses %.17g so the double is
// written out exactly, with no rounding. A missing picked node writes -2 and a missing hover cell
// -1, and the hover cell is written as its index in the document's cell array.
void ResultViewWindow::WriteState(std::ostream& out) const {
    const CQuarnPostView& v = *core_;
    const Rect client = ClientRect();
    out << "view.client=" << client.right << ' ' << client.bottom << '\n';
    {
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.17g", v.Scale);
        out << "view.scale=" << scale << '\n';
    }
    out << "view.origin=" << v.Origin.x << ' ' << v.Origin.y << '\n';
    out << "view.home=" << v.HomeOrigin.x << ' ' << v.HomeOrigin.y << '\n';
    const Rect& home = v.FirstClientRect();
    out << "view.home-rect=" << home.left << ' ' << home.top << ' ' << home.right << ' ' << home.bottom << '\n';
    out << "view.home-held=" << v.HomeHeld() << '\n';
    out << "view.contour=" << v.ContourQuantity << '\n';
    out << "view.vector=" << v.VectorKind << '\n';
    out << "view.zones=" << v.ZoneFlags << '\n';
    out << "view.show=" << v.ShowNodes << v.ShowCells << v.ShowBorder << v.ShowRuler << v.ShowVectorScale
        << v.ShowLogo << '\n';
    out << "view.configuration=" << v.Configuration << '\n';
    out << "view.colors=" << v.BackgroundColor << ' ' << v.ForegroundColor << ' ' << v.TextColor << '\n';
    out << "view.font=" << v.DefaultFont.faceName << ' ' << v.DefaultFont.height << ' ' << v.DefaultFont.weight
        << ' ' << v.DefaultFont.italic << '\n';
    out << "view.step=" << v.CurrentStep << '\n';
    out << "view.mode=" << v.MouseMode << '\n';
    out << "view.capture=" << wxWindow::HasCapture() << '\n';
    out << "view.picked=" << (v.PickedNode ? v.PickedNode->number : -2) << '\n';
    out << "view.hover=" << (v.HoverCell ? static_cast<long>(v.HoverCell - doc_.Cells.data()) : -1) << '\n';
    out << "view.anchor=" << v.AnchorPoint.x << ' ' << v.AnchorPoint.y << '\n';
    out << "view.cursor=" << v.CursorPoint.x << ' ' << v.CursorPoint.y << '\n';
    if (v.HasNodeScreenPoints && !v.NodeScreenPoints.empty())
        out << "view.first-node=" << v.NodeScreenPoints[0].x << ' ' << v.NodeScreenPoints[0].y << '\n';
    out << "view.logo=" << v.LogoLocation.x << ' ' << v.LogoLocation.y << '\n';
    out << "view.animation=" << v.AnimationSource << ' ' << v.AnimationTiming << ' ' << v.AnimationSteps << ' '
        << v.AnimationDelay << '\n';
    out << "animation.playing=" << (steps_->AutomaticAnimationPlaying() || steps_->ClickAnimationRunning()) << '\n';
    out << "animation.frames=";
    // The logged frames go on one line, separated by single spaces, in the order they were shown.
    for (std::size_t i = 0; i < animationFrames_.size(); ++i) out << (i ? " " : "") << animationFrames_[i];
    out << '\n';
    out << "animation.ms=" << animationMs_ << '\n';
    out << "animation.images=" << steps_->ImageFrames.size() << '\n';
    // The section line is written only when it has at least one sample, as its first and last
    // samples; an open curve window adds its own lines below.
    if (const SectionLine* line = v.Section.get(); line && line->SampleCount >= 1) {
        const Node& first = line->Samples.front();
        const Node& last = line->Samples[static_cast<std::size_t>(line->SampleCount - 1)];
        out << "section.line=" << first.x << ' ' << first.y << ' ' << last.x << ' ' << last.y << '\n';
        out << "section.samples=" << line->SampleCount << '\n';
    }
    out << "section.shown=" << v.SectionLineShown << '\n';
    out << "curve.open=" << (curve_ ? 1 : 0) << '\n';
    if (curve_) curve_->WriteState(out);
    out << "doc.loaded=" << doc_.ResultLoaded << '\n';
    out << "doc.nodes=" << doc_.NodeCount << '\n';
    out << "doc.cells=" << doc_.CellCount << '\n';
    out << "doc.steps=" << doc_.RefinementStepCount << ' ' << doc_.IncrementStepCount << '\n';
    // The generated test files mark every step in its nodes' first displacement.
    if (!doc_.Nodes.empty()) out << "doc.marker=" << doc_.Nodes.front().ux << '\n';
    out << "doc.path=" << doc_.FilePath << '\n';
    WriteDisplaySettings(v, out);
}

}  // namespace quarn::post
