// What the four boundary-condition dialogs share: they forward every control event to the
// dialog logic (ConditionDialogState) and copy the control states back, show its refusal
// at OK, and end with OK or Cancel. Each dialog class only lays out its own controls.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "modeller/ui/core/ConditionDialogState.h"

class CDisplacementview;
class wxSizer;

namespace brisel::model {
class CBoundaryCondition;
class CDomain;
}  // namespace brisel::model

class CConditionDlg : public wxDialog {
public:
    // Runs the dialog modally: 1 after OK, 0 after Cancel.
    int Run();

protected:
    // view may be null (nothing is repainted), domain too (no mesh to clear).
    CConditionDlg(wxWindow* parent, brisel::model::CBoundaryCondition& condition,
                  CDisplacementview* view, brisel::model::CDomain* domain);

    const brisel::ConditionDialogIds& Ids() const { return m_state.Ids(); }

    // The edits of the position, the value and the weight: a row for the start and one for
    // the end point of a span, or one for the point of a point condition.
    wxSizer* PositionGrid(const std::string& valueHeading);
    // "Displacement along" with its list, and the angle edit followed by its unit.
    wxSizer* DisplacementDirection(const std::string& unit);
    // The group of the two direction pictures with their radio buttons (below or beside
    // each picture), then "Angle relative to" with its list and the angle edit.
    wxSizer* LoadDirection(const std::string& caption, int groupId, bool radioBelow,
                           const std::string& unit);
    wxWindow* Marker(const std::string& text);
    // Puts the body above the buttons, fills the controls from the condition and fits the
    // dialog around what is shown. The last call of every constructor.
    void Finish(wxSizer* body);

private:
    // Copies every control's text, state, selection and check from the logic.
    void ShowStates();
    void ShowText(int id);

    void OnText(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnRadio(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    brisel::ConditionDialogState m_state;
    brisel::model::CDomain* m_domain;
};
