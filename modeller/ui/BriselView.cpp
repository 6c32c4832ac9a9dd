/*
 * The prompt pane of a project window. At every paint it finds its project window, copies the
 * state of the document's command and of the drawing view into PromptInputs, and draws the text
 * that brisel::PromptText builds, one line per line break. Print and preview reuse the same
 * drawing through a PanePrintout hook. The pane's colour commands change the document's background
 * or line colour and repaint every view. Whether each command is enabled comes from
 * PromptPaneCommandState.
 */
#include "modeller/ui/BriselView.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/BriselTables.h"
#include "platform/gui/CommandId.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommonDialogs.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/core/PromptText.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/ViewCommands.h"

using namespace brisel;

// Print and direct print share one handler. ID_PROMPT_32771 has a handler that does nothing, so
// the command counts as handled here; every command's enabled state comes from OnUpdateCommand.
wxBEGIN_EVENT_TABLE(CBriselView, wxScrolledWindow)
    EVT_CHAR(CBriselView::OnChar)
    EVT_SIZE(CBriselView::OnSize)
    QUARN_EVT_COMMAND(ID_BACKGROUND_COLOR, CBriselView::OnBackgroundColor)
    QUARN_EVT_COMMAND(ID_LINE_COLOR, CBriselView::OnLineColor)
    QUARN_EVT_COMMAND(ID_PROMPT_32771, CBriselView::OnNothing)
    QUARN_EVT_COMMAND(ID_FILE_PRINT, CBriselView::OnFilePrint)
    QUARN_EVT_COMMAND(ID_FILE_PRINT_DIRECT, CBriselView::OnFilePrint)
    QUARN_EVT_COMMAND(ID_FILE_PRINT_PREVIEW, CBriselView::OnFilePrintPreview)
    QUARN_EVT_COMMAND_UI(ID_BACKGROUND_COLOR, CBriselView::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_LINE_COLOR, CBriselView::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_PROMPT_32771, CBriselView::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT, CBriselView::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT_DIRECT, CBriselView::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT_PREVIEW, CBriselView::OnUpdateCommand)
wxEND_EVENT_TABLE()

CBriselView::CBriselView(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxBORDER_SUNKEN) {
    // The system's window colour, not a document colour: the document's colours belong to the
    // drawing view.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

// Both the drawing view and the document must be found, otherwise the prompt is empty. For the two
// view flags only the value 1 counts as true.
std::string CBriselView::PromptText() const {
    const CSplitterView* project = CSplitterView::Of(this);
    const CDisplacementview* view = project ? project->GetDrawingView() : nullptr;
    const BriselDocument* doc = project ? project->GetBriselDocument() : nullptr;
    if (!view || !doc)
        return {};
    PromptInputs in;
    in.command = doc->m_nCommand;
    in.step = doc->m_nStep;
    in.pickedEntity = doc->m_pPickedEntity != nullptr;
    in.picking = view->m_bPicking == 1;
    in.boundaryClosed = view->m_bBoundaryClosed == 1;
    return brisel::PromptText(in);
}

// wxTOKEN_RET_EMPTY_ALL keeps empty lines, so "A\n\nB" draws A at y 0 and B at y 2 × lineHeight,
// with a blank line between them.
void CBriselView::DrawPrompt(wxDC& dc) const {
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const int lineHeight = dc.GetCharHeight();
    int y = 0;
    wxStringTokenizer lines(wxString::FromUTF8(PromptText()), "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        dc.DrawText(lines.GetNextToken(), 0, y);
        y += lineHeight;
    }
}

void CBriselView::OnDraw(wxDC& dc) { DrawPrompt(dc); }

void CBriselView::OnSize(wxSizeEvent& event) {
    // A scroll area of 100 x 100 pixels, so scroll bars show only in a very small pane;
    // set once the pane has a real size (GTK complains about bars in a pane of none).
    if (!m_scrollSet && event.GetSize().y > 0 && event.GetSize().x > 0) {
        m_scrollSet = true;
        SetScrollbars(1, 1, 100, 100);
    }
    // Skip lets the default size handling still run.
    event.Skip();
}

// Typing belongs to the drawing view; characters that land here are swallowed.
void CBriselView::OnChar(wxKeyEvent&) {}

namespace {

// The chosen colour through one of the document's colour setters; every view redraws.
void ChooseColour(wxWindow* pane, void (CBriselDoc::*set)(ColorRef)) {
    // Nothing changes when the pane has no document or the colour dialog returns false.
    CSplitterView* project = CSplitterView::Of(pane);
    BriselDocument* doc = project ? project->GetBriselDocument() : nullptr;
    std::uint32_t colour = 0;
    if (!doc || !quarn::gui::AskColour(nullptr, 0x000000, colour))
        return;
    (doc->*set)(colour);
    // The drawing view redraws on a document update only when asked to.
    doc->m_bRepaint = true;
    doc->UpdateAllViews();
}

}  // namespace

void CBriselView::OnBackgroundColor(wxCommandEvent&) {
    ChooseColour(this, &CBriselDoc::SetBackgroundColor);
}

void CBriselView::OnLineColor(wxCommandEvent&) { ChooseColour(this, &CBriselDoc::SetLineColor); }

void CBriselView::OnNothing(wxCommandEvent&) {}

// Only the draw hook is filled in. The page and printable sizes are ignored, so the prompt prints
// from the corner just as on screen. The hook captures this, so it must not outlive the pane.
PanePrintout::Hooks CBriselView::PrintHooks() {
    PanePrintout::Hooks hooks;
    hooks.draw = [this](wxDC& dc, const wxSize&, const wxSize&) { DrawPrompt(dc); };
    return hooks;
}

void CBriselView::OnFilePrint(wxCommandEvent&) { PrintPane(this, kAppTitle, PrintHooks()); }

void CBriselView::OnFilePrintPreview(wxCommandEvent&) {
    PreviewPane(this, kAppTitle, PrintHooks());
}

// Only Enable is set; these items never get a check mark from here.
void CBriselView::OnUpdateCommand(wxUpdateUIEvent& event) {
    const CommandState state = PromptPaneCommandState(quarn::gui::CommandOf(event.GetId()));
    event.Enable(state.enabled);
}
