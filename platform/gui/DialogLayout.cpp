/*
 * Builds sizer-laid-out dialogs in a fixed order: PrepareDialog in the constructor, then controls
 * added cell by cell through FormGrid, GroupBox and Button, then FinishDialog, which wraps the
 * body and ButtonRow's row in borders and fits the dialog. ShowGroup, FitEditToText and Refit
 * adjust the size later, once texts change or rows are shown or hidden.
 */
#include "platform/gui/DialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/gui/NumberValidator.h"

namespace quarn::gui {

void PrepareDialog(wxDialog* dialog) {
    // Recursive validation is needed because controls in a group box are children of its static
    // box, not of the dialog.
    dialog->SetExtraStyle(dialog->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    dialog->SetAffirmativeId(kIdOk);
    dialog->SetEscapeId(kIdCancel);
}

FormGrid::FormGrid(wxWindow* parent, int columns)
    : m_parent(parent), m_sizer(new wxFlexGridSizer(columns, kGap, 2 * kGap)) {
    // The vertical gap is kGap and the horizontal gap is 2*kGap; `columns` must be at least 1,
    // because its last index is made growable.
    m_sizer->AddGrowableCol(columns - 1, 1);
}

wxWindow* FormGrid::Add(wxWindow* window, int flags) {
    // A null window still takes a zero-size spacer, so the cell count advances and later controls
    // stay in their columns.
    if (window)
        m_sizer->Add(window, 0, flags);
    else
        m_sizer->AddSpacer(0);
    return window;
}

wxStaticText* FormGrid::Label(const std::string& text, int id) {
    auto* label = new wxStaticText(m_parent, id, wxString::FromUTF8(text));
    Add(label, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    return label;
}

wxTextCtrl* FormGrid::Edit(int id, const std::string& text) {
    auto* edit = new wxTextCtrl(m_parent, id, wxString::FromUTF8(text));
    Add(edit);
    return edit;
}

wxTextCtrl* FormGrid::NumberEdit(int id, double* value, platform::NumberRule rule) {
    wxTextCtrl* edit = Edit(id);
    // The validator is bound to `value`, so the number is read and written only when the dialog
    // exchanges its data, for example on OK.
    edit->SetValidator(NumberValidator(value, std::move(rule)));
    return edit;
}

wxTextCtrl* FormGrid::IntegerEdit(int id, int* value, platform::IntegerRule rule) {
    wxTextCtrl* edit = Edit(id);
    edit->SetValidator(IntegerValidator(value, rule));
    return edit;
}

wxChoice* FormGrid::DropDown(int id, const std::vector<std::string>& entries) {
    auto* list = new wxChoice(m_parent, id);
    for (const std::string& entry : entries)
        list->Append(wxString::FromUTF8(entry));
    Add(list);
    return list;
}

wxCheckBox* FormGrid::CheckBox(int id, const std::string& label) {
    auto* box = new wxCheckBox(m_parent, id, wxString::FromUTF8(label));
    Add(box, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    return box;
}

wxTextCtrl* FormGrid::NumberRow(const std::string& label, int id, double* value,
                                platform::NumberRule rule, int labelId) {
    // It fills two cells, so it forms a row of its own only in a two-column grid.
    Label(label, labelId);
    return NumberEdit(id, value, std::move(rule));
}

wxStaticBoxSizer* GroupBox(wxWindow* parent, const std::string& caption, int id, int orient) {
    return new wxStaticBoxSizer(new wxStaticBox(parent, id, wxString::FromUTF8(caption)), orient);
}

wxButton* Button(wxWindow* parent, int id, const std::string& label) {
    return new wxButton(parent, id, wxString::FromUTF8(label));
}

wxSizer* ButtonRow(wxDialog* dialog, int helpId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (helpId != 0)
        row->Add(Button(dialog, helpId, "Help"));
    // The stretch spacer pushes Cancel and OK to the right edge, whether or not Help is present.
    row->AddStretchSpacer(1);
    row->Add(Button(dialog, kIdCancel, "Cancel"), 0, wxLEFT, kGap);
    wxButton* ok = Button(dialog, kIdOk, "OK");
    row->Add(ok, 0, wxLEFT, kGap);
    ok->SetDefault();
    return row;
}

void FinishDialog(wxDialog* dialog, wxSizer* body, wxSizer* buttons) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The body takes proportion 1, so it gets any extra height; the button row keeps its natural
    // height.
    top->Add(body, 1, wxEXPAND | wxALL, kBorder);
    if (buttons)
        top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    dialog->SetSizerAndFit(top);
    dialog->CentreOnParent();
}

bool FitEditToText(wxTextCtrl* edit) {
    const wxString text = edit->GetValue();
    if (text.empty())
        return false;
    // One character more than the text: the toolkit counts all of an edit's margins only
    // once the window is on the screen.
    const int needed = edit->GetSizeFromTextSize(edit->GetTextExtent(text).x + edit->GetCharWidth()).x;
    // Any one of the current, best or minimum widths being wide enough is reason to leave the edit
    // alone, so it is never narrowed.
    if (needed <= edit->GetSize().x || needed <= edit->GetBestSize().x || needed <= edit->GetMinSize().x)
        return false;
    // Only the minimum width changes; the caller must call Refit for the dialog to grow.
    edit->SetMinSize(wxSize(needed, edit->GetMinSize().y));
    return true;
}

void ShowGroup(wxDialog* dialog, const std::vector<wxWindow*>& group, bool show) {
    for (wxWindow* window : group)
        if (window)
            window->Show(show);
    // Null entries in the group are skipped.
    Refit(dialog);
}

void Refit(wxDialog* dialog) {
    // The size hints follow the contents down as well as up.
    if (wxSizer* sizer = dialog->GetSizer())
        sizer->SetSizeHints(dialog);
}

}  // namespace quarn::gui
