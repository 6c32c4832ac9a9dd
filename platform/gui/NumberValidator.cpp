/*
 * Implements the number and integer validators on the platform's number rules, plus the refusal
 * shared with other controls. Each validator finds its text edit through the window it is attached
 * to. It shows values without a text event and reads text back through its field. When Validate
 * meets unreadable text, it calls RefuseInput, which shows the message and puts the focus back on
 * the edit. A missing edit makes the transfers fail but lets validation pass.
 */
#include "platform/gui/NumberValidator.h"

#include <climits>

#include <wx/app.h>
#include <wx/textctrl.h>

#include "platform/gui/MessageBox.h"

namespace quarn::gui {

namespace {

std::string TextOf(const wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

// An edit the user cannot reach (disabled or hidden) cannot be corrected: it is not
// checked, and a text that does not read leaves its value alone.
bool Reachable(const wxTextCtrl* edit) { return edit->IsEnabled() && edit->IsShown(); }

}  // namespace

void RefuseInput(wxWindow* parent, wxWindow* control, const std::string& refusal) {
    // With no application object, the caption is empty.
    const std::string caption = wxTheApp ? wxTheApp->GetAppDisplayName().utf8_string() : "";
    MessageBox(parent, refusal, caption, wxOK | wxICON_EXCLAMATION);
    // With no control, only the message is shown.
    if (!control)
        return;
    control->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->SelectAll();
}

NumberValidator::NumberValidator(double* value, platform::NumberRule rule)
    : m_value(value), m_field(std::move(rule)) {}

wxTextCtrl* NumberValidator::Edit() const { return dynamic_cast<wxTextCtrl*>(GetWindow()); }

bool NumberValidator::TransferToWindow() {
    wxTextCtrl* edit = Edit();
    if (!edit || !m_value)
        return false;
    // No text event: showing a value is not an edit.
    edit->ChangeValue(wxString::FromUTF8(m_field.Show(*m_value)));
    return true;
}

bool NumberValidator::TransferFromWindow() {
    wxTextCtrl* edit = Edit();
    if (!edit || !m_value)
        return false;
    std::string refusal;
    // An unreadable text in an unreachable edit still counts as transferred, so the exchange does
    // not stop on a field the user cannot correct.
    return m_field.Read(TextOf(edit), *m_value, refusal) || !Reachable(edit);
}

bool NumberValidator::Validate(wxWindow* parent) {
    wxTextCtrl* edit = Edit();
    if (!edit || !Reachable(edit))
        return true;
    // The parsed value is thrown away: only whether the text reads matters, and *m_value stays
    // untouched until TransferFromWindow.
    double value = 0.0;
    std::string refusal;
    if (m_field.Read(TextOf(edit), value, refusal))
        return true;
    RefuseInput(parent, edit, refusal);
    return false;
}

// The rule's bounds are clamped to int's range, so any text the field accepts fits the int cast in
// TransferFromWindow. For example, a rule whose high is above INT_MAX becomes INT_MAX.
IntegerValidator::IntegerValidator(int* value, platform::IntegerRule rule)
    : m_value(value),
      m_field(platform::IntegerRule{std::max<long>(rule.low, INT_MIN),
                                    std::min<long>(rule.high, INT_MAX)}) {}

wxTextCtrl* IntegerValidator::Edit() const { return dynamic_cast<wxTextCtrl*>(GetWindow()); }

bool IntegerValidator::TransferToWindow() {
    wxTextCtrl* edit = Edit();
    if (!edit || !m_value)
        return false;
    edit->ChangeValue(wxString::FromUTF8(m_field.Show(*m_value)));
    return true;
}

bool IntegerValidator::TransferFromWindow() {
    wxTextCtrl* edit = Edit();
    if (!edit || !m_value)
        return false;
    // The text is read into a long, and *m_value changes only when reading succeeds.
    long value = 0;
    std::string refusal;
    if (!m_field.Read(TextOf(edit), value, refusal))
        return !Reachable(edit);
    *m_value = int(value);
    return true;
}

bool IntegerValidator::Validate(wxWindow* parent) {
    wxTextCtrl* edit = Edit();
    if (!edit || !Reachable(edit))
        return true;
    long value = 0;
    std::string refusal;
    if (m_field.Read(TextOf(edit), value, refusal))
        return true;
    RefuseInput(parent, edit, refusal);
    return false;
}

}  // namespace quarn::gui
