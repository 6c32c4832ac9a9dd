/*
 * Builds a wxDialog from a step dialog's StepControl table and keeps it in step with the dialog's
 * copy through a binding. Each binding maps control ids to reads and writes on one model's fields,
 * either AnimationDlg or ShowStepDlg. Build lays the controls out once. TransferDataToWindow then
 * fills them from the binding. Clicks on radios, check boxes, the list and its buttons write
 * straight to the copy, and every toggle re-runs UpdateEnabling. OK runs the toolkit validators
 * and then the binding's Validate before ending the modal loop, and ShowStepDialog restores the
 * copy it saved whenever the window ends any other way.
 */
#include "QuarnPost/ui/StepDialogWindow.h"

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/NumberValidator.h"

namespace quarn::post {

namespace {

using K = StepControlKind;

// ---- the bindings ----

class AnimationBinding : public StepDialogBinding {
public:
    // The reference must stay valid as long as the window lives; ShowStepDialog keeps the dialog
    // alive across ShowModal.
    explicit AnimationBinding(AnimationDlg& dlg) : m_dlg(dlg) {}

    int Template() const override { return AnimationDlg::kTemplate; }
    const char* Caption() const override { return AnimationDlg::Caption(); }
    const std::vector<StepControl>& Controls() const override { return AnimationDlg::Controls(); }
    bool IsEnabled(int control) const override { return m_dlg.IsEnabled(control); }
    std::optional<SettingsRefusal> Validate() const override { return m_dlg.Validate(); }

    // Each radio reads as chosen when its enum field holds that radio's value; any id not listed
    // reads as unchecked.
    bool IsChecked(int control) const override {
        using D = AnimationDlg;
        switch (control) {
            case D::kDataFileRadio: return m_dlg.source == D::kSourceDataFile;
            case D::kImageFramesRadio: return m_dlg.source == D::kSourceImages;
            case D::kOnClickRadio: return m_dlg.timing == D::kOnClick;
            case D::kAutomaticRadio: return m_dlg.timing == D::kAutomatic;
            case D::kRefinementCheck: return m_dlg.showRefinement != 0;
            case D::kIncrementCheck: return m_dlg.showIncrement != 0;
            default: return false;
        }
    }
    // Radios write only when checked, because the radio that loses its check records nothing; the
    // newly chosen sibling's own event sets the field. Check boxes store 1 or 0 either way.
    void SetChecked(int control, bool checked) override {
        using D = AnimationDlg;
        switch (control) {
            case D::kDataFileRadio:
                if (checked) m_dlg.source = D::kSourceDataFile;
                break;
            case D::kImageFramesRadio:
                if (checked) m_dlg.source = D::kSourceImages;
                break;
            case D::kOnClickRadio:
                if (checked) m_dlg.timing = D::kOnClick;
                break;
            case D::kAutomaticRadio:
                if (checked) m_dlg.timing = D::kAutomatic;
                break;
            case D::kRefinementCheck: m_dlg.showRefinement = checked ? 1 : 0; break;
            case D::kIncrementCheck: m_dlg.showIncrement = checked ? 1 : 0; break;
            default: break;
        }
    }
    // Only the delay edit is tied to a model integer; every other id gives null, so Build attaches
    // no validator to it.
    int* Integer(int edit) override { return edit == AnimationDlg::kDelayEdit ? &m_dlg.delay : nullptr; }

    // Returns a copy of the frame names, and ShowList rebuilds the list box from it after every
    // change.
    std::vector<std::string> Entries() const override { return m_dlg.frames; }
    int Selected() const override { return m_dlg.selected; }
    void Select(int entry) override { m_dlg.selected = entry; }
    // Only Add asks the user for a file; the other buttons get an empty vector and act on the
    // selected frame.
    bool AddsFiles(int button) const override { return button == AnimationDlg::kAddButton; }
    void Press(int button, const std::vector<std::string>& files) override {
        switch (button) {
            case AnimationDlg::kAddButton: m_dlg.AddFrames(files); break;
            case AnimationDlg::kRemoveButton: m_dlg.RemoveFrame(); break;
            case AnimationDlg::kMoveUpButton: m_dlg.MoveFrameUp(); break;
            case AnimationDlg::kMoveDownButton: m_dlg.MoveFrameDown(); break;
            default: break;
        }
    }

private:
    AnimationDlg& m_dlg;
};

class ShowStepBinding : public StepDialogBinding {
public:
    explicit ShowStepBinding(ShowStepDlg& dlg) : m_dlg(dlg) {}

    int Template() const override { return ShowStepDlg::kTemplate; }
    const char* Caption() const override { return ShowStepDlg::Caption(); }
    const std::vector<StepControl>& Controls() const override { return ShowStepDlg::Controls(); }
    bool IsEnabled(int control) const override { return m_dlg.IsEnabled(control); }
    std::optional<SettingsRefusal> Validate() const override { return m_dlg.Validate(); }

    bool IsChecked(int control) const override {
        // A radio group always shows one radio chosen; with none selected in the copy the
        // increment radio shows, as its edit is the enabled one and the one read back.
        if (control == ShowStepDlg::kRefinementRadio) return m_dlg.kind == ShowStepDlg::kRefinement;
        if (control == ShowStepDlg::kIncrementRadio) return m_dlg.kind != ShowStepDlg::kRefinement;
        return false;
    }
    // Unchecking is ignored, since the radio that becomes chosen records the new kind through its
    // own event.
    void SetChecked(int control, bool checked) override {
        if (!checked) return;
        if (control == ShowStepDlg::kRefinementRadio) m_dlg.kind = ShowStepDlg::kRefinement;
        if (control == ShowStepDlg::kIncrementRadio) m_dlg.kind = ShowStepDlg::kIncrement;
    }
    // Each of the two edits is bound to its own field, so both get a validator and both are read
    // back at OK.
    int* Integer(int edit) override {
        if (edit == ShowStepDlg::kRefinementEdit) return &m_dlg.refinementStep;
        if (edit == ShowStepDlg::kIncrementEdit) return &m_dlg.incrementStep;
        return nullptr;
    }
    // Only the two spins get a range; any other id returns false, and ShowSpins then leaves that
    // spin alone.
    bool SpinRange(int spin, int& low, int& high) const override {
        if (spin != ShowStepDlg::kRefinementSpin && spin != ShowStepDlg::kIncrementSpin) return false;
        m_dlg.SpinRange(spin, low, high);
        return true;
    }

private:
    ShowStepDlg& m_dlg;
};

}  // namespace

// The binding refers to dlg, so dlg must outlive the window that owns the binding.
std::unique_ptr<StepDialogBinding> BindingOf(AnimationDlg& dlg) { return std::make_unique<AnimationBinding>(dlg); }

std::unique_ptr<StepDialogBinding> BindingOf(ShowStepDlg& dlg) { return std::make_unique<ShowStepBinding>(dlg); }

// ---- the window ----

StepDialogWindow::StepDialogWindow(wxWindow* parent, std::unique_ptr<StepDialogBinding> binding)
    : wxDialog(parent, binding->Template(), wxString::FromUTF8(binding->Caption())), m_binding(std::move(binding)) {
    quarn::gui::PrepareDialog(this);
    Build();
    // OK goes through OnOk, so the edits and the model's own checks run before the modal loop
    // ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, quarn::gui::kIdOk);
}

// Walks the table once, in order, so the order of the entries alone decides which box and row each
// control lands in.
void StepDialogWindow::Build() {
    using quarn::gui::kGap;
    // Choices that belong to a radio sit indented below it.
    constexpr int kIndent = 3 * kGap;
    auto* body = new wxBoxSizer(wxVERTICAL);

    // A group box holds the controls after it up to the next group; each radio, check box and
    // list starts a row of its own, an edit without a label and a spin join the row before.
    wxWindow* parent = this;
    // The group box being filled; it stays null while controls go straight into the dialog.
    wxStaticBoxSizer* box = nullptr;
    wxBoxSizer* row = nullptr;
    wxBoxSizer* buttons = nullptr;  // the column of buttons beside the list
    // The first radio in each parent starts a new wxRB_GROUP; once a radio exists, later checks
    // and lists are indented under it.
    bool radioInParent = false;

    // Adds the pending box to the body, with no top gap when it is the first item, then resets all
    // row state. It runs at each Group and once at the end.
    const auto closeBox = [&]() {
        if (box) {
            box->AddSpacer(kGap);
            body->Add(box, 0, wxEXPAND | wxTOP, body->IsEmpty() ? 0 : kGap);
        }
        box = nullptr;
        parent = this;
        row = nullptr;
        buttons = nullptr;
        radioInParent = false;
    };
    // A row inside a box gets side and top gaps; a row in the body gets only a top gap, and none
    // when it is the body's first item.
    const auto newRow = [&](int indent) {
        row = new wxBoxSizer(wxHORIZONTAL);
        buttons = nullptr;
        if (box)
            box->Add(row, 0, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, kGap);
        else
            body->Add(row, 0, wxEXPAND | wxTOP, body->IsEmpty() ? 0 : kGap);
        if (indent > 0) row->AddSpacer(indent);
        return row;
    };
    // A labelled control, or one with no open row, starts a new row. An unlabelled one joins the
    // current row, so an unlabelled edit that follows a radio sits on that radio's row.
    const auto besidePrevious = [&](wxWindow* control, const char* label) {
        if (!row || *label) {
            newRow(0);
            if (*label) {
                row->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(label)), 0,
                         wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
            }
            row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
        }
    };

    for (const StepControl& c : m_binding->Controls()) {
        const wxString label = wxString::FromUTF8(c.label);
        switch (c.kind) {
            case K::Group:
                closeBox();
                // Controls of the group are created as children of the static box, as
                // wxStaticBoxSizer expects.
                box = quarn::gui::GroupBox(this, c.label);
                parent = box->GetStaticBox();
                break;
            case K::Radio:
                newRow(0)->Add(new wxRadioButton(parent, c.id, label, wxDefaultPosition, wxDefaultSize,
                                                 radioInParent ? 0 : wxRB_GROUP),
                               0, wxALIGN_CENTER_VERTICAL);
                radioInParent = true;
                Bind(wxEVT_RADIOBUTTON, [this, id = c.id](wxCommandEvent&) { OnToggle(id); }, c.id);
                break;
            case K::Check:
                newRow(radioInParent ? kIndent : 0)->Add(new wxCheckBox(parent, c.id, label), 0, wxALIGN_CENTER_VERTICAL);
                Bind(wxEVT_CHECKBOX, [this, id = c.id](wxCommandEvent&) { OnToggle(id); }, c.id);
                break;
            case K::ListBox: {
                auto* list = new wxListBox(parent, c.id, wxDefaultPosition, wxSize(240, 120), 0, nullptr,
                                           wxLB_SINGLE | wxLB_HSCROLL);
                // The list stretches across its row. A column of buttons follows it, and the
                // Button entries after the list stack in that column until the next row starts.
                newRow(radioInParent ? kIndent : 0)->Add(list, 1, wxEXPAND);
                buttons = new wxBoxSizer(wxVERTICAL);
                row->Add(buttons, 0, wxLEFT, kGap);
                // The selection goes to the model at once; with nothing selected, GetSelection
                // gives wxNOT_FOUND, which is -1.
                Bind(wxEVT_LISTBOX, [this, list](wxCommandEvent&) { m_binding->Select(list->GetSelection()); }, c.id);
                break;
            }
            case K::Button: {
                wxButton* button = quarn::gui::Button(parent, c.id, c.label);
                if (buttons)
                    buttons->Add(button, 0, wxEXPAND | wxBOTTOM, kGap);
                else
                    besidePrevious(button, "");
                Bind(wxEVT_BUTTON, [this, id = c.id](wxCommandEvent&) { OnListButton(id); }, c.id);
                break;
            }
            case K::IntegerEdit: {
                auto* edit = new wxTextCtrl(parent, c.id, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
                // The validator links the edit to the model's integer: TransferDataToWindow shows
                // it, and OK's TransferDataFromWindow writes it back.
                if (int* value = m_binding->Integer(c.id)) edit->SetValidator(quarn::gui::IntegerValidator(value));
                besidePrevious(edit, c.label);
                break;
            }
            case K::Spin: {
                auto* spin = new wxSpinButton(parent, c.id, wxDefaultPosition, wxDefaultSize,
                                              wxSP_VERTICAL | wxSP_ARROW_KEYS);
                // Joined to its edit: the edit shows where the spin is, and a number typed in the
                // edit is where the next step of the spin starts.
                if (row) {
                    // Rows of an edit and its spin keep them in one column, at the right.
                    if (row->GetItemCount() > 1) row->InsertStretchSpacer(row->GetItemCount() - 1);
                    // With a row of [radio, edit], the spacer goes in at index 1, giving [radio,
                    // spacer, edit, spin], so the edit and the spin sit at the right.
                    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
                } else
                    besidePrevious(spin, "");
                // The edit is looked up by id at each event, so it may come before or after the
                // spin in the table.
                const int buddy = c.buddy;
                Bind(wxEVT_SPIN,
                     [this, buddy](wxSpinEvent& event) {
                         // ChangeValue raises no text event, so moving the spin does not feed back
                         // into the handler below.
                         if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(buddy)))
                             edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
                     },
                     c.id);
                // Text that does not read as a number leaves the spin where it is. A number
                // outside the range is clamped for the spin only: typing 500 with a range of 1..20
                // puts the spin at 20, while the edit keeps 500.
                Bind(wxEVT_TEXT,
                     [this, spin, buddy](wxCommandEvent&) {
                         long value = 0;
                         if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(buddy));
                             edit && edit->GetValue().ToLong(&value))
                             spin->SetValue(static_cast<int>(std::clamp<long>(value, spin->GetMin(), spin->GetMax())));
                     },
                     buddy);
                break;
            }
        }
    }
    // Closes the last group box so it is added to the body.
    closeBox();
    quarn::gui::FinishDialog(this, body, quarn::gui::ButtonRow(this));
}

// The base call fills the edits through their validators; a failure there returns false and shows
// nothing else. Enabling comes last, so it matches the state just shown.
bool StepDialogWindow::TransferDataToWindow() {
    if (!wxDialog::TransferDataToWindow()) return false;
    ShowChecks();
    ShowList();
    ShowSpins();
    UpdateEnabling();
    return true;
}

// Radios are only ever set on; clearing the rest of the group is left to the toolkit.
void StepDialogWindow::ShowChecks() {
    for (const StepControl& c : m_binding->Controls()) {
        wxWindow* window = FindWindow(c.id);
        if (auto* check = dynamic_cast<wxCheckBox*>(window))
            check->SetValue(m_binding->IsChecked(c.id));
        else if (auto* radio = dynamic_cast<wxRadioButton*>(window); radio && m_binding->IsChecked(c.id))
            radio->SetValue(true);  // the toolkit clears the others of its group
    }
}

void StepDialogWindow::ShowList() {
    for (const StepControl& c : m_binding->Controls()) {
        auto* list = c.kind == K::ListBox ? dynamic_cast<wxListBox*>(FindWindow(c.id)) : nullptr;
        if (!list) continue;
        list->Clear();
        for (const std::string& entry : m_binding->Entries()) list->Append(wxString::FromUTF8(entry));
        const int selected = m_binding->Selected();
        // A Selected outside 0 .. count-1, such as -1 or an index left past the end after a
        // removal, clears the selection instead of failing.
        if (selected >= 0 && static_cast<unsigned>(selected) < list->GetCount()) {
            list->SetSelection(selected);
            list->EnsureVisible(selected);
        } else {
            list->SetSelection(wxNOT_FOUND);
        }
    }
}

void StepDialogWindow::ShowSpins() {
    for (const StepControl& c : m_binding->Controls()) {
        auto* spin = c.kind == K::Spin ? dynamic_cast<wxSpinButton*>(FindWindow(c.id)) : nullptr;
        int low = 0, high = 0;
        if (!spin || !m_binding->SpinRange(c.id, low, high)) continue;
        // A kind without steps has the range 1 .. 0, which the toolkit does not take: the spin
        // then stays on its lower end.
        spin->SetRange(low, std::max(low, high));
        // The spin starts at the model's value, clamped into the range. For example, a value of 0
        // with the range 1..0 gives the range 1..1 and a position of 1.
        if (const int* value = m_binding->Integer(c.buddy)) spin->SetValue(std::clamp(*value, low, std::max(low, high)));
    }
}

// Copies the clicked control's state into the model, then re-runs the enabling, since a radio or
// check box can enable or disable other controls.
void StepDialogWindow::OnToggle(int control) {
    wxWindow* window = FindWindow(control);
    if (auto* check = dynamic_cast<wxCheckBox*>(window))
        m_binding->SetChecked(control, check->GetValue());
    else if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        m_binding->SetChecked(control, radio->GetValue());
    UpdateEnabling();
}

// Add asks for a single bitmap file. If the user cancels the file prompt, the method returns
// before anything is pressed.
void StepDialogWindow::OnListButton(int button) {
    std::vector<std::string> files;
    if (m_binding->AddsFiles(button)) {
        quarn::gui::FileRequest request;
        request.filter = "Bitmap Files (*.bmp)|*.bmp";
        request.defaultExtension = "bmp";
        std::string path;
        if (!quarn::gui::AskFileName(this, request, path)) return;
        files.push_back(path);
    }
    m_binding->Press(button, files);
    // Shows the entries and selection again after the model has changed them.
    ShowList();
}

void StepDialogWindow::OnOk() {
    // The platform's validators refuse an edit that does not read as an integer.
    if (!Validate() || !TransferDataFromWindow()) return;
    // The model checks run only after the transfer, so they see the values just typed. A refusal
    // names a control by id and keeps the dialog open.
    if (const std::optional<SettingsRefusal> refusal = m_binding->Validate()) {
        quarn::gui::RefuseInput(this, FindWindow(refusal->control), refusal->message);
        return;
    }
    EndModal(quarn::gui::kIdOk);
}

// Entries with the static id share one id, so they are skipped and never enabled or disabled by
// id.
void StepDialogWindow::UpdateEnabling() {
    for (const StepControl& c : m_binding->Controls()) {
        if (c.id == kStaticControl) continue;
        if (wxWindow* window = FindWindow(c.id)) window->Enable(m_binding->IsEnabled(c.id));
    }
}

// ---- the runner ----

namespace {

template <class Dialog>
bool ShowStepDialog(wxWindow* parent, Dialog& dlg) {
    // The window edits the copy as the user works; Cancel must leave it as it came.
    const Dialog opened = dlg;
    // The binding edits dlg in place while the window is open.
    StepDialogWindow window(parent, BindingOf(dlg));
    if (window.ShowModal() == quarn::gui::kIdOk) return true;
    // Any result other than OK, including Cancel, puts back the copy saved before the window
    // opened.
    dlg = opened;
    return false;
}

}  // namespace

// Both runners show their dialog modally over the parent given at construction.
bool WxStepDialogRunner::Run(AnimationDlg& dlg) { return ShowStepDialog(m_parent, dlg); }
bool WxStepDialogRunner::Run(ShowStepDlg& dlg) { return ShowStepDialog(m_parent, dlg); }

}  // namespace quarn::post
