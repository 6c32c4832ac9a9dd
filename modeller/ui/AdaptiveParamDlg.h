// "Adaptive parameter": the refinement and stop settings of the adaptive solver. The opener
// fills the six values and takes them back after OK; OK checks the edits in the order of
// kAdaptiveExchangeOrder and refuses the first one out of its range.
#pragma once

#include <wx/dialog.h>

class CAdaptiveParamDlg : public wxDialog {
public:
    explicit CAdaptiveParamDlg(wxWindow* parent);

    bool Validate() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    double m_dRefineFraction = 0.0;
    int m_nIndicator = -1;  // no button chosen
    double m_dScalingUpdate = 0.0;
    double m_dUnrefinementScaling = 0.0;
    double m_dAllowableError = 0.0;
    int m_nAllowableSteps = 0;
};
