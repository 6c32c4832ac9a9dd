// Dialogs laid out with sizers in the system font, their controls keeping the ids of the
// dialog templates (so that code and tests address a control by its number).
//
//   CMeshCoefficientDlg::CMeshCoefficientDlg(wxWindow* parent)
//       : wxDialog(parent, 167, "Coefficient for Mesh") {
//       quarn::gui::PrepareDialog(this);
//       quarn::gui::FormGrid grid(this);
//       grid.NumberRow("Coefficient Alpha", 1135, &m_dAlpha, PositiveNumber());
//       grid.NumberRow("Coefficient Beta", 1136, &m_dBeta, PositiveNumber());
//       quarn::gui::FinishDialog(this, grid.Sizer(), quarn::gui::ButtonRow(this));
//   }
//   ...
//   if (dialog.ShowModal() == quarn::gui::kIdOk) ...
//
// OK (id 1, the default button) validates and exchanges the values and ends the dialog with
// kIdOk; Cancel (id 2), Escape and the window's close box end it with wxID_CANCEL.
#pragma once

#include <string>
#include <vector>

#include <wx/sizer.h>

#include "platform/NumberText.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDialog;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace quarn::gui {

// The templates' OK and Cancel buttons, and what ShowModal returns after OK.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Spacing in pixels: between related controls, and around a dialog's contents.
constexpr int kGap = 6;
constexpr int kBorder = 12;

// OK and Cancel by their template ids, and validation and data exchange that reach the
// controls inside group boxes. Call first in a dialog's constructor.
void PrepareDialog(wxDialog* dialog);

// Rows of a label and a control, or more columns, aligned in a grid: each call fills the
// next cell, left to right and row by row. Labels sit at the left of their cell, centred
// on the row; controls fill the width of their column, and the last column grows.
class FormGrid {
public:
    // `parent` is the dialog, or the static box of a group box.
    explicit FormGrid(wxWindow* parent, int columns = 2);

    wxFlexGridSizer* Sizer() const { return m_sizer; }
    wxWindow* Parent() const { return m_parent; }

    // Any window in the next cell; null leaves the cell empty.
    wxWindow* Add(wxWindow* window, int flags = wxEXPAND | wxALIGN_CENTER_VERTICAL);
    wxStaticText* Label(const std::string& text, int id = wxID_ANY);
    wxTextCtrl* Edit(int id, const std::string& text = "");
    wxTextCtrl* NumberEdit(int id, double* value,
                           platform::NumberRule rule = platform::AnyNumber());
    wxTextCtrl* IntegerEdit(int id, int* value,
                            platform::IntegerRule rule = platform::AnyInteger());
    // A drop-down list of fixed entries, in the order given.
    wxChoice* DropDown(int id, const std::vector<std::string>& entries);
    wxCheckBox* CheckBox(int id, const std::string& label);

    // A label and a number edit as one row of a two-column grid.
    wxTextCtrl* NumberRow(const std::string& label, int id, double* value,
                          platform::NumberRule rule = platform::AnyNumber(),
                          int labelId = wxID_ANY);

private:
    wxWindow* m_parent;
    wxFlexGridSizer* m_sizer;
};

// A group box with its caption; its controls take box->GetStaticBox() as their parent.
wxStaticBoxSizer* GroupBox(wxWindow* parent, const std::string& caption, int id = wxID_ANY,
                           int orient = wxVERTICAL);

// The button row at the foot of a dialog: Help (when `helpId` is not 0) at the left,
// Cancel and the default OK at the right. The dialog handles Help's click itself.
wxSizer* ButtonRow(wxDialog* dialog, int helpId = 0);
// A button with a template id.
wxButton* Button(wxWindow* parent, int id, const std::string& label);

// Puts the body above the button row with the dialog's borders, sizes the dialog to fit
// and centres it on its parent.
void FinishDialog(wxDialog* dialog, wxSizer* body, wxSizer* buttons);

// Shows or hides a group of controls (whole rows of a grid: a grid gives a row whose
// controls are all hidden no space) and fits the dialog to what is shown.
void ShowGroup(wxDialog* dialog, const std::vector<wxWindow*>& group, bool show);
// Widens an edit so that the whole text it shows now is in sight (it never narrows one);
// true when it widened it. The dialog is fitted afterwards.
bool FitEditToText(wxTextCtrl* edit);
// Fits the dialog to its contents again, as after its texts changed.
void Refit(wxDialog* dialog);

}  // namespace quarn::gui
