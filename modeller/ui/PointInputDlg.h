// The one-line box "x,y = " that opens when a digit or a minus sign is typed in the drawing
// view while a command waits for a point. OK is available while the text is a whole point;
// the opener reads x and y after OK.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class CPointInputDlg : public wxDialog {
public:
    static constexpr int IDD = 276;
    static constexpr int IDC_POINT = 1254;

    // `typed`: the character typed in the drawing view.
    CPointInputDlg(wxWindow* parent, int typed);

    double m_x = 0.0;
    double m_y = 0.0;
    // A minus sign followed the second number: a chain of lines ends with this point.
    bool m_bEndsLine = false;
    int m_nChar = 0;

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_edit = nullptr;
};
