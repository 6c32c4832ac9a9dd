/*
 * Builds the dialog's controls once, then runs every user action through the same cycle: TakeData
 * copies the controls into m_state, a MaterialDialogState method decides and returns a
 * MaterialReply, ShowState writes the state back into the controls, and Follow shows the reply's
 * message or ends the modal loop. ShowModal opens the state in the document's material mode before
 * the window appears. A reply that carries a question is asked with Ask, and the Yes or No goes
 * back to the state through a second call. The document's material list is read afresh through
 * GetMaterials on each call rather than held by the dialog.
 */
#include "modeller/ui/MaterialDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/model/BriselDoc.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/NumberValidator.h"

using namespace brisel;

namespace {

wxString Text(const std::string& text) { return wxString::FromUTF8(text); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// A box without a caption of its own takes the program's title.
std::string CaptionOf(const MaterialReply& reply) {
    // A reply with its own caption keeps it; with no running application there is no title to
    // take, so the empty caption is returned unchanged.
    if (!reply.caption.empty() || !wxTheApp) return reply.caption;
    return Utf8(wxTheApp->GetAppDisplayName());
}

}  // namespace

CMaterialDlg::CMaterialDlg(wxWindow* parent, brisel::model::CBriselDoc& doc)
    : wxDialog(parent, IDD_MATERIAL, kMaterialCaption), m_doc(doc) {
    quarn::gui::PrepareDialog(this);

    // The name: an edit for a new material, the library's names with Modify and Delete
    // for the others; one of the two shows.
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Material Name :"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 quarn::gui::kGap);
    m_pName = new wxTextCtrl(this, IDC_MATERIAL_NAME);
    nameRow->Add(m_pName, 1, wxALIGN_CENTER_VERTICAL);
    m_pNames = new wxComboBox(this, IDC_MATERIAL_NAMES, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_DROPDOWN);
    nameRow->Add(m_pNames, 1, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(quarn::gui::Button(this, IDC_MATERIAL_MODIFY, "Modify"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                 quarn::gui::kGap);
    nameRow->Add(quarn::gui::Button(this, IDC_MATERIAL_DELETE, "Delete"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                 quarn::gui::kGap);

    // The model and its options.
    wxStaticBoxSizer* modelBox = quarn::gui::GroupBox(this, "Constitutive Model");
    // The group's controls are children of the static box rather than of the dialog, which is why
    // ShowState also walks its children's children.
    wxWindow* modelParent = modelBox->GetStaticBox();
    quarn::gui::FormGrid options(modelParent);
    // An empty entry takes the place that the other lists give to a label, so the model list has
    // none.
    options.Add(nullptr);
    m_lists[kModelList] = options.DropDown(kMaterialListIds[kModelList], {});
    // The loop relies on the list indices from kFailureList to kRateList being contiguous; each of
    // them gets a label and a drop-down.
    for (int list = kFailureList; list <= kRateList; ++list) {
        options.Label(kMaterialListLabels[list], kMaterialListLabelIds[list]);
        m_lists[list] = options.DropDown(kMaterialListIds[list], {});
    }
    modelBox->Add(options.Sizer(), 1, wxEXPAND | wxALL, quarn::gui::kGap);

    // The properties the model has.
    wxStaticBoxSizer* propertyBox = quarn::gui::GroupBox(this, "Properties", IDC_MATERIAL_PROPERTIES);
    quarn::gui::FormGrid properties(propertyBox->GetStaticBox());
    for (int i = 0; i < kPropertyCount; ++i) {
        properties.Label(kPropertyLabels[i], kPropertyLabelIds[i]);
        m_edits[i] = properties.Edit(kPropertyEditIds[i]);
    }
    propertyBox->Add(properties.Sizer(), 1, wxEXPAND | wxALL, quarn::gui::kGap);

    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    groups->Add(modelBox, 1, wxEXPAND);
    groups->Add(propertyBox, 1, wxEXPAND | wxLEFT, quarn::gui::kBorder);

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(nameRow, 0, wxEXPAND | wxBOTTOM, quarn::gui::kBorder);
    body->Add(groups, 1, wxEXPAND);
    quarn::gui::FinishDialog(this, body, quarn::gui::ButtonRow(this));

    // The lambda passes each choice's index, so one OnList serves every list.
    for (int list = 0; list < kMaterialListCount; ++list)
        m_lists[list]->Bind(wxEVT_CHOICE, [this, list](wxCommandEvent&) { OnList(list); });
    m_pNames->Bind(wxEVT_COMBOBOX, &CMaterialDlg::OnNameChosen, this);
    Bind(wxEVT_BUTTON, &CMaterialDlg::OnOK, this, quarn::gui::kIdOk);
    Bind(wxEVT_BUTTON, &CMaterialDlg::OnModify, this, IDC_MATERIAL_MODIFY);
    Bind(wxEVT_BUTTON, &CMaterialDlg::OnDelete, this, IDC_MATERIAL_DELETE);
}

int CMaterialDlg::ShowModal() {
    // When Open replies close, the window is never shown and the caller still sees OK.
    const MaterialReply reply = m_state.Open(m_doc.m_nMaterialMode, m_doc.GetMaterials(), m_nShown);
    if (reply.close) return quarn::gui::kIdOk;
    ShowState();
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CMaterialDlg::TakeData() {
    // Every control is copied, hidden ones included, so the state sees both the name edit and the
    // names box text.
    for (int list = 0; list < kMaterialListCount; ++list) m_state.selection[list] = m_lists[list]->GetSelection();
    m_state.name = Utf8(m_pName->GetValue());
    m_state.namesText = Utf8(m_pNames->GetValue());
    for (int i = 0; i < kPropertyCount; ++i) m_state.propertyTexts[i] = Utf8(m_edits[i]->GetValue());
}

void CMaterialDlg::ShowState() {
    for (wxWindow* child : GetChildren()) {
        // Visibility is decided by control id; only positive ids are asked about, so controls made
        // with wxID_ANY (which get negative ids) keep whatever visibility they have.
        if (child->GetId() > 0) child->Show(m_state.IsShown(child->GetId()));
        for (wxWindow* inner : child->GetChildren())
            if (inner->GetId() > 0) inner->Show(m_state.IsShown(inner->GetId()));
    }
    for (int list = 0; list < kMaterialListCount; ++list) {
        wxChoice* choice = m_lists[list];
        // Entries are appended only the first time a list is marked filled while still empty, and
        // the shown code never clears them.
        if (m_state.filled[list] && choice->IsEmpty())
            for (const std::string& entry : MaterialListEntries(list)) choice->Append(Text(entry));
        const int selection = m_state.selection[list];
        // A selection outside the entries becomes no selection: for example, 3 on a two-entry list
        // gives wxNOT_FOUND.
        choice->SetSelection(selection >= 0 && unsigned(selection) < choice->GetCount() ? selection : wxNOT_FOUND);
    }
    // Only text that differs is written, and ChangeValue sends no text event back into the dialog.
    if (Utf8(m_pName->GetValue()) != m_state.name) m_pName->ChangeValue(Text(m_state.name));

    // The names box is rebuilt only when its count or any entry differs from the state's names.
    bool namesChanged = m_pNames->GetCount() != m_state.names.size();
    for (unsigned i = 0; !namesChanged && i < m_pNames->GetCount(); ++i)
        namesChanged = Utf8(m_pNames->GetString(i)) != m_state.names[i];
    if (namesChanged) {
        m_pNames->Clear();
        for (const std::string& name : m_state.names) m_pNames->Append(Text(name));
    }
    // Clear drops the selection, so after a rebuild it is set again even if the index is the same.
    if (m_state.nameSelection >= 0 && (namesChanged || m_pNames->GetSelection() != m_state.nameSelection))
        m_pNames->SetSelection(m_state.nameSelection);
    // The free text is written after the selection, because selecting an entry replaces the box's
    // text; the state's text is the one that stays.
    if (Utf8(m_pNames->GetValue()) != m_state.namesText) m_pNames->ChangeValue(Text(m_state.namesText));

    for (int i = 0; i < kPropertyCount; ++i)
        if (Utf8(m_edits[i]->GetValue()) != m_state.propertyTexts[i])
            m_edits[i]->ChangeValue(Text(m_state.propertyTexts[i]));
    // Showing and hiding controls changes the needed size.
    quarn::gui::Refit(this);
}

bool CMaterialDlg::Follow(const MaterialReply& reply) {
    if (!reply.message.empty()) {
        // A message tied to a control that exists is shown as a refusal at that control; any other
        // message goes into a message box.
        wxWindow* control = reply.focus ? FindWindow(reply.focus) : nullptr;
        if (control)
            quarn::gui::RefuseInput(this, control, reply.message);
        else
            quarn::gui::MessageBox(this, reply.message, CaptionOf(reply), wxOK);
    }
    if (reply.close) {
        // Returning false tells callers not to call ShowState on a dialog that is closing.
        EndModal(quarn::gui::kIdOk);
        return false;
    }
    return true;
}

bool CMaterialDlg::Ask(const MaterialReply& reply, long icon) {
    return quarn::gui::MessageBox(this, reply.question, CaptionOf(reply), wxYES_NO | icon) == wxYES;
}

void CMaterialDlg::OnList(int list) {
    TakeData();
    const MaterialReply reply = m_state.OnListChanged(list, m_lists[list]->GetSelection());
    // The layout first, then what the choice has to say.
    ShowState();
    Follow(reply);
}

void CMaterialDlg::OnNameChosen(wxCommandEvent& event) {
    TakeData();
    m_state.OnNameChosen(event.GetSelection(), m_doc.GetMaterials());
    ShowState();
}

void CMaterialDlg::OnOK(wxCommandEvent&) {
    TakeData();
    const MaterialReply reply = m_state.OnOK(m_doc.GetMaterials());
    // Without a question, Follow either shows a refusal or closes the dialog; with one, the Yes or
    // No goes to OnCreateAnother, and the resulting state is shown only if the dialog goes on.
    if (reply.question.empty()) {
        Follow(reply);
        return;
    }
    const MaterialReply next = m_state.OnCreateAnother(Ask(reply, wxICON_QUESTION));
    if (Follow(next)) ShowState();
}

void CMaterialDlg::OnModify(wxCommandEvent&) {
    TakeData();
    const MaterialReply reply = m_state.OnModify(m_doc.GetMaterials());
    if (reply.question.empty()) {
        Follow(reply);
        return;
    }
    // No stops here, and ConfirmModify is not called.
    if (!Ask(reply, 0)) return;
    const MaterialReply next = m_state.ConfirmModify(m_doc.GetMaterials());
    if (Follow(next)) ShowState();
}

void CMaterialDlg::OnDelete(wxCommandEvent&) {
    TakeData();
    const MaterialReply reply = m_state.OnDelete(m_doc.GetMaterials());
    // Only the question is used from OnDelete's reply; No stops before ConfirmDelete.
    if (reply.question.empty() || !Ask(reply, 0)) return;
    const MaterialReply next = m_state.ConfirmDelete(m_doc.GetMaterials());
    if (Follow(next)) ShowState();
}
