// The main frame's pipeline modes, the title that names the active project, and "About
// Tovi".
#include "modeller/ui/MainFrame.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/HelpWindow.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/HelpBook.h"
#include "modeller/ui/core/ToviAddress.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/DocumentTemplate.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

// Values stored in the document's m_nPipelineMode.
constexpr int kPipelinePreprocessor = 1;
constexpr int kPipelineAnalysis = 3;

}  // namespace

// Bound at run time; the analysis and About items share OnUpdateFrameCommand with the frame's
// other commands.
void CMainFrame::BindModeCommands() {
    using quarn::gui::WxId;
    Bind(wxEVT_MENU, &CMainFrame::OnPreprocessor, this, WxId(ID_PREPROCESSOR));
    Bind(wxEVT_MENU, &CMainFrame::OnAnalysisMode, this, WxId(ID_ANALYSIS_MODE));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateFrameCommand, this, WxId(ID_ANALYSIS_MODE));
    Bind(wxEVT_MENU, &CMainFrame::OnAboutTovi, this, WxId(ID_ABOUT_TOVI));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateFrameCommand, this, WxId(ID_ABOUT_TOVI));
    // Idle events keep the title in step with whichever project is active.
    Bind(wxEVT_IDLE, &CMainFrame::UpdateTitle, this);
}

void CMainFrame::OnPreprocessor(wxCommandEvent&) {
    CSplitterView* window = GetActiveProjectWindow();
    BriselDocument* doc = window ? window->GetBriselDocument() : nullptr;
    if (!doc)
        return;
    // Without an active project document nothing happens; otherwise only the mode changes and the
    // views redraw.
    doc->m_nPipelineMode = kPipelinePreprocessor;
    doc->UpdateAllViews();
}

void CMainFrame::OnAnalysisMode(wxCommandEvent&) {
    CSplitterView* window = GetActiveProjectWindow();
    BriselDocument* doc = window ? window->GetBriselDocument() : nullptr;
    if (!doc)
        return;
    // Switching to analysis clears both launcher check marks the frame keeps.
    m_nPreprocessorCheck = 0;
    m_nResultViewerCheck = 0;
    // No command may go on over entities that are about to go.
    if (CDisplacementview* view = window->GetDrawingView())
        view->CancelCommand();
    doc->m_nPipelineMode = kPipelineAnalysis;
    // The model is emptied, so the tree is rebuilt and a repaint is flagged before all views
    // update.
    doc->ClearModel();
    doc->m_bRepaint = true;
    if (CQuarnTreeView* tree = window->GetTreeView())
        tree->RebuildTree();
    doc->UpdateAllViews();
}

void CMainFrame::OnAboutTovi(wxCommandEvent&) {
    std::string address;
    if (auto* manager = dynamic_cast<quarn::gui::DocumentManager*>(wxDocManager::GetDocumentManager()))
        address = manager->ReadProfileString(kToviSettingsGroup, kToviAddressKey, "").utf8_string();
    // Even an empty setting goes to ResolveToviAddress, which chooses the kind of target.
    const ToviTarget target = ResolveToviAddress(address, wxGetCwd().utf8_string());
    std::string reason = target.reason;
    switch (target.kind) {
    case ToviTarget::kHelpBook:
        // The book says itself why it cannot be shown.
        ShowHelpPage(kHelpTopicsPage);
        return;
    case ToviTarget::kWebPage:
    // Web pages and local files both go to the default browser; a failed launch replaces the
    // reason before the message.
    case ToviTarget::kLocalFile:
        if (wxLaunchDefaultBrowser(wxString::FromUTF8(target.url)))
            return;
        reason = "The system found no program to show it.";
        break;
    // A refused address keeps the resolver's own reason.
    case ToviTarget::kRefused:
        break;
    }
    quarn::gui::MessageBox(this, ToviFailureText(address, reason), kAppTitle, wxOK | wxICON_ERROR);
}

void CMainFrame::UpdateTitle(wxIdleEvent& event) {
    // Skip lets OnIdle and the other idle handlers run too.
    event.Skip();
    std::string title = kAppTitle;
    if (CSplitterView* window = GetActiveProjectWindow())
        if (BriselDocument* doc = window->GetBriselDocument()) {
            // A window with no project of its own is named after the program already.
            const std::string name = doc->GetUserReadableName().utf8_string();
            // A project named "Bridge" gives the program title followed by " - Bridge"; a document
            // named like the program leaves the title bare.
            if (name != kAppTitle)
                title += " - " + name;
        }
    // The title is set only when it changes, so idle passes do not redraw the caption.
    if (GetTitle().utf8_string() != title)
        SetTitle(wxString::FromUTF8(title));
}
