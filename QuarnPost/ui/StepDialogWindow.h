// The two step dialogs of the result view as wx windows. One dialog class builds either
// dialog from its StepControl table; what each control shows and what its clicks do to the
// dialog's copy comes from a small binding per dialog, so both windows share one piece of
// code, as the settings dialogs share SettingsDialogWindow.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "QuarnPost/core/StepDialogs.h"

class wxWindow;

namespace quarn::post {

// What a step dialog window asks of its model, by control id. The binding holds a reference
// to the dialog's copy and edits it in place.
class StepDialogBinding {
public:
    virtual ~StepDialogBinding() = default;

    virtual int Template() const = 0;
    virtual const char* Caption() const = 0;
    virtual const std::vector<StepControl>& Controls() const = 0;
    virtual bool IsEnabled(int control) const = 0;
    virtual std::optional<SettingsRefusal> Validate() const = 0;

    // Radios and check boxes: whether the control shows as chosen, and a click on it.
    virtual bool IsChecked(int control) const = 0;
    virtual void SetChecked(int control, bool checked) = 0;
    // The value an integer edit shows and takes at OK; null for no such edit.
    virtual int* Integer(int edit) = 0;
    // A spin's range; false when the dialog has no such spin.
    virtual bool SpinRange(int /*spin*/, int& /*low*/, int& /*high*/) const { return false; }

    // The list box: its entries and selected entry (-1: none), a selection, and what a
    // list button does; Add takes the files the user chose.
    virtual std::vector<std::string> Entries() const { return {}; }
    virtual int Selected() const { return -1; }
    virtual void Select(int /*entry*/) {}
    virtual bool AddsFiles(int /*button*/) const { return false; }
    virtual void Press(int /*button*/, const std::vector<std::string>& /*files*/) {}
};

std::unique_ptr<StepDialogBinding> BindingOf(AnimationDlg& dlg);
std::unique_ptr<StepDialogBinding> BindingOf(ShowStepDlg& dlg);

// Shows a step dialog: its controls keep the ids of the table, OK is id 1 and Cancel id 2.
// Radios, check boxes, the list and its buttons change the model at once; the edits are read
// at OK, and ShowModal gives quarn::gui::kIdOk only when they read and the model's Validate
// accepts them.
class StepDialogWindow : public wxDialog {
public:
    StepDialogWindow(wxWindow* parent, std::unique_ptr<StepDialogBinding> binding);

    bool TransferDataToWindow() override;

private:
    void Build();
    void OnToggle(int control);
    void OnListButton(int button);
    void OnOk();
    void ShowChecks();
    void ShowList();
    // Each spin's range, and its place taken from its edit.
    void ShowSpins();
    // Every control with an id takes the enabled state the model gives it.
    void UpdateEnabling();

    std::unique_ptr<StepDialogBinding> m_binding;
};

// The window layer's runner: each dialog shown modally over `parent`. Cancel leaves the
// dialog's copy as it was handed in.
class WxStepDialogRunner : public StepDialogRunner {
public:
    explicit WxStepDialogRunner(wxWindow* parent) : m_parent(parent) {}

    bool Run(AnimationDlg& dlg) override;
    bool Run(ShowStepDlg& dlg) override;

private:
    wxWindow* m_parent;
};

}  // namespace quarn::post
