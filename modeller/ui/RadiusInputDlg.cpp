/*
 * Builds the one-row radius box and keeps OK enabled only while brisel::ReadRadiusInput reports
 * the text complete. OnOK reads the text once more, stores the radius in m_dRadius and passes the
 * click on.
 */
#include "modeller/ui/RadiusInputDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

CRadiusInputDlg::CRadiusInputDlg(wxWindow* parent, int typed)
    : wxDialog(parent, IDD, ""), m_nChar(typed) {
    PrepareDialog(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "radius = "), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             kGap);
    m_edit = new wxTextCtrl(this, IDC_RADIUS, wxString::FromUTF8(brisel::RadiusInputInitialText(typed)),
                            wxDefaultPosition, wxSize(20 * GetCharWidth(), -1));
    row->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * kGap);
    wxButton* ok = Button(this, kIdOk, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(Button(this, kIdCancel, "Cancel"), 0, wxALIGN_CENTER_VERTICAL);
    FinishDialog(this, row, nullptr);

    // The wxEVT_TEXT handler is bound only after this line, so the starting text, which
    // RadiusInputInitialText derives from the typed character, needs its own check here.
    ok->Enable(brisel::ReadRadiusInput(m_edit->GetValue().utf8_string()).complete);
    m_edit->SetFocus();
    // The caret goes after the text already placed, so further typing follows the typed character.
    m_edit->SetInsertionPointEnd();
    m_edit->Bind(wxEVT_TEXT, &CRadiusInputDlg::OnTextChanged, this);
    Bind(wxEVT_BUTTON, &CRadiusInputDlg::OnOK, this, kIdOk);
}

void CRadiusInputDlg::OnTextChanged(wxCommandEvent&) {
    FindWindow(kIdOk)->Enable(brisel::ReadRadiusInput(m_edit->GetValue().utf8_string()).complete);
}

void CRadiusInputDlg::OnOK(wxCommandEvent& event) {
    const brisel::RadiusInput radius = brisel::ReadRadiusInput(m_edit->GetValue().utf8_string());
    // A second check, so incomplete text never reaches m_dRadius. Returning without Skip keeps the
    // dialog open.
    if (!radius.complete)
        return;
    m_dRadius = radius.radius;
    // Skip lets the button event go on to the dialog's own OK handling once the radius is stored.
    event.Skip();
}
