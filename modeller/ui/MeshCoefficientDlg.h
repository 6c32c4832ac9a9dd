// "Coefficient for Mesh": the two coefficients of the mesher, Alpha and Beta, both greater
// than 0. The opener fills m_dAlpha and m_dBeta and takes them back after OK.
#pragma once

#include <wx/dialog.h>

class CMeshCoefficientDlg : public wxDialog {
public:
    static constexpr int IDD = 167;
    static constexpr int IDC_ALPHA = 1135;
    static constexpr int IDC_BETA = 1136;

    explicit CMeshCoefficientDlg(wxWindow* parent);

    double m_dAlpha = 0.0;
    double m_dBeta = 0.0;
};

class CDisplacementview;

// The drawing view's command "Discrete Coefficient": the dialog on the document's Alpha and
// Beta, stored back on OK.
void BindMeshCoefficientCommand(CDisplacementview& view);
