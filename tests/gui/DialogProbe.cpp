// A window program with one dialog of every kind of control the dialog layer builds, driven
// by the test harness: the harness's dialog steps and the layer's validators are tested on
// it apart from any program of the suite. Command 33000 opens the dialog; a dump writes what
// the dialog and its controls did as probe.* lines.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "platform/NumberText.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/TestHarness.h"

namespace {

using namespace quarn::gui;
using namespace quarn::platform;

// Command id that the frame binds to opening the dialog; the tests post it with post:33000.
constexpr int kOpenCommand = 33000;

// State kept by the frame across every opening of the dialog. The dialog holds it by reference and
// its edits are given the addresses of number, count and extra, so what OK takes survives the
// dialog into the next opening and into each dump.
struct Record {
    int result = 0;  // what ShowModal returned, 0 before the first run
    double number = 0.1;
    int count = 7;
    double extra = 1e-7;
    int choice = 0;
    // Counts drop-down events, so a key press that passes through several entries shows in the
    // dump.
    int choiceEvents = 0;
    // -1 until the list raises its first selection event.
    int list = -1;
    int listEvents = 0;
    int listActivations = 0;
    int helpClicks = 0;
    bool extraShown = false;
    bool second = false;
    wxSize sizeShown;  // the dialog's size with the extra rows, and without
    wxSize sizeHidden;
};

class ProbeDialog : public wxDialog {
public:
    // Id 500 is what the tests read back as dialog.id.
    ProbeDialog(wxWindow* parent, Record& record) : wxDialog(parent, 500, "Probe"), m_record(record) {
        PrepareDialog(this);
        auto* body = new wxBoxSizer(wxVERTICAL);
        FormGrid grid(this);
        grid.NumberRow("Number", 1001, &record.number, PositiveNumber());
        grid.Label("Count");
        grid.IntegerEdit(1002, &record.count, IntegerRule{1, 200});
        grid.Label("Name");
        grid.Edit(1006);
        grid.Label("Axis");
        wxChoice* choice = grid.DropDown(1003, {"X-Axis", "Y-Axis", "X,Y-Axes"});
        choice->SetSelection(record.choice);
        // The Extra label and its edit are kept together so ShowGroup can show or hide them as one
        // row.
        m_extra = {grid.Label("Extra"), grid.NumberEdit(1007, &record.extra, WeightNumber())};
        body->Add(grid.Sizer(), 0, wxEXPAND);

        // Controls in the group are children of the box's static box, not of the dialog.
        wxStaticBoxSizer* box = GroupBox(this, "Group", 1010);
        FormGrid inner(box->GetStaticBox(), 1);
        auto* list = new wxListBox(box->GetStaticBox(), 1004, wxDefaultPosition, wxDefaultSize,
                                   wxArrayString(3, std::vector<wxString>{"a", "b", "c"}.data()));
        inner.Add(list);
        wxCheckBox* check = inner.CheckBox(1005, "Extra rows");
        // wxRB_GROUP starts a radio group that 1009 joins, so checking one clears the other.
        auto* first = new wxRadioButton(box->GetStaticBox(), 1008, "First", wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
        auto* second = new wxRadioButton(box->GetStaticBox(), 1009, "Second");
        inner.Add(first);
        inner.Add(second);
        (record.second ? second : first)->SetValue(true);
        box->Add(inner.Sizer(), 1, wxEXPAND | wxALL, kGap);
        body->Add(box, 1, wxEXPAND | wxTOP, kGap);
        // The tests find OK (1), Cancel (2) and Help (1200) in the button row built here.
        FinishDialog(this, body, ButtonRow(this, 1200));

        // SetValue raises no wxEVT_CHECKBOX, so the starting visibility is set by calling
        // ShowGroup directly.
        check->SetValue(record.extraShown);
        ShowGroup(this, m_extra, record.extraShown);
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            m_record.choice = e.GetSelection();
            ++m_record.choiceEvents;
        });
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
            m_record.list = e.GetSelection();
            ++m_record.listEvents;
        });
        list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ++m_record.listActivations; });
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            m_record.extraShown = e.IsChecked();
            ShowGroup(this, m_extra, e.IsChecked());
            (e.IsChecked() ? m_record.sizeShown : m_record.sizeHidden) = GetSize();
        });
        second->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_record.second = true; });
        first->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_record.second = false; });
        // The id filter limits the count to Help; OK and Cancel keep their own handling.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_record.helpClicks; }, 1200);
    }

private:
    Record& m_record;
    std::vector<wxWindow*> m_extra;
};

class ProbeFrame : public DocumentParentFrame, public HarnessClient {
public:
    ProbeFrame() : DocumentParentFrame("Probe frame", wxSize(600, 400), wxDEFAULT_FRAME_STYLE) {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) {
            // The dialog lives on the stack only for this modal run; ShowModal's return value is
            // kept for probe.result.
            ProbeDialog dialog(this, m_record);
            m_record.result = dialog.ShowModal();
        }, WxId(kOpenCommand));
    }

    // Writes the Record as probe.* lines for the harness's dump step; the two doubles go through
    // ShortestText, which the tests read as e.g. 1e-07.
    void WriteState(std::ostream& out) override {
        const Record& r = m_record;
        out << "probe.result=" << r.result << '\n';
        out << "probe.values=" << ShortestText(r.number) << ' ' << r.count << ' '
            << ShortestText(r.extra) << '\n';
        out << "probe.choice=" << r.choice << ' ' << r.choiceEvents << '\n';
        out << "probe.list=" << r.list << ' ' << r.listEvents << ' ' << r.listActivations << '\n';
        out << "probe.extra=" << r.extraShown << '\n';
        out << "probe.second=" << r.second << '\n';
        out << "probe.help=" << r.helpClicks << '\n';
        out << "probe.sizes=" << r.sizeShown.x << ' ' << r.sizeShown.y << ' ' << r.sizeHidden.x
            << ' ' << r.sizeHidden.y << '\n';
    }
    // The probe has no views to capture and no steps of its own, so both hooks decline.
    bool CaptureView(const std::string&) override { return false; }
    bool RunStep(const HarnessStep&) override { return false; }

private:
    Record m_record;
};

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i].utf8_string());
        // An argument error is printed, and returning false stops the program before any window
        // exists.
        HarnessOptions options = ParseHarnessOptions(args);
        if (!options.error.empty()) {
            std::fprintf(stderr, "probe: %s\n", options.error.c_str());
            return false;
        }
        SetAppDisplayName("Probe");
        auto* frame = new ProbeFrame;
        frame->Show();
        // The harness gets the frame twice, as the window to drive and as the client whose state
        // it dumps, so the frame is created and shown first.
        m_harness = std::make_unique<TestHarness>(std::move(options), frame, frame);
        m_harness->Start();
        return true;
    }
    int OnRun() override {
        const int status = wxApp::OnRun();
        // A failed harness turns the exit status into 1, whatever the event loop returned.
        return m_harness && m_harness->Failed() ? 1 : status;
    }
    int OnExit() override {
        // The harness is destroyed before wxApp's own exit work.
        m_harness.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<TestHarness> m_harness;
};

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
