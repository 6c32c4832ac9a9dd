#include "QuarnPost/ui/ResultViewWindow.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/core/SettingsDialogs.h"
#include "QuarnPost/ui/DcCanvas.h"
#include "QuarnPost/ui/ImageTransfer.h"
#include "QuarnPost/ui/PostMenus.h"
#include "QuarnPost/ui/SettingsDialogWindow.h"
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

}  // namespace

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
    Bind(wxEVT_PAINT, &ResultViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &ResultViewWindow::OnSize, this);
    Bind(wxEVT_MOTION, &ResultViewWindow::OnMotion, this);
    Bind(wxEVT_CONTEXT_MENU, &ResultViewWindow::OnContextMenu, this);
    for (int id : Commands()) {
        Bind(wxEVT_MENU, &ResultViewWindow::OnCommand, this, quarn::gui::WxId(id));
        Bind(wxEVT_UPDATE_UI, &ResultViewWindow::OnUpdateCommand, this, quarn::gui::WxId(id));
    }
}

ResultViewWindow::~ResultViewWindow() = default;

const std::vector<int>& ResultViewWindow::Commands() {
    static const std::vector<int> ids = [] {
        std::vector<int> all = ViewCommands::Commands();
        all.insert(all.end(), std::begin(kSettingsCommands), std::end(kSettingsCommands));
        all.insert(all.end(), std::begin(kExportCommands), std::end(kExportCommands));
        std::sort(all.begin(), all.end());
        return all;
    }();
    return ids;
}

void ResultViewWindow::OnInitialUpdate() {
    core_->OnInitialUpdate();
    Refresh(false);
}

Rect ResultViewWindow::ClientRect() const {
    const wxSize size = GetClientSize();
    return Rect{0, 0, std::max(size.x, 0), std::max(size.y, 0)};
}

int ResultViewWindow::LogPixelsY() const {
    const wxSize ppi = GetDPI();
    return ppi.y > 0 ? ppi.y : 96;
}

void ResultViewWindow::RepaintNow() {
    Refresh(false);
    Update();
}

void ResultViewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DcCanvas canvas(dc);
    core_->OnDraw(canvas);
}

void ResultViewWindow::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

void ResultViewWindow::OnMotion(wxMouseEvent& event) {
    core_->CursorPoint = PixelPoint{event.GetX(), event.GetY()};
    event.Skip();
}

void ResultViewWindow::OnContextMenu(wxContextMenuEvent& event) {
    std::unique_ptr<wxMenu> menu(BuildPopupMenu(IDR_VIEW_CONTEXT_MENU));
    if (!menu) return;
    wxPoint at = event.GetPosition();
    // From the keyboard the menu opens at the window's top left corner.
    at = at == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(at);
    quarn::gui::PopupCommandMenu(this, menu.get(), at);
}

void ResultViewWindow::OnCommand(wxCommandEvent& event) {
    const int id = quarn::gui::CommandOf(event.GetId());
    if (commands_->Execute(id)) return;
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
        default: event.Skip(); return;
    }
}

void ResultViewWindow::OnUpdateCommand(wxUpdateUIEvent& event) {
    const ViewCommandState state = commands_->Update(quarn::gui::CommandOf(event.GetId()));
    // A command of this window without a rule of its own is always available.
    event.Enable(!state.handled || state.enabled);
    if (state.handled && event.IsCheckable()) event.Check(state.checked);
}

void ResultViewWindow::OnPrint(bool preview) {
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

bool ResultViewWindow::ChooseFont(FontChoice& choice) {
    quarn::gui::FontChoice chosen;
    if (!quarn::gui::AskFont(this, choice.color, chosen)) return false;
    choice.font = LogFontOf(chosen, LogPixelsY());
    choice.color = chosen.colour;
    return true;
}

bool ResultViewWindow::ChooseColor(ColorRef& color) {
    std::uint32_t chosen = color;
    if (!quarn::gui::AskColour(this, color, chosen)) return false;
    color = chosen;
    return true;
}

void ResultViewWindow::ShowMessage(const std::string& text, const std::string& title) {
    quarn::gui::MessageBox(this, text, title, wxOK);
}

std::optional<std::string> ResultViewWindow::AskSaveImagePath(const SaveImageDialog& dialog) {
    quarn::gui::FileRequest request;
    request.save = true;
    request.folder = dialog.folder;
    request.defaultFile = dialog.fileName;
    request.defaultExtension = dialog.defaultExtension;
    // The table's filter ends in "||"; wx takes the pairs without the end mark.
    std::string filter = dialog.filter;
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    request.filter = filter;
    request.promptOverwrite = true;
    std::string path;
    if (!quarn::gui::AskFileName(this, request, path)) return std::nullopt;
    return path;
}

std::optional<std::vector<std::uint8_t>> ResultViewWindow::EncodeJpeg(const CDib& frame) {
    return quarn::post::EncodeJpeg(frame);
}

void ResultViewWindow::PutOnClipboard(const CDib& frame) { quarn::post::PutOnClipboard(frame); }

void ResultViewWindow::UpdateWindow() { Update(); }

bool ResultViewWindow::CaptureToFile(const std::string& path) {
    const std::unique_ptr<CDib> frame = core_->RenderFrame();
    if (!frame) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out && frame->WriteTo(out) && out.flush();
}

void ResultViewWindow::WriteState(std::ostream& out) const {
    const CQuarnPostView& v = *core_;
    const Rect client = ClientRect();
    out << "view.client=" << client.right << ' ' << client.bottom << '\n';
    out << "view.scale=" << v.Scale << '\n';
    out << "view.origin=" << v.Origin.x << ' ' << v.Origin.y << '\n';
    out << "view.home=" << v.HomeOrigin.x << ' ' << v.HomeOrigin.y << '\n';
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
    out << "doc.loaded=" << doc_.ResultLoaded << '\n';
    out << "doc.nodes=" << doc_.NodeCount << '\n';
    out << "doc.cells=" << doc_.CellCount << '\n';
    out << "doc.steps=" << doc_.RefinementStepCount << ' ' << doc_.IncrementStepCount << '\n';
    out << "doc.path=" << doc_.FilePath << '\n';
    WriteDisplaySettings(v, out);
}

}  // namespace quarn::post
