/*
 * Builds the zoom dialog from the first ZoomFields entry: a number edit bound to m_dScale and a
 * wrapping spin button beside it. Spin clicks and the up and down keys in the edit all go through
 * Step. Step rewrites the edit from ZoomSpinText and moves m_position and the spin control
 * together, so the next spin event can be compared with where the arrows stood.
 */
#include "modeller/ui/ZoomDlg.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

CZoomDlg::CZoomDlg(wxWindow* parent) : wxDialog(parent, IDD, "Zoom - Set scale factor") {
    PrepareDialog(this);
    FormGrid grid(this, 3);
    const brisel::NumberFieldSpec& field = brisel::ZoomFields().front();
    grid.Label(field.label);
    m_edit = grid.NumberEdit(field.control, &m_dScale, field.rule);
    m_spin = new wxSpinButton(this, IDC_SPIN, wxDefaultPosition, wxDefaultSize,
                              wxSP_VERTICAL | wxSP_WRAP | wxSP_ARROW_KEYS);
    m_spin->SetRange(brisel::kZoomSpinMinimum, brisel::kZoomSpinMaximum);
    grid.Add(m_spin, wxALIGN_CENTER_VERTICAL);
    // The edit grows, not the arrows beside it.
    grid.Sizer()->RemoveGrowableCol(2);
    grid.Sizer()->AddGrowableCol(1, 1);
    FinishDialog(this, grid.Sizer(), ButtonRow(this));

    m_spin->Bind(wxEVT_SPIN, &CZoomDlg::OnSpin, this);
    m_edit->Bind(wxEVT_KEY_DOWN, &CZoomDlg::OnKeyDown, this);
}

bool CZoomDlg::TransferDataToWindow() {
    if (!wxDialog::TransferDataToWindow())
        return false;
    // Runs after the base class has filled the edit. Step 0 turns its text into the arrows'
    // position without moving it.
    m_position = std::stoi(brisel::ZoomSpinText(m_edit->GetValue().utf8_string(), 0));
    m_spin->SetValue(m_position);
    return true;
}

void CZoomDlg::Step(int step) {
    const std::string text = brisel::ZoomSpinText(m_edit->GetValue().utf8_string(), step);
    m_position = std::stoi(text);
    m_spin->SetValue(m_position);
    m_edit->SetValue(wxString::FromUTF8(text));
    m_edit->SetInsertionPointEnd();
}

void CZoomDlg::OnSpin(wxSpinEvent& event) {
    // The control wraps as the steps do; which way it went follows from where it stood.
    const int now = event.GetPosition();
    // A move from 200 to 1 is the wrap upward. A move from 1 to 200 matches neither test, so it
    // counts as down, as does 5 to 4.
    const bool up = now == m_position + 1 ||
                    (m_position == brisel::kZoomSpinMaximum && now == brisel::kZoomSpinMinimum);
    Step(up ? 1 : -1);
}

void CZoomDlg::OnKeyDown(wxKeyEvent& event) {
    // The arrow keys in the edit work the arrows, as beside any such edit.
    if (event.GetKeyCode() == WXK_UP)
        Step(1);
    else if (event.GetKeyCode() == WXK_DOWN)
        Step(-1);
    else
        event.Skip();
}
