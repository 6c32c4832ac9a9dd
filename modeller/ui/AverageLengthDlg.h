// The "Average Length" box of a boundary, opened from the model tree.
#pragma once

#include <wx/dialog.h>

class CAverageLengthDlg : public wxDialog {
public:
    static constexpr int IDD = 254;

    explicit CAverageLengthDlg(wxWindow* parent);

    double m_dAverageLength = 0.0;
};
