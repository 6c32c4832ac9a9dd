#include "modeller/ui/MaterialCommands.h"

#include <string>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/MaterialDlg.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/SelectMaterialDlg.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

const char* const kErrorCaption = "Error";

BriselDocument* DocumentOf(const wxWindow* pane) {
    const CSplitterView* window = CSplitterView::Of(pane);
    return window ? window->GetBriselDocument() : nullptr;
}

// Reads the library of the window's place, and again while the window holds none. The check
// runs while the menus are brought up to date, so what went wrong is said afterwards.
bool CheckLibrary(wxWindow* pane, BriselDocument& doc) {
    const MaterialLibraryWatch::Check check = doc.m_materialWatch.Update(doc);
    if (!check.report.empty()) {
        const std::string report = check.report;
        pane->CallAfter([pane, report] { quarn::gui::MessageBox(pane, report, kMaterialCaption, wxOK); });
    }
    return check.enabled;
}

// The library as its file holds it now, before a dialog shows it; what stopped it being
// read, or stands in the file's place, is said.
void RefreshLibrary(wxWindow* pane, BriselDocument& doc) {
    std::string message;
    doc.RefreshMaterialLibrary(message);
    if (!message.empty()) quarn::gui::MessageBox(pane, message, kMaterialCaption, wxOK);
}

// Create (mode 1) and Show && Update (mode 2). What the dialog did goes onto the library file
// as it stands then, whichever button closed it; a material another window or program changed
// meanwhile is asked about, No keeping the file's.
void RunMaterialDialog(wxWindow* pane, int mode) {
    BriselDocument* doc = DocumentOf(pane);
    if (!doc) return;
    RefreshLibrary(pane, *doc);
    doc->m_nMaterialMode = mode;
    // The analysis file carries the current material's values: editing them changes the model.
    const std::string current = doc->CurrentMaterialText();
    CMaterialDlg dialog(pane, *doc);
    dialog.ShowModal();
    std::string message;
    const auto ask = [pane](const std::string& question) {
        return quarn::gui::AskReplace(pane, question, kMaterialCaption);
    };
    if (!doc->CommitMaterialChanges(dialog.Changes(), ask, message))
        quarn::gui::MessageBox(pane, message, kErrorCaption, wxOK);
    doc->MaterialLibraryEdited(current);
}

void SelectMaterial(wxWindow* pane) {
    BriselDocument* doc = DocumentOf(pane);
    if (!doc) return;
    RefreshLibrary(pane, *doc);
    if (!CheckLibrary(pane, *doc)) return;
    CSelectMaterialDlg dialog(pane, *doc);
    if (dialog.ShowModal() == quarn::gui::kIdOk) doc->SelectMaterial(dialog.GetChosenName());
}

void UpdateMaterialCommand(wxWindow* pane, wxUpdateUIEvent& event) {
    BriselDocument* doc = DocumentOf(pane);
    event.Enable(doc && CheckLibrary(pane, *doc));
}

}  // namespace

void BindMaterialCommands(CDisplacementview& drawingView) {
    using quarn::gui::WxId;
    CDisplacementview* view = &drawingView;
    view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { RunMaterialDialog(view, 1); }, WxId(ID_MATERIAL_CREATE));
    view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { RunMaterialDialog(view, 2); }, WxId(ID_MATERIAL_UPDATE));
    view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { SelectMaterial(view); }, WxId(ID_MATERIAL_SELECT));
    view->Bind(wxEVT_UPDATE_UI, [view](wxUpdateUIEvent& event) { event.Enable(DocumentOf(view) != nullptr); },
               WxId(ID_MATERIAL_CREATE));
    for (int command : {ID_MATERIAL_UPDATE, ID_MATERIAL_SELECT})
        view->Bind(wxEVT_UPDATE_UI, [view](wxUpdateUIEvent& event) { UpdateMaterialCommand(view, event); },
                   WxId(command));
}

void BindTreeMaterialCommand(CQuarnTreeView& treeView) {
    using quarn::gui::WxId;
    CQuarnTreeView* tree = &treeView;
    tree->Bind(wxEVT_MENU, [tree](wxCommandEvent&) { SelectMaterial(tree); }, WxId(ID_TREE_MATERIAL));
    tree->Bind(wxEVT_UPDATE_UI, [tree](wxUpdateUIEvent& event) { UpdateMaterialCommand(tree, event); },
               WxId(ID_TREE_MATERIAL));
}
