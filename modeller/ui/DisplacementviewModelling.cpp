// The drawing view's modelling commands on wx: each command and its update query go to the
// window-free rules, which reach the windows round the view through a host.
#include "modeller/ui/Displacementview.h"

#include <fstream>
#include <vector>

#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include "modeller/model/Entity.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/BriselView.h"
#include "modeller/ui/MainFrame.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/ModelCommands.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

// Finds the top-level window that holds the view; gives null when it isn't a CMainFrame.
CMainFrame* MainFrameOf(wxWindow* window) {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(window));
}

// Maps the two toolbar ids to the frame's bars; any other id gives null, which every caller treats
// as no bar.
wxToolBar* BarOf(CMainFrame& frame, int bar) {
    return bar == IDR_DRAWBAR ? frame.GetDrawBar()
           : bar == IDR_DRAW_EDIT_BAR ? frame.GetDrawEditBar()
                                      : nullptr;
}

// Lets the window-free model commands reach the view, its splitter window and the main frame. The
// window and frame pointers are taken once at construction and may be null; each method checks
// them.
class ViewHost : public ModelCommandHost {
public:
    explicit ViewHost(CDisplacementview& view)
        : view_(view), window_(CSplitterView::Of(&view)), frame_(MainFrameOf(&view)) {}

    void Repaint() override { view_.Repaint(); }
    // Refresh followed by Update repaints the prompt pane at once instead of at the next paint
    // event.
    void RefreshPrompt(bool erase) override {
        if (CBriselView* prompt = window_ ? window_->GetPromptPane() : nullptr) {
            prompt->Refresh(erase);
            prompt->Update();
        }
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        quarn::gui::MessageBox(&view_, text, caption, wxOK);
    }
    bool AskYesNo(const std::string& text) override {
        // Unlike ShowMessage, the question is parented on the top-level window rather than on the
        // view.
        return quarn::gui::MessageBox(wxGetTopLevelParent(&view_), text, kAppTitle, wxYES_NO) ==
               wxYES;
    }
    bool HasModelTree() override { return window_ && window_->GetTreeView(); }
    void RebuildModelTree() override {
        if (HasModelTree())
            window_->GetTreeView()->RebuildTree();
    }
    bool IsBarShown(int bar) override {
        wxToolBar* toolbar = frame_ ? BarOf(*frame_, bar) : nullptr;
        return toolbar && frame_->IsBarShown(toolbar);
    }
    void ShowBar(int bar, bool show) override {
        if (wxToolBar* toolbar = frame_ ? BarOf(*frame_, bar) : nullptr)
            frame_->ShowBar(toolbar, show);
    }
    // Deferred with CallAfter, so the bar appears after the current event. The lambda captures the
    // frame pointer itself because the host is a stack object that is gone by then.
    void ShowBarLater(int bar) override {
        if (frame_)
            frame_->CallAfter([frame = frame_, bar] {
                if (wxToolBar* toolbar = BarOf(*frame, bar))
                    frame->ShowBar(toolbar, true);
            });
    }

private:
    CDisplacementview& view_;
    CSplitterView* window_;
    CMainFrame* frame_;
};

}  // namespace

// Every model command gets the menu handler, but only those in ModelCommandsWithState get the
// update handler; the rest keep wx's default enabling.
void CDisplacementview::BindModellingCommands() {
    using quarn::gui::WxId;
    for (int command : ModelCommands())
        Bind(wxEVT_MENU, &CDisplacementview::OnModellingCommand, this, WxId(command));
    for (int command : ModelCommandsWithState())
        Bind(wxEVT_UPDATE_UI, &CDisplacementview::OnUpdateModellingCommand, this, WxId(command));
}

void CDisplacementview::OnModellingCommand(wxCommandEvent& event) {
    if (!m_pDoc)
        return;
    // A fresh host is built for each command, so its window and frame pointers match the current
    // layout.
    ViewHost host(*this);
    RunModelCommand(quarn::gui::CommandOf(event.GetId()), *m_pDoc, *this, host);
}

void CDisplacementview::OnUpdateModellingCommand(wxUpdateUIEvent& event) {
    // Without a document, every stateful command is disabled and its check state is left alone.
    if (!m_pDoc) {
        event.Enable(false);
        return;
    }
    // The bar flags keep BarsShown's defaults when the view has no main frame.
    BarsShown bars;
    if (CMainFrame* frame = MainFrameOf(this)) {
        bars.drawBar = frame->IsBarShown(frame->GetDrawBar());
        bars.drawEditBar = frame->IsBarShown(frame->GetDrawEditBar());
    }
    const CommandState state =
        ModelCommandState(quarn::gui::CommandOf(event.GetId()), *m_pDoc, *this, bars);
    event.Enable(state.enabled);
    event.Check(state.checked);
}

// Writes the state as text lines and returns false when the file can't be opened or there is no
// frame or document. It returns true only if the final flush succeeds.
bool CDisplacementview::WriteModellingState(const std::string& path) {
    CMainFrame* frame = MainFrameOf(this);
    // The file is opened before the checks, so it is truncated even when a missing frame or
    // document makes this return false.
    std::ofstream out(path, std::ios::trunc);
    if (!out || !frame || !m_pDoc)
        return false;
    // The states as the routing gives them to menus and toolbars; with Line and Discrete
    // domain, whose rules the view keeps elsewhere.
    std::vector<int> commands = ModelCommandsWithState();
    commands.insert(commands.end(), {ID_DRAW_LINE, ID_DISCRETE_DOMAIN});
    for (int command : commands) {
        // Queried through the frame, so the state is what menus and toolbars receive. A fresh
        // stream prints bools as digits, so a handled, enabled, unchecked command reads
        // "command.N=110".
        const quarn::gui::CommandUiState state = frame->QueryCommandState(command);
        out << "command." << command << '=' << state.handled << state.enabled << state.checked
            << '\n';
    }
    // The last flag is 1 while m_pNewBoundary is set.
    out << "view.flags=" << m_bSnap << ' ' << m_bPicking << ' ' << m_nMouseMode << ' '
        << m_bModeling << ' ' << (m_pNewBoundary != nullptr) << '\n';
    out << "undo=" << m_pDoc->GetUndoStack().size() << ' ' << m_pDoc->GetRedoStack().size()
        << '\n';
    // One line per entity: its type, line style, highlight, whether it has a segment, and its
    // number of conditions.
    for (int i = 0; i < m_pDoc->GetEntityCount(); ++i) {
        const CEntity& entity = *m_pDoc->GetEntity(i);
        out << "entity." << i << '=' << entity.GetType() << ' ' << entity.GetLineStyle() << ' '
            << entity.GetHighlight() << ' ' << (entity.GetSegment() != nullptr) << ' '
            << entity.GetConditions().size() << '\n';
    }
    return bool(out.flush());
}
