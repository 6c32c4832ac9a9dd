/*
 * The dialog base shared by the boundary-condition dialogs. All values, visibility, enabled states
 * and texts are held by m_state and keyed by control id; Ids() names those controls. The layout
 * builders (PositionGrid, DisplacementDirection, LoadDirection and Marker) create controls with
 * those ids. Finish must come after them, because it opens the state and fills each control found
 * by id. Event handlers pass each change to m_state and redraw only the controls it reports. OK is
 * refused until CheckForOk passes and then applies the values with the domain. Every other way the
 * dialog ends restores the condition.
 */
#include "modeller/ui/ConditionDlg.h"

#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/PictureBitmap.h"
#include "modeller/ui/core/DirectionBitmaps.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/NumberValidator.h"

namespace {

// Every control the logic keeps a state for, in the dialog's order.
std::vector<int> ControlIds(const brisel::ConditionDialogIds& ids) {
    std::vector<int> all;
    for (int row = 0; row < 2; ++row)
        for (int id : {ids.relative[row], ids.x[row], ids.y[row], ids.value[row], ids.weight[row]})
            all.push_back(id);
    for (int id : {ids.xLabel, ids.yLabel, ids.angle, ids.directionList, ids.fixedAngleList,
                   ids.radioOnto, ids.radioAway, ids.marker})
        all.push_back(id);
    std::vector<int> present;
    for (int id : all)
        if (id != 0)
            present.push_back(id);
    return present;
}

}  // namespace

// m_state gets the condition and a repaint callback, which does nothing when view is null.
CConditionDlg::CConditionDlg(wxWindow* parent, brisel::model::CBoundaryCondition& condition,
                             CDisplacementview* view, brisel::model::CDomain* domain)
    : wxDialog(parent, wxID_ANY, ""),
      m_state(condition,
              [view] {
                  if (view)
                      view->Repaint();
              }),
      m_domain(domain) {
    SetId(Ids().templateId);
    SetTitle(wxString::FromUTF8(Ids().caption));
    quarn::gui::PrepareDialog(this);
    // One handler per event kind serves every control; the handlers tell controls apart by event
    // id.
    Bind(wxEVT_TEXT, &CConditionDlg::OnText, this);
    Bind(wxEVT_CHOICE, &CConditionDlg::OnChoice, this);
    Bind(wxEVT_CHECKBOX, &CConditionDlg::OnCheckBox, this);
    Bind(wxEVT_RADIOBUTTON, &CConditionDlg::OnRadio, this);
    // OK and Cancel are bound by their ids, so they do not reach the other button handlers.
    Bind(wxEVT_BUTTON, &CConditionDlg::OnOk, this, quarn::gui::kIdOk);
    Bind(wxEVT_BUTTON, &CConditionDlg::OnCancel, this, quarn::gui::kIdCancel);
    Bind(wxEVT_CLOSE_WINDOW, &CConditionDlg::OnClose, this);
}

int CConditionDlg::Run() {
    if (ShowModal() == quarn::gui::kIdOk)
        return 1;
    // However the dialog ended without OK (Cancel, Escape, the close box, or ended from
    // outside), the condition goes back to the record it started from.
    m_state.Cancel();
    return 0;
}

// A six-column grid: an empty corner, then five headings. When relative[1] is nonzero the dialog
// has a span and two rows (Start Point, End Point); otherwise it has one Location row. Each row
// holds five edits.
wxSizer* CConditionDlg::PositionGrid(const std::string& valueHeading) {
    const brisel::ConditionDialogIds& ids = Ids();
    quarn::gui::FormGrid grid(this, 6);
    grid.Add(nullptr);
    grid.Label("Relative (0..1)");
    grid.Label("X", ids.xLabel);
    grid.Label("Y", ids.yLabel);
    grid.Label(valueHeading);
    grid.Label("Discrete Weight");
    const bool span = ids.relative[1] != 0;
    for (int row = 0; row < (span ? 2 : 1); ++row) {
        grid.Label(!span ? "Location" : row == 0 ? "Start Point" : "End Point");
        for (int id : {ids.relative[row], ids.x[row], ids.y[row], ids.value[row], ids.weight[row]})
            grid.Edit(id);
    }
    return grid.Sizer();
}

// A horizontal row with a label, the direction list, "Angle", the angle edit (the only part that
// stretches) and the unit. No item is selected here; ShowStates selects it.
wxSizer* CConditionDlg::DisplacementDirection(const std::string& unit) {
    const brisel::ConditionDialogIds& ids = Ids();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const auto label = [&](const std::string& text, int gap) {
        row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text)), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    };
    label("Displacement along", 0);
    auto* list = new wxChoice(this, ids.directionList);
    for (const std::string& entry : brisel::DisplacementDirectionEntries())
        list->Append(wxString::FromUTF8(entry));
    row->Add(list, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, quarn::gui::kGap);
    label("Angle", 3 * quarn::gui::kGap);
    row->Add(new wxTextCtrl(this, ids.angle), 1, wxLEFT | wxALIGN_CENTER_VERTICAL,
             quarn::gui::kGap);
    label(unit, quarn::gui::kGap);
    return row;
}

// The two pictures and radio buttons are children of the static box. Only the first radio has
// wxRB_GROUP, so both belong to one group. With radioBelow each radio sits under its picture,
// otherwise to its right. The three-column angle grid makes two rows: the label, the list and a
// blank cell, then a blank cell, the edit and the unit.
wxSizer* CConditionDlg::LoadDirection(const std::string& caption, int groupId, bool radioBelow,
                                      const std::string& unit) {
    const brisel::ConditionDialogIds& ids = Ids();
    wxStaticBoxSizer* group = quarn::gui::GroupBox(this, caption, groupId, wxHORIZONTAL);
    wxWindow* box = group->GetStaticBox();
    bool first = true;
    for (const auto& [resource, id] : {std::pair{brisel::IDB_DIRECTION_ONTO, ids.radioOnto},
                                       std::pair{brisel::IDB_DIRECTION_AWAY, ids.radioAway}}) {
        brisel::Picture picture;
        brisel::DirectionBitmap(resource, picture);
        auto* cell = new wxBoxSizer(radioBelow ? wxVERTICAL : wxHORIZONTAL);
        cell->Add(new wxStaticBitmap(box, wxID_ANY, PictureToBitmap(picture)), 0,
                  wxALIGN_CENTER);
        cell->Add(new wxRadioButton(box, id, "", wxDefaultPosition, wxDefaultSize,
                                    first ? wxRB_GROUP : 0),
                  0, wxALIGN_CENTER | (radioBelow ? wxTOP : wxLEFT), quarn::gui::kGap);
        group->Add(cell, 0, wxALL, quarn::gui::kGap);
        first = false;
    }

    quarn::gui::FormGrid angle(this, 3);
    angle.Label("Angle relative to");
    angle.DropDown(ids.fixedAngleList, brisel::AngleReferenceEntries());
    angle.Add(nullptr);
    angle.Add(nullptr);
    angle.Edit(ids.angle);
    angle.Label(unit);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(group, 0, wxEXPAND);
    row->Add(angle.Sizer(), 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 3 * quarn::gui::kGap);
    return row;
}

// Uses the marker id, so ShowStates and OnCheckBox handle it like every other control.
wxWindow* CConditionDlg::Marker(const std::string& text) {
    return new wxCheckBox(this, Ids().marker, wxString::FromUTF8(text));
}

void CConditionDlg::Finish(wxSizer* body) {
    // The state is opened before ShowStates, so the controls show the condition's starting values.
    m_state.Open();
    ShowStates();
    // The fields are as wide as the values they open with (coordinates and weights have up
    // to seventeen digits).
    for (int id : ControlIds(Ids()))
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
            quarn::gui::FitEditToText(edit);
    quarn::gui::FinishDialog(this, body, quarn::gui::ButtonRow(this, Ids().help));
}

// Only an edit control is updated; an id belonging to any other kind of control is ignored.
void CConditionDlg::ShowText(int id) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
        // No text event: what the dialog shows is not an edit.
        edit->ChangeValue(wxString::FromUTF8(m_state.Text(id)));
}

// Missing controls are skipped. Each control takes only the state that fits its type. Static texts
// are included because the X and Y labels can change their wording.
void CConditionDlg::ShowStates() {
    for (int id : ControlIds(Ids())) {
        wxWindow* control = FindWindow(id);
        if (!control)
            continue;
        control->Show(m_state.IsShown(id));
        control->Enable(m_state.IsEnabled(id));
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
            edit->ChangeValue(wxString::FromUTF8(m_state.Text(id)));
        else if (auto* list = dynamic_cast<wxChoice*>(control))
            list->SetSelection(m_state.Selection(id));
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
            box->SetValue(m_state.IsChecked(id));
        else if (auto* radio = dynamic_cast<wxRadioButton*>(control))
            radio->SetValue(m_state.IsChecked(id));
        else if (auto* label = dynamic_cast<wxStaticText*>(control))
            label->SetLabel(wxString::FromUTF8(m_state.LabelText(id)));
    }
}

// m_state returns the ids whose text it rewrote. Only those are refreshed, and through
// ChangeValue, so the refresh fires no new text events.
void CConditionDlg::OnText(wxCommandEvent& event) {
    const int id = event.GetId();
    for (int rewritten : m_state.OnText(id, event.GetString().utf8_string()))
        ShowText(rewritten);
}

// Only the angle edit's enabled state is refreshed after a choice.
void CConditionDlg::OnChoice(wxCommandEvent& event) {
    m_state.OnSelect(event.GetId(), event.GetSelection());
    // The angle edit opens and closes with the direction.
    if (wxWindow* angle = FindWindow(Ids().angle))
        angle->Enable(m_state.IsEnabled(Ids().angle));
}

// Check boxes need no refresh: the state takes the checked value as given.
void CConditionDlg::OnCheckBox(wxCommandEvent& event) {
    m_state.OnCheck(event.GetId(), event.IsChecked());
}

// Both radios are reread, because m_state decides which of the two is now checked.
void CConditionDlg::OnRadio(wxCommandEvent& event) {
    m_state.OnCheck(event.GetId(), true);
    for (int id : {Ids().radioOnto, Ids().radioAway})
        if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(id)))
            radio->SetValue(m_state.IsChecked(id));
}

// A refusal names the control at fault and keeps the dialog open; nothing is applied. The domain
// given to Ok may be null.
void CConditionDlg::OnOk(wxCommandEvent&) {
    if (const auto refusal = m_state.CheckForOk()) {
        quarn::gui::RefuseInput(this, FindWindow(refusal->id), refusal->message);
        return;
    }
    m_state.Ok(m_domain);
    EndModal(quarn::gui::kIdOk);
}

// Any end other than OK makes Run cancel the changes.
void CConditionDlg::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

// The event is neither skipped nor allowed to destroy the window; the dialog only ends its modal
// loop, and Run then cancels.
void CConditionDlg::OnClose(wxCloseEvent&) {
    // Closing the window is Cancel.
    if (IsModal())
        EndModal(wxID_CANCEL);
}
