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
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

const char* const kErrorCaption = "Error";

BriselDocument* DocumentOf(const wxWindow* pane) {
    const CSplitterView* window = CSplitterView::Of(pane);
    return window ? window->GetBriselDocument() : nullptr;
}

// Reads the library when it is empty and has not been read from its place yet. The check
// runs while the menus are brought up to date, so what went wrong is said afterwards.
bool CheckLibrary(wxWindow* pane, BriselDocument& doc) {
    const MaterialLibraryWatch::Check check = doc.m_materialWatch.Update(doc);
    if (!check.report.empty()) {
        const std::string report = check.report;
        pane->CallAfter([pane, report] { quarn::gui::MessageBox(pane, report, kMaterialCaption, wxOK); });
    }
    return check.enabled;
}

void SaveLibrary(wxWindow* pane, BriselDocument& doc) {
    std::string message;
    if (!doc.SaveMaterialFile(message)) quarn::gui::MessageBox(pane, message, kErrorCaption, wxOK);
}

// Create (mode 1) and Show && Update (mode 2). The library file is written after OK, and
// after Cancel when the dialog changed the library, so that it holds what the document holds.
void RunMaterialDialog(wxWindow* pane, int mode) {
    BriselDocument* doc = DocumentOf(pane);
    if (!doc) return;
    // A library not read yet would be written over by the first material created.
    CheckLibrary(pane, *doc);
    doc->m_nMaterialMode = mode;
    // The analysis file carries the current material's values: editing them changes the model.
    const std::string current = doc->CurrentMaterialText();
    CMaterialDlg dialog(pane, *doc);
    const int result = dialog.ShowModal();
    if (result == quarn::gui::kIdOk || dialog.LibraryChanged()) SaveLibrary(pane, *doc);
    doc->MaterialLibraryEdited(current);
}

void SelectMaterial(wxWindow* pane) {
    BriselDocument* doc = DocumentOf(pane);
    if (!doc || !CheckLibrary(pane, *doc)) return;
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
