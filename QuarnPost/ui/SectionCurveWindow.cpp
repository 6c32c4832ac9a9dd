/*
 * A top-level frame shows the section curve that the SectionView core renders, in a child plot
 * window. The constructor builds the dialog runner, the Host, the core and the command set in that
 * order, because each one is handed the one before it. Menu and update-UI events for the curve's
 * command ids go to SectionCurveCommands. The Host answers the core's requests (size, DPI,
 * repaint, choosers, save path, messages, clipboard, printing, closing, dialogs) by reaching into
 * the frame's members. CaptureToFile and WriteState write the rendered frame and a key=value dump
 * of the curve's state.
 */
#include "QuarnPost/ui/SectionCurveWindow.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/ui/Choosers.h"
#include "QuarnPost/ui/DcCanvas.h"
#include "QuarnPost/ui/ImageTransfer.h"
#include "QuarnPost/ui/PostMenus.h"
#include "QuarnPost/ui/SettingsDialogWindow.h"
#include "QuarnPost/ui/WxTextRasterizer.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

namespace quarn::post {

namespace {

// The curve on one page, drawn by the core at the printer's resolution.
class CurvePrintout : public wxPrintout {
public:
    explicit CurvePrintout(SectionView& view) : wxPrintout(wxS("Section View")), view_(view) {}
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
        *minPage = *maxPage = *pageFrom = *pageTo = 1;
    }
    // Any page but 1, or a printer page that cannot begin, fails the print; otherwise the core
    // draws the curve scaled to the printer device.
    bool OnPrintPage(int page) override {
        PrintDevice device;
        if (!HasPage(page) || !BeginPrinterPage(*this, device)) return false;
        DcCanvas canvas(*GetDC());
        view_.DrawScaled(canvas, device);
        return true;
    }

private:
    SectionView& view_;
};

// %.17g prints enough digits for the double to read back unchanged: 0.1 gives
// "0.10000000000000001", which fits easily in 32 chars.
std::string Real(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

// What the curve's core asks of its window.
class SectionCurveWindow::Host final : public SectionViewHost {
public:
    explicit Host(SectionCurveWindow& frame) : frame_(frame) {}

    // A negative client size is clamped to 0, so the core never gets a rectangle with negative
    // extent.
    Rect ClientRect() const override {
        const wxSize size = frame_.plot_->GetClientSize();
        return Rect{0, 0, std::max(size.x, 0), std::max(size.y, 0)};
    }
    // Falls back to 96 when the plot reports no vertical DPI.
    int LogPixelsY() const override {
        const int dpi = frame_.plot_->GetDPI().y;
        return dpi > 0 ? dpi : 96;
    }
    const TextRasterizer* ScreenText() const override { return &text_; }
    // Refresh(false) queues a repaint without erasing; with `now`, Update paints at once instead
    // of waiting for the event loop.
    void Invalidate(bool now) override {
        frame_.plot_->Refresh(false);
        if (now) frame_.plot_->Update();
    }
    void UpdateWindow() override { frame_.plot_->Update(); }
    bool ChooseColor(ColorRef& color) override { return ChooseViewColor(&frame_, color); }
    bool ChooseFont(FontChoice& choice) override { return ChooseViewFont(&frame_, choice, LogPixelsY()); }
    std::optional<std::string> AskSavePath(const SaveImageDialog& dialog) override {
        return quarn::post::AskSavePath(&frame_, dialog);
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        quarn::gui::MessageBox(&frame_, text, title, wxOK);
    }
    bool AskReplace(const std::string& text, const std::string& title) override {
        return quarn::gui::AskReplace(&frame_, text, title);
    }
    void PutOnClipboard(const CDib& frame) override { quarn::post::PutOnClipboard(frame); }
    // The dialog starts from the shared print data; only a print that succeeds writes the chosen
    // printer and paper back, so a cancel leaves them as they were.
    void Print() override {
        wxPrintDialogData data(frame_.printData_);
        wxPrinter printer(&data);
        CurvePrintout printout(*frame_.view_);
        if (printer.Print(&frame_, &printout, true))
            frame_.printData_ = printer.GetPrintDialogData().GetPrintData();
    }
    void Close() override { frame_.wxFrame::Close(); }

    bool Run(CurveAxisDlg& dlg) override { return frame_.dialogs_->Run(dlg); }
    bool Run(CurveSettingDlg& dlg) override { return frame_.dialogs_->Run(dlg); }
    bool Run(GridDlg& dlg) override { return frame_.dialogs_->Run(dlg); }

private:
    SectionCurveWindow& frame_;
    WxTextRasterizer text_;
};

SectionCurveWindow::SectionCurveWindow(wxWindow* parent, std::shared_ptr<SectionLink> link, wxPrintData& printData)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8(SectionView::kFrameTitle), wxDefaultPosition, wxSize(640, 480)),
      printData_(printData) {
    // With full repaint on resize, a size change repaints the whole plot rather than only the
    // newly exposed strip.
    plot_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // Every pixel comes from the buffer the core draws: nothing is erased first.
    plot_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    plot_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    dialogs_ = std::make_unique<WxCurveDialogRunner>(this);
    host_ = std::make_unique<Host>(*this);
    view_ = std::make_unique<SectionView>(std::move(link), *host_);
    commands_ = std::make_unique<SectionCurveCommands>(*view_, *host_);
    SetMenuBar(BuildMenuBar(IDR_SECTION_CURVE));
    for (int id : SectionCurveCommands::Commands()) {
        Bind(wxEVT_MENU, &SectionCurveWindow::OnCommand, this, quarn::gui::WxId(id));
        Bind(wxEVT_UPDATE_UI, &SectionCurveWindow::OnUpdateCommand, this, quarn::gui::WxId(id));
    }
    // Runs last, once the core, the host and the commands all exist, because the initial update
    // may call back into the host.
    view_->OnInitialUpdate();
}

SectionCurveWindow::~SectionCurveWindow() = default;

// Only queues a repaint; the frame is rendered in OnPaint.
void SectionCurveWindow::Replot() { host_->Invalidate(false); }

// The wxPaintDC is created before the early return, because wx needs one in every paint handler
// even when nothing is drawn.
void SectionCurveWindow::OnPaint() {
    wxPaintDC dc(plot_);
    // Each paint renders a fresh frame and blits it whole at the origin.
    const std::unique_ptr<CDib> frame = view_->RenderFrame();
    if (!frame) return;
    DcCanvas canvas(dc);
    const auto [width, height] = frame->GetSize();
    frame->DrawTo(canvas, 0, 0, width, height);
}

void SectionCurveWindow::OnCommand(wxCommandEvent& event) {
    // Ids the command set does not handle are skipped so the event travels on to the parent.
    if (!commands_->Execute(quarn::gui::CommandOf(event.GetId()))) event.Skip();
}

void SectionCurveWindow::OnUpdateCommand(wxUpdateUIEvent& event) {
    const ViewCommandState state = commands_->Update(quarn::gui::CommandOf(event.GetId()));
    // Commands the set does not handle stay enabled; a check mark is set only for handled,
    // checkable items.
    event.Enable(!state.handled || state.enabled);
    if (state.handled && event.IsCheckable()) event.Check(state.checked);
}

bool SectionCurveWindow::CaptureToFile(const std::string& path) {
    const std::unique_ptr<CDib> frame = view_->RenderFrame();
    // False when the core renders no frame or the file cannot be written.
    return frame && WriteFrameBitmapFile(path, *frame);
}

void SectionCurveWindow::WriteState(std::ostream& out) {
    SectionView& v = *view_;
    const SectionLine* line = v.Link().line();
    out << "curve.quantity=" << v.QuantityCode << '\n';
    out << "curve.x=" << Real(v.XMinimum) << ' ' << Real(v.XMaximum) << '\n';
    out << "curve.y=" << Real(v.YMinimum) << ' ' << Real(v.YMaximum) << '\n';
    out << "curve.samples=" << (line ? line->SampleCount : 0) << '\n';
    out << "curve.title=" << v.YTitle << '\n';
    out << "curve.enabled=";
    // Prints one digit per command (bools stream as 1 or 0): for example "101" means save and
    // print are enabled and copy is not.
    for (int id : {ID_CURVE_SAVE, ID_CURVE_COPY_IMAGE, ID_CURVE_PRINT}) out << commands_->Update(id).enabled;
    out << '\n';
    // The menus as they show when opened: each item greyed (0), enabled (1) or checked (x),
    // '-' a separator.
    DoMenuUpdates();
    if (wxMenuBar* bar = GetMenuBar()) {
        for (std::size_t p = 0; p < bar->GetMenuCount(); ++p) {
            const wxMenu* menu = bar->GetMenu(p);
            out << "curve.menu." << p << '=';
            for (std::size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
                const wxMenuItem* item = menu->FindItemByPosition(i);
                // Checked is tested before enabled, so a checked but greyed item still shows 'x'.
                out << (item->IsSeparator()                         ? '-'
                        : item->IsCheckable() && item->IsChecked() ? 'x'
                        : item->IsEnabled()                         ? '1'
                                                                    : '0');
            }
            out << '\n';
        }
    }
}

}  // namespace quarn::post
