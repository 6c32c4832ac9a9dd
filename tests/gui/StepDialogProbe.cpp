// The viewer's query and step dialogs as windows, driven by the test harness:
// `gui_step_probe PRESET --step ...` loads one dialog through its set operation with the
// preset's values. Command 33000 shows it through the window layer's runner; a dump writes
// what the runner answered and what the get operation gives afterwards as probe.* lines.
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "QuarnPost/core/QueryDialogs.h"
#include "QuarnPost/core/StepDialogs.h"
#include "QuarnPost/ui/SettingsDialogWindow.h"
#include "QuarnPost/ui/StepDialogWindow.h"
#include "platform/NumberText.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/TestHarness.h"

namespace {

using namespace quarn::gui;
using namespace quarn::post;

constexpr int kOpenCommand = 33000;

struct Dialogs {
    FindNodeDlg node;
    FindCellDlg cell;
    ZoomAtDlg zoom;
    ShowStepDlg step;
    AnimationDlg animation;
};

enum class Kind { Node, Cell, Zoom, Step, Animation };

struct Preset {
    const char* name;
    Kind kind;
    std::function<void(Dialogs&)> fill;
};

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = {
        {"find-node", Kind::Node, [](Dialogs& d) { d.node.SetNodeId(7); }},
        {"find-cell", Kind::Cell, [](Dialogs& d) { d.cell.SetCellId(12); }},
        {"zoom-at", Kind::Zoom, [](Dialogs& d) { d.zoom.SetFactor(2.5); }},
        // Refinement step 2 of 3 shown, two increment steps stored.
        {"step-refinement", Kind::Step, [](Dialogs& d) { d.step.SetSteps(3, 2, -2); }},
        // No refinement steps; increment step 1 of 2 shown.
        {"step-increment", Kind::Step, [](Dialogs& d) { d.step.SetSteps(0, 2, 1); }},
        // No step shown yet.
        {"step-none", Kind::Step, [](Dialogs& d) { d.step.SetSteps(3, 2, 0); }},
        // The view's defaults.
        {"animation", Kind::Animation, [](Dialogs& d) { d.animation.SetSettings(0, 1, 2, 100); }},
        {"animation-images", Kind::Animation, [](Dialogs& d) { d.animation.SetSettings(1, 0, 3, 250); }},
    };
    return presets;
}

void WriteData(const Dialogs& d, Kind kind, std::ostream& out) {
    out << "probe.data=";
    switch (kind) {
        case Kind::Node: out << d.node.GetNodeId(); break;
        case Kind::Cell: out << d.cell.GetCellId(); break;
        case Kind::Zoom: out << quarn::platform::ShortestText(d.zoom.GetFactor()); break;
        case Kind::Step: out << d.step.GetStep(); break;
        case Kind::Animation: {
            int source = 0, timing = 0, steps = 0, delay = 0;
            d.animation.GetSettings(source, timing, steps, delay);
            out << source << ' ' << timing << ' ' << steps << ' ' << delay;
            break;
        }
    }
    out << '\n';
    if (kind == Kind::Animation) {
        std::string frames;
        for (const std::string& frame : d.animation.frames) frames += (frames.empty() ? "" : "\t") + frame;
        out << "probe.frames=" << frames << '\n';
        out << "probe.selected=" << d.animation.selected << '\n';
    }
}

class ProbeFrame : public DocumentParentFrame, public HarnessClient {
public:
    explicit ProbeFrame(const Preset& preset)
        : DocumentParentFrame("Probe frame", wxSize(600, 400), wxDEFAULT_FRAME_STYLE), m_preset(preset) {
        m_preset.fill(m_dialogs);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenDialog(); }, WxId(kOpenCommand));
    }

    void WriteState(std::ostream& out) override {
        out << "probe.result=" << m_result << '\n';
        WriteData(m_dialogs, m_preset.kind, out);
    }
    bool CaptureView(const std::string&) override { return false; }
    bool RunStep(const HarnessStep&) override { return false; }

private:
    void OpenDialog() {
        WxQueryDialogRunner queries(this);
        WxStepDialogRunner steps(this);
        bool ok = false;
        switch (m_preset.kind) {
            case Kind::Node: ok = queries.Run(m_dialogs.node); break;
            case Kind::Cell: ok = queries.Run(m_dialogs.cell); break;
            case Kind::Zoom: ok = queries.Run(m_dialogs.zoom); break;
            case Kind::Step: ok = steps.Run(m_dialogs.step); break;
            case Kind::Animation: ok = steps.Run(m_dialogs.animation); break;
        }
        m_result = ok ? 1 : 0;
    }

    const Preset& m_preset;
    Dialogs m_dialogs;
    int m_result = -1;  // -1 before the first run
};

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
        HarnessOptions options = ParseHarnessOptions(args);
        if (!options.error.empty()) {
            std::fprintf(stderr, "probe: %s\n", options.error.c_str());
            return false;
        }
        const Preset* preset = nullptr;
        for (const Preset& p : Presets())
            if (!options.rest.empty() && options.rest.front() == p.name) preset = &p;
        if (!preset) {
            std::fprintf(stderr, "probe: the first argument names a preset\n");
            return false;
        }
        SetAppDisplayName("Probe");
        auto* frame = new ProbeFrame(*preset);
        frame->Show();
        m_harness = std::make_unique<TestHarness>(std::move(options), frame, frame);
        m_harness->Start();
        return true;
    }
    int OnRun() override {
        const int status = wxApp::OnRun();
        return m_harness && m_harness->Failed() ? 1 : status;
    }
    int OnExit() override {
        m_harness.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<TestHarness> m_harness;
};

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
