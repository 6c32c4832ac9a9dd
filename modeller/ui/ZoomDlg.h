// "Zoom - Set scale factor": the drawing view's scale, with arrows beside the edit that step
// it as a whole number from 1 to 200 and wrap round. The opener fills m_dScale and zooms
// about the window's centre to it on OK.
#pragma once

#include <wx/dialog.h>

class wxSpinButton;
class wxSpinEvent;
class wxKeyEvent;
class wxTextCtrl;

class CZoomDlg : public wxDialog {
public:
    static constexpr int IDD = 134;
    static constexpr int IDC_SCALE = 1007;
    static constexpr int IDC_SPIN = 1214;

    explicit CZoomDlg(wxWindow* parent);

    bool TransferDataToWindow() override;

    double m_dScale = 1.0;

private:
    // One step of the arrows: +1 up, -1 down.
    void Step(int step);
    void OnSpin(wxSpinEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxTextCtrl* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
    int m_position = 1;  // where the arrows stand
};
