/*
 * Lays out the "Edit entity" window and passes its events to EditEntityLogic, which keeps the
 * rules and calls back through the host methods to repaint and to ask questions. The constructor
 * builds the controls, then creates the logic and fills the list and weight fields from it; events
 * are bound last. Deleting a condition refills the list, and deleting the entity also tries to
 * accept the dialog.
 */
#include "modeller/ui/EditEntityDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/ConditionDialogEditor.h"
#include "modeller/ui/Displacementview.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/NumberValidator.h"

using namespace quarn::gui;

CEditEntityDlg::CEditEntityDlg(wxWindow* parent, brisel::model::CEntity& entity,
                               CDisplacementview* view, BriselDocument& doc)
    : wxDialog(parent, IDD, "Edit entity"),
      m_pView(view),
      m_editor(std::make_unique<CConditionDialogEditor>(this, view, &doc.GetDomain())) {
    PrepareDialog(this);

    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(new wxStaticText(this, IDC_CONDITIONS_LABEL, "Associated boundary conditions"),
                    0, wxBOTTOM, kGap);
    // The list is sized to about eight lines of text and stretches with the column.
    m_list = new wxListBox(this, IDC_CONDITIONS, wxDefaultPosition, wxSize(-1, 8 * GetCharHeight()),
                           0, nullptr, wxLB_SINGLE);
    listColumn->Add(m_list, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(Button(this, IDC_DELETE_CONDITION, "Delete condition"), 0, wxEXPAND | wxBOTTOM, kGap);
    buttons->Add(Button(this, IDC_EDIT_CONDITION, "Edit condition"), 0, wxEXPAND | wxBOTTOM, kGap);
    buttons->Add(Button(this, IDC_DELETE_ENTITY, "Delete entity"), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(listColumn, 1, wxEXPAND | wxRIGHT, 2 * kGap);
    // Level with the list, below its label.
    top->Add(buttons, 0, wxTOP, GetCharHeight() + kGap);

    wxStaticBoxSizer* group = GroupBox(this, "");
    FormGrid weights(group->GetStaticBox());
    weights.Label("Default weight 0");
    m_startWeight = weights.Edit(IDC_START_WEIGHT);
    weights.Label("Default weight 1");
    m_endWeight = weights.Edit(IDC_END_WEIGHT);
    group->Add(weights.Sizer(), 1, wxEXPAND | wxALL, kGap);

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(top, 1, wxEXPAND | wxBOTTOM, 2 * kGap);
    body->Add(group, 0, wxEXPAND);
    FinishDialog(this, body, ButtonRow(this));

    // The logic is created only once the controls exist, because it is given this dialog as its
    // host and the fields are filled right after. ChangeValue fills them without firing a text
    // event.
    m_logic = std::make_unique<brisel::EditEntityLogic>(entity, doc, *this);
    FillList();
    m_startWeight->ChangeValue(wxString::FromUTF8(m_logic->StartWeightText()));
    m_endWeight->ChangeValue(wxString::FromUTF8(m_logic->EndWeightText()));

    m_list->Bind(wxEVT_LISTBOX, &CEditEntityDlg::OnSelectionChanged, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &CEditEntityDlg::OnEditCondition, this);
    Bind(wxEVT_BUTTON, &CEditEntityDlg::OnEditCondition, this, IDC_EDIT_CONDITION);
    Bind(wxEVT_BUTTON, &CEditEntityDlg::OnDeleteCondition, this, IDC_DELETE_CONDITION);
    Bind(wxEVT_BUTTON, &CEditEntityDlg::OnDeleteEntity, this, IDC_DELETE_ENTITY);
    Bind(wxEVT_BUTTON, &CEditEntityDlg::OnOK, this, kIdOk);
    Bind(wxEVT_BUTTON, &CEditEntityDlg::OnCancel, this, kIdCancel);
}

// The logic goes first: it settles what is still open and gives the highlights back.
CEditEntityDlg::~CEditEntityDlg() { m_logic.reset(); }

// The view may be null, and then nothing is repainted.
void CEditEntityDlg::RepaintDrawing() {
    if (m_pView)
        m_pView->Repaint();
}

bool CEditEntityDlg::AskOkCancel(const std::string& text, const std::string& caption) {
    return MessageBox(this, text, caption, wxOK | wxCANCEL) == wxOK;
}

bool CEditEntityDlg::AskYesNo(const std::string& text, const std::string& caption) {
    return MessageBox(this, text, caption, wxYES_NO) == wxYES;
}

void CEditEntityDlg::FillList() {
    m_list->Clear();
    for (const std::string& line : m_logic->Lines())
        m_list->Append(wxString::FromUTF8(line));
    // A selection is restored only when the logic has one; -1 leaves the list unselected.
    if (m_logic->Selection() >= 0)
        m_list->SetSelection(m_logic->Selection());
}

// GetSelection gives -1 when nothing is selected, and that value is passed on as it is.
void CEditEntityDlg::OnSelectionChanged(wxCommandEvent&) { m_logic->Select(m_list->GetSelection()); }

void CEditEntityDlg::OnEditCondition(wxCommandEvent&) {
    m_logic->EditCondition(*m_editor);
}

void CEditEntityDlg::OnDeleteCondition(wxCommandEvent&) {
    if (m_logic->DeleteCondition())
        FillList();
}

// Once the entity is deleted, the list is refilled and Accept checks the weights; if a weight is
// refused, the dialog stays open with the entity already gone.
void CEditEntityDlg::OnDeleteEntity(wxCommandEvent&) {
    if (!m_logic->DeleteEntity())
        return;
    FillList();
    Accept();
}

void CEditEntityDlg::OnOK(wxCommandEvent&) { Accept(); }

void CEditEntityDlg::Accept() {
    // The logic sets bad to the field at fault: 0 points at the start weight, and any other value
    // at the end weight.
    int bad = -1;
    std::string message;
    if (!m_logic->Ok(m_startWeight->GetValue().utf8_string(), m_endWeight->GetValue().utf8_string(),
                     bad, message)) {
        RefuseInput(this, bad == 0 ? m_startWeight : m_endWeight, message);
        return;
    }
    EndModal(kIdOk);
}

// After the logic cancels, Skip lets wxDialog's default Cancel handling close the dialog.
void CEditEntityDlg::OnCancel(wxCommandEvent& event) {
    m_logic->Cancel();
    event.Skip();
}
