// The drawing view's mouse and keyboard: every event goes to the editing state machine
// (DrawingEditor), and this file supplies what it asks of the windows.
#include <optional>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/SourceNode.h"
#include "modeller/ui/BitmapMenu.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/BriselView.h"
#include "modeller/ui/ConditionDialogEditor.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/MainFrame.h"
#include "modeller/ui/PointInputDlg.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/RadiusInputDlg.h"
#include "modeller/ui/SmallDialogCommands.h"
#include "modeller/ui/SourceNodeDlg.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingEditor.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

// Gives DrawingEditor the windows, dialogs and mouse capture it asks for. A new host is made for
// every event and holds only the view. It is a friend of the view so that it can reach
// FindPromptPane.
class DisplacementviewEditorHost : public DrawingEditorHost {
public:
    explicit DisplacementviewEditorHost(CDisplacementview& view) : m_view(view) {}

    void Repaint() override { m_view.Repaint(); }
    // Queues a repaint for later, where Repaint paints at once.
    void Invalidate() override { m_view.Refresh(false); }
    void RefreshPrompt() override {
        if (CBriselView* prompt = m_view.FindPromptPane()) {
            prompt->Refresh();
            prompt->Update();
        }
    }
    bool HasModelTree() override { return Tree() != nullptr; }
    void RebuildTree() override {
        if (CQuarnTreeView* tree = Tree())
            tree->RebuildTree();
    }
    // An empty caption is replaced by the program's title.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        quarn::gui::MessageBox(&m_view, text, caption.empty() ? kAppTitle : caption, wxOK);
    }
    // Shows the point dialog seeded with the key the user typed. After Cancel it returns false and
    // leaves x, y and endsLine untouched.
    bool AskPoint(int typed, double& x, double& y, bool& endsLine) override {
        CPointInputDlg dialog(&m_view, typed);
        if (dialog.ShowModal() != quarn::gui::kIdOk)
            return false;
        x = dialog.m_x;
        y = dialog.m_y;
        endsLine = dialog.m_bEndsLine;
        return true;
    }
    bool AskRadius(int typed, double& radius) override {
        CRadiusInputDlg dialog(&m_view, typed);
        if (dialog.ShowModal() != quarn::gui::kIdOk)
            return false;
        radius = dialog.m_dRadius;
        return true;
    }
    bool EditSourceNode(CSourceNode& node) override {
        CSourceNodeDialogEditor editor(&m_view);
        return node.Edit(editor);
    }
    // Passes the document's domain so the dialog can act on its mesh, or null when there is no
    // document. Only a result of 1, which the dialog's Run returns after OK, counts as an edit.
    bool EditCondition(CBoundaryCondition& condition) override {
        BriselDocument* doc = m_view.GetDocument();
        CConditionDialogEditor editor(&m_view, &m_view, doc ? &doc->GetDomain() : nullptr);
        return condition.Edit(editor) == 1;
    }
    void EditEntity(CEntity& entity) override {
        if (BriselDocument* doc = m_view.GetDocument())
            RunEditEntityDialog(&m_view, entity, &m_view, *doc);
    }
    void SetStatusText(int pane, const std::string& text) override {
        // The text is dropped when the top window is not the main frame.
        if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
            frame->SetPaneText(pane, wxString::FromUTF8(text));
    }
    void SetCursor(EditCursor cursor) override {
        // Move maps to the sizing pointer, Hand to the hand pointer, and every other cursor to the
        // cross.
        const wxStockCursor stock = cursor == EditCursor::Move   ? wxCURSOR_SIZING
                                    : cursor == EditCursor::Hand ? wxCURSOR_HAND
                                                                 : wxCURSOR_CROSS;
        m_view.SetCursor(wxCursor(stock));
    }
    void CaptureMouse() override {
        // The HasCapture guards keep captures from stacking, so a single ReleaseMouse always ends
        // one.
        if (!m_view.HasCapture())
            m_view.CaptureMouse();
    }
    void ReleaseMouse() override {
        if (m_view.HasCapture())
            m_view.ReleaseMouse();
    }
    void ShowPopupMenu(int px, int py) override {
        CBitmapMenu menu;
        // With no popup resource, nothing is shown. Menu item pictures come from the two bitmaps
        // and from the main and drawing toolbars. The first submenu is shown at the pointer, and
        // the menu is destroyed afterwards.
        if (!menu.LoadMenu(IDR_VIEW_POPUP))
            return;
        menu.SetItemBitmap(std::nullopt, ID_ABOUT_TOVI, IDB_TOVI);
        menu.SetItemBitmap(std::nullopt, ID_ZOOM_REGION, IDB_ZOOM);
        menu.LoadToolbars({IDR_MAINFRAME, IDR_DRAW_EDIT_BAR});
        if (wxMenu* popup = menu.GetSubMenu(0))
            quarn::gui::PopupCommandMenu(&m_view, popup, wxPoint(px, py));
        menu.DestroyMenu();
    }

private:
    CQuarnTreeView* Tree() const {
        // The tree is looked up through the splitter each time; with no project window there is
        // none.
        const CSplitterView* project = CSplitterView::Of(&m_view);
        return project ? project->GetTreeView() : nullptr;
    }

    CDisplacementview& m_view;
};

namespace {

// The numeric pad's Enter ends a command as the main one does.
int EditorKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Other key codes pass through unchanged.
    return key == WXK_NUMPAD_ENTER ? EditKeys::kEnter : key;
}

}  // namespace

void CDisplacementview::BindInputHandlers() {
    // Runs the editor on one event; nothing happens without a document.
    const auto edit = [this](auto action) {
        if (!m_pDoc)
            return false;
        DisplacementviewEditorHost host(*this);
        DrawingEditor editor(*m_pDoc, *this, host);
        action(editor);
        return true;
    };
    Bind(wxEVT_LEFT_DOWN, [this, edit](wxMouseEvent& event) {
        // Keys reach the view only while it has the focus.
        SetFocus();
        edit([&event](DrawingEditor& e) { e.OnLButtonDown(event.GetX(), event.GetY()); });
    });
    Bind(wxEVT_MOTION, [edit](wxMouseEvent& event) {
        edit([&event](DrawingEditor& e) { e.OnMouseMove(event.GetX(), event.GetY()); });
    });
    Bind(wxEVT_LEFT_UP, [edit](wxMouseEvent& event) {
        edit([&event](DrawingEditor& e) { e.OnLButtonUp(event.GetX(), event.GetY()); });
    });
    Bind(wxEVT_LEFT_DCLICK, [edit](wxMouseEvent& event) {
        edit([&event](DrawingEditor& e) { e.OnLButtonDblClk(event.GetX(), event.GetY()); });
    });
    Bind(wxEVT_RIGHT_DOWN, [edit](wxMouseEvent& event) {
        edit([&event](DrawingEditor& e) { e.OnRButtonDown(event.GetX(), event.GetY()); });
    });
    // Lets the editor end a drag when the system takes the capture away; wxWidgets expects this
    // event to be handled while a window holds the capture.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [edit](wxMouseCaptureLostEvent&) {
        edit([](DrawingEditor& e) { e.OnCaptureLost(); });
    });
    // Keys the editor does not handle are skipped, so menu accelerators and other handlers still
    // see them.
    Bind(wxEVT_CHAR, [edit](wxKeyEvent& event) {
        bool handled = false;
        edit([&](DrawingEditor& e) { handled = e.OnChar(EditorKey(event)); });
        if (!handled)
            event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [edit](wxKeyEvent& event) {
        bool handled = false;
        edit([&](DrawingEditor& e) { handled = e.OnKeyDown(EditorKey(event)); });
        if (!handled)
            event.Skip();
    });
    // Key releases are always passed on after the editor has seen them.
    Bind(wxEVT_KEY_UP, [edit](wxKeyEvent& event) {
        edit([&event](DrawingEditor& e) { e.OnKeyUp(EditorKey(event)); });
        event.Skip();
    });
}
