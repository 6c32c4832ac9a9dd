/*
 * Starts the dialog's edit from text derived from the typed character, and ReadPointInput parses
 * the text on every change so that OK is enabled only while it holds a whole point. OnOK parses
 * the text once more, fills m_x, m_y and m_bEndsLine, and passes the event on so the dialog
 * closes.
 */
#include "modeller/ui/PointInputDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

CPointInputDlg::CPointInputDlg(wxWindow* parent, int typed)
    : wxDialog(parent, IDD, ""), m_nChar(typed) {
    PrepareDialog(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "x,y = "), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    m_edit = new wxTextCtrl(this, IDC_POINT, wxString::FromUTF8(brisel::PointInputInitialText(typed)),
                            wxDefaultPosition, wxSize(24 * GetCharWidth(), -1));
    row->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * kGap);
    wxButton* ok = Button(this, kIdOk, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(Button(this, kIdCancel, "Cancel"), 0, wxALIGN_CENTER_VERTICAL);
    // There is no separate button row; OK and Cancel sit in the same row as the edit.
    FinishDialog(this, row, nullptr);

    // The initial state is set by hand because the text handler is bound only afterwards.
    ok->Enable(brisel::ReadPointInput(m_edit->GetValue().utf8_string()).complete);
    m_edit->SetFocus();
    // The caret goes to the end so typing continues after the character already placed.
    m_edit->SetInsertionPointEnd();
    m_edit->Bind(wxEVT_TEXT, &CPointInputDlg::OnTextChanged, this);
    Bind(wxEVT_BUTTON, &CPointInputDlg::OnOK, this, kIdOk);
}

void CPointInputDlg::OnTextChanged(wxCommandEvent&) {
    FindWindow(kIdOk)->Enable(brisel::ReadPointInput(m_edit->GetValue().utf8_string()).complete);
}

void CPointInputDlg::OnOK(wxCommandEvent& event) {
    const brisel::PointInput point = brisel::ReadPointInput(m_edit->GetValue().utf8_string());
    // An incomplete point leaves the dialog open and its values unchanged.
    if (!point.complete)
        return;
    m_x = point.x;
    m_y = point.y;
    m_bEndsLine = point.endsLine;
    // Skip lets the OK button's default handling run after the values are stored.
    event.Skip();
}
