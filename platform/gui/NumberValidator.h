// Data exchange of number edits. A validator shows its value in the shortest text that reads
// back exactly and remembers that text; at OK an edit still holding it gives the value back
// bit for bit, any other text must be a whole number its rule accepts. A refused text keeps
// the dialog open: a message box says why ("Please enter a number.", "Please enter a number
// between 0 and 1.") and the edit gets the focus with its text selected.
//
// The dialog must validate and exchange recursively (PrepareDialog in DialogLayout.h sets
// that), so that edits inside group boxes take part.
#pragma once

#include <wx/validate.h>

#include "platform/NumberText.h"

class wxTextCtrl;

namespace quarn::gui {

class NumberValidator : public wxValidator {
public:
    explicit NumberValidator(double* value,
                             platform::NumberRule rule = platform::AnyNumber());
    NumberValidator(const NumberValidator& other) = default;

    wxObject* Clone() const override { return new NumberValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow* parent) override;

private:
    wxTextCtrl* Edit() const;

    double* m_value;
    platform::NumberField m_field;
};

class IntegerValidator : public wxValidator {
public:
    explicit IntegerValidator(int* value, platform::IntegerRule rule = platform::AnyInteger());
    IntegerValidator(const IntegerValidator& other) = default;

    wxObject* Clone() const override { return new IntegerValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow* parent) override;

private:
    wxTextCtrl* Edit() const;

    int* m_value;
    platform::IntegerField m_field;
};

// Refuses a control's input: the message box with the refusal (the application's title as
// its caption), then the focus on the control, its text selected.
void RefuseInput(wxWindow* parent, wxWindow* control, const std::string& refusal);

}  // namespace quarn::gui
