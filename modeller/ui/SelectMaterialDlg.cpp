/*
 * Fills an editable combo box with the material names from a SelectMaterialState opened on the
 * document's library. Picking an entry asks the state which material to show and opens the
 * Material dialog on it. OK hands the combo's text to the state, which either fills m_strName or
 * returns a message that refuses the input.
 */
#include "modeller/ui/SelectMaterialDlg.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/MaterialDlg.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/NumberValidator.h"

using namespace brisel;

CSelectMaterialDlg::CSelectMaterialDlg(wxWindow* parent, brisel::model::CBriselDoc& doc)
    : wxDialog(parent, IDD_SELECT_MATERIAL, kMaterialCaption), m_doc(doc) {
    quarn::gui::PrepareDialog(this);
    m_state.Open(doc.GetMaterials());
    quarn::gui::FormGrid grid(this);
    grid.Label("Material");
    m_pList = new wxComboBox(this, IDC_SELECT_MATERIAL_NAMES, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_DROPDOWN);
    for (const std::string& name : m_state.names) m_pList->Append(wxString::FromUTF8(name));
    // A negative selection from the state leaves no entry chosen and the box empty.
    if (m_state.selection >= 0) m_pList->SetSelection(m_state.selection);
    // Room for a name of twenty characters or so.
    m_pList->SetMinSize(wxSize(20 * GetCharWidth(), -1));
    grid.Add(m_pList);
    quarn::gui::FinishDialog(this, grid.Sizer(), quarn::gui::ButtonRow(this));
    m_pList->Bind(wxEVT_COMBOBOX, &CSelectMaterialDlg::OnSelectionChanged, this);
    Bind(wxEVT_BUTTON, &CSelectMaterialDlg::OnOK, this, quarn::gui::kIdOk);
}

void CSelectMaterialDlg::OnSelectionChanged(wxCommandEvent& event) {
    const int shown = m_state.OnSelectionChanged(event.GetSelection());
    // A negative index from the state means there is no material to show, so no dialog opens.
    if (shown < 0) return;
    // The chosen material, shown for a look only.
    m_doc.m_nMaterialMode = 3;
    CMaterialDlg material(this, m_doc);
    material.SetShownMaterial(shown);
    material.ShowModal();
}

void CSelectMaterialDlg::OnOK(wxCommandEvent&) {
    // The state works from the combo's text, not its selection, so a typed name is judged as well
    // as a picked one.
    m_state.text = m_pList->GetValue().utf8_string();
    const MaterialReply reply = m_state.OnOK(m_doc.GetMaterials(), m_strName);
    // RefuseInput deals with the message, and returning before EndModal keeps the dialog open for
    // another try.
    if (!reply.message.empty()) {
        quarn::gui::RefuseInput(this, m_pList, reply.message);
        return;
    }
    EndModal(quarn::gui::kIdOk);
}
