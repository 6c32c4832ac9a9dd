/*
 * Binds the small-dialog commands to the drawing view, the model tree and the document, and drives
 * those dialogs for the test harness. The command handlers find the document and drawing view
 * through the view itself, or through CSplitterView::Of for the tree, and return quietly when the
 * document is missing. Harness steps queue each dialog with CallAfter, so the step returns before
 * the modal loop starts. The box handlers leave their results in the file-wide g_boxes. The
 * small-dialogs step writes those results, with the document's and view's values, as key=value
 * lines.
 */
#include "modeller/ui/SmallDialogCommands.h"

#include <fstream>
#include <string>

#include <wx/treectrl.h>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/Entity.h"
#include "modeller/model/SourceNode.h"
#include "modeller/ui/AverageLengthDlg.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/EditEntityDlg.h"
#include "modeller/ui/OptionDlg.h"
#include "modeller/ui/PointInputDlg.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/RadiusInputDlg.h"
#include "modeller/ui/SourceNodeDlg.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/ZoomDlg.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/ModelTree.h"
#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/TestHarness.h"

using namespace brisel;
using quarn::gui::WxId;

namespace {

// The drawing view's commands that do nothing.
constexpr int kViewCommandsWithoutAction[] = {32777, 32833, 32835, 32886};
// The document's.
constexpr int kDocumentCommandWithoutAction = 33049;

// Shared update handler that keeps a command enabled at all times.
void Enable(wxUpdateUIEvent& event) { event.Enable(true); }

void OnOptions(CDisplacementview& view) {
    BriselDocument* doc = view.GetDocument();
    if (!doc)
        return;
    COptionDlg dialog(&view, view, *doc);
    // The view repaints only after OK.
    if (dialog.ShowModal() == quarn::gui::kIdOk)
        view.Repaint();
}

void OnZoomBy(CDisplacementview& view) {
    CZoomDlg dialog(&view);
    // The dialog opens on the current scale. On OK the view zooms about its centre to the entered
    // scale and repaints.
    dialog.m_dScale = view.m_dScale;
    if (dialog.ShowModal() != quarn::gui::kIdOk)
        return;
    view.ZoomAboutCentre(dialog.m_dScale);
    view.Repaint();
}

void OnTreeActivated(CQuarnTreeView& tree, wxTreeEvent& event) {
    // Handled whatever the item: a double click never expands or collapses one.
    const wxTreeItemId item = event.GetItem();
    // Only segment items go on. GetItemNumber gives -1 when there is no item.
    const int data = tree.GetItemNumber(item);
    CSplitterView* window = CSplitterView::Of(&tree);
    BriselDocument* doc = window ? window->GetBriselDocument() : nullptr;
    if (!doc || TreeItemKindOf(data) != kTreeSegment)
        return;
    // The boundary comes from the parent item's number, and the segment's own index then picks the
    // entity within that boundary.
    CBoundary* boundary = doc->GetBoundary(TreeItemIndexOf(tree.GetItemNumber(tree.GetItemParent(item))));
    CEntity* entity = boundary ? boundary->GetEntity(TreeItemIndexOf(data)) : nullptr;
    if (!entity)
        return;
    CDisplacementview* view = window->GetDrawingView();
    // The highlight is taken back before the dialog opens, so it is not left on while the dialog
    // is up.
    tree.HighlightItem(item, false);
    // Selection and focus changes pass unnoticed while the dialog is up; the rebuild below
    // ends that.
    tree.SetRebuilding(1);
    // The dialog's result is ignored. The tree is rebuilt in every case, which also clears the
    // flag set above.
    RunEditEntityDialog(&tree, *entity, view, *doc);
    if (view)
        view->Repaint();
    tree.RebuildTree();
}

void OnAverageLength(CQuarnTreeView& tree) {
    CSplitterView* window = CSplitterView::Of(&tree);
    BriselDocument* doc = window ? window->GetBriselDocument() : nullptr;
    CDisplacementview* view = window ? window->GetDrawingView() : nullptr;
    if (!doc)
        return;
    // BeginAverageLength takes the selected item's number and returns the boundary to edit; when
    // it returns null, nothing opens.
    CBoundary* boundary = BeginAverageLength(*doc, view, tree.GetItemNumber(tree.GetSelection()));
    if (!boundary)
        return;
    CAverageLengthDlg dialog(&tree);
    dialog.m_dAverageLength = boundary->GetAverageLength();
    if (dialog.ShowModal() != quarn::gui::kIdOk)
        return;
    // FinishAverageLength applies the entered length, and UpdateAllViews then brings every view of
    // the document up to date.
    FinishAverageLength(*doc, *view, *boundary, dialog.m_dAverageLength);
    doc->UpdateAllViews();
}

// ---- harness steps ----

struct BoxResults {
    // Each value stays "none" until its box has closed. After that it is "1 ..." for OK or "0" for
    // Cancel.
    std::string point = "none";
    std::string radius = "none";
};
// Written by the box handlers after their dialogs close and read by WriteState. It lasts across
// steps, so a later step sees the last result.
BoxResults g_boxes;

// Joins the values in their shortest text with one space between them and none at the ends. For
// example, two values give "A B".
std::string Numbers(std::initializer_list<double> values) {
    std::string text;
    for (double v : values)
        text += (text.empty() ? "" : " ") + quarn::platform::ShortestText(v);
    return text;
}

// Takes the first byte as unsigned, so a byte above 127 does not become negative. An empty
// argument gives 0.
int TypedCharacter(const std::string& arg) { return arg.empty() ? 0 : static_cast<unsigned char>(arg[0]); }

void OpenPointBox(CDisplacementview* view, int typed) {
    CPointInputDlg dialog(view, typed);
    const bool ok = dialog.ShowModal() == quarn::gui::kIdOk;
    // OK gives "1 X Y E", where E is 1 when the point ends a line and 0 otherwise. Cancel gives
    // "0".
    g_boxes.point = ok ? "1 " + Numbers({dialog.m_x, dialog.m_y}) + (dialog.m_bEndsLine ? " 1" : " 0")
                       : "0";
}

void OpenRadiusBox(CDisplacementview* view, int typed) {
    CRadiusInputDlg dialog(view, typed);
    const bool ok = dialog.ShowModal() == quarn::gui::kIdOk;
    g_boxes.radius = ok ? "1 " + Numbers({dialog.m_dRadius}) : "0";
}

// The file is opened and truncated before the document and view are checked, so a missing document
// still leaves an empty file and returns false.
bool WriteState(const std::string& path, CSplitterView& window) {
    BriselDocument* doc = window.GetBriselDocument();
    CDisplacementview* view = window.GetDrawingView();
    std::ofstream out(path, std::ios::trunc);
    if (!out || !doc || !view)
        return false;
    out << "pointbox=" << g_boxes.point << '\n' << "radiusbox=" << g_boxes.radius << '\n';
    // Each seed line reads x, y, weight and effect radius, in that order.
    for (std::size_t i = 0; i < doc->GetSourceNodes().size(); ++i) {
        const CSourceNode& seed = *doc->GetSourceNodes()[i];
        double x = 0.0, y = 0.0;
        seed.GetPosition(&x, &y);
        out << "seed." << i << '=' << Numbers({x, y, seed.GetWeight(), seed.GetEffectRadius()})
            << '\n';
    }
    out << "view=" << Numbers({view->m_dScale, view->m_dPanX, view->m_dPanY, view->m_dSnapTolerance})
        << ' ' << view->m_bShowNodeNumbers << '\n';
    out << "doc=" << Numbers({doc->m_dLineWidth, doc->m_dNodeSize, doc->m_dWeightScale}) << ' '
        << doc->m_nSimulationSpeed << '\n';
    out << "undo=" << doc->GetUndoStack().size() << '\n';
    out << "mesh=" << doc->GetDomain().GetCellCount() << '\n';
    for (int b = 0; b < doc->GetBoundaryCount(); ++b)
        out << "boundary." << b << '=' << quarn::platform::ShortestText(doc->GetBoundary(b)->GetAverageLength()) << '\n';
    for (int e = 0; e < doc->GetEntityCount(); ++e) {
        CEntity& entity = *doc->GetEntity(e);
        double start = 0.0, end = 0.0, ownStart = 0.0, ownEnd = 0.0;
        entity.GetDefaultWeights(start, end);
        entity.GetOwnDefaultWeights(ownStart, ownEnd);
        out << "entity." << e << '=' << Numbers({start, end, ownStart, ownEnd}) << '\n';
        out << "entity." << e << ".conditions=";
        // Conditions are written as kind@t0, separated by single spaces. A leading space is added
        // from the second condition on.
        for (std::size_t c = 0; c < entity.GetConditions().size(); ++c) {
            ConditionRecord record;
            entity.GetConditions()[c]->GetRecord(record);
            out << (c ? " " : "") << record.kind << '@' << quarn::platform::ShortestText(record.t0);
        }
        out << '\n' << "entity." << e << ".highlight=" << entity.GetHighlight() << '\n';
    }
    // The result depends on the flush succeeding, so a late write error shows up as false.
    return bool(out.flush());
}

}  // namespace

// Kept outside the unnamed namespace so the header's declaration can be shared by other files.
void OnNothing(wxCommandEvent&) {}

int RunEditEntityDialog(wxWindow* parent, CEntity& entity, CDisplacementview* view,
                        BriselDocument& doc) {
    CEditEntityDlg dialog(parent, entity, view, doc);
    return dialog.ShowModal();
}

// The lambdas hold the view by reference. They are bound on that same view, so they last no longer
// than it does.
void BindSmallDialogCommands(CDisplacementview& view) {
    view.Bind(wxEVT_MENU, [&view](wxCommandEvent&) { OnOptions(view); }, WxId(ID_OPTIONS));
    view.Bind(wxEVT_UPDATE_UI, &Enable, WxId(ID_OPTIONS));
    view.Bind(wxEVT_MENU, [&view](wxCommandEvent&) { OnZoomBy(view); }, WxId(ID_ZOOM_BY));
    view.Bind(wxEVT_UPDATE_UI, &Enable, WxId(ID_ZOOM_BY));
    // Each of these commands is bound to OnNothing, so it is handled and goes no further.
    for (int command : kViewCommandsWithoutAction)
        view.Bind(wxEVT_MENU, &OnNothing, WxId(command));
}

void BindSmallDialogCommands(CQuarnTreeView& tree) {
    tree.Bind(wxEVT_TREE_ITEM_ACTIVATED, [&tree](wxTreeEvent& event) { OnTreeActivated(tree, event); });
    tree.Bind(wxEVT_MENU, [&tree](wxCommandEvent&) { OnAverageLength(tree); },
              WxId(ID_TREE_AVERAGE_LENGTH));
    tree.Bind(wxEVT_UPDATE_UI, &Enable, WxId(ID_TREE_AVERAGE_LENGTH));
}

void BindSmallDialogCommands(BriselDocument& doc) {
    doc.Bind(wxEVT_MENU, &OnNothing, WxId(kDocumentCommandWithoutAction));
}

// Steps are matched by exact name. An unknown name falls through to false.
bool RunSmallDialogStep(const quarn::gui::HarnessStep& step, CSplitterView* window) {
    if (!window)
        return false;
    CDisplacementview* view = window->GetDrawingView();
    // Worked out for every step but used only by the two box steps.
    const int typed = TypedCharacter(step.arg);
    if (step.name == "point-box") {
        // CallAfter queues the box, so the step returns before ShowModal blocks. The result
        // arrives in g_boxes only after the box closes.
        view->CallAfter([view, typed] { OpenPointBox(view, typed); });
        return true;
    }
    if (step.name == "radius-box") {
        view->CallAfter([view, typed] { OpenRadiusBox(view, typed); });
        return true;
    }
    if (step.name == "seed") {
        BriselDocument* doc = window->GetBriselDocument();
        // atoi gives 0 for text that is not a number, which selects seed 0. "-1" becomes the
        // largest size_t and fails the bound check below.
        const std::size_t index = std::size_t(std::atoi(step.arg.c_str()));
        if (!doc || index >= doc->GetSourceNodes().size())
            return false;
        CSourceNode* seed = doc->GetSourceNodes()[index].get();
        // The seed's raw pointer is taken now and used when the queued call runs. The seed must
        // still exist at that time.
        view->CallAfter([view, seed] {
            CSourceNodeDialogEditor editor(view);
            seed->Edit(editor);
        });
        return true;
    }
    // Runs at once rather than queued, so it records whatever the earlier queued boxes have left
    // in g_boxes by then.
    if (step.name == "small-dialogs")
        return WriteState(step.arg, *window);
    return false;
}
