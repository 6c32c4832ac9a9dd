// The one-line box "radius = " that opens when a digit is typed in the drawing view while a
// circle waits for its radius. OK is available while the text is one number greater than 0;
// the opener reads the radius after OK.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class CRadiusInputDlg : public wxDialog {
public:
    static constexpr int IDD = 277;
    static constexpr int IDC_RADIUS = 1255;

    // `typed`: the character typed in the drawing view.
    CRadiusInputDlg(wxWindow* parent, int typed);

    double m_dRadius = 0.0;
    int m_nChar = 0;

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_edit = nullptr;
};
