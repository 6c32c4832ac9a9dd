// The viewer's query, step and section dialogs and the section curve window's dialogs as
// windows, driven by the test harness: `gui_step_probe PRESET --step ...` loads one dialog
// through its set operations with the preset's values. Command 33000 shows it through the
// window layer's runner; a dump writes what the runner answered and what the get operations
// give afterwards as probe.* lines. The step preset:NAME starts over on a fresh copy of
// another preset, so that one start of the probe serves a table of cases.
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "QuarnPost/core/CurveDialogs.h"
#include "QuarnPost/core/QueryDialogs.h"
#include "QuarnPost/core/SectionCommands.h"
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

// Bound in ProbeFrame's constructor to OpenDialog, so each time the harness posts this command,
// the current preset's dialog runs once and m_result is overwritten.
constexpr int kOpenCommand = 33000;

// Holds one model of each dialog, but only the member that matches the preset's Kind is filled,
// run and dumped. Load builds a new instance every time, so the others keep their default state.
struct Dialogs {
    FindNodeDlg node;
    FindCellDlg cell;
    ZoomAtDlg zoom;
    ShowStepDlg step;
    AnimationDlg animation;
    SectionDlg section;
    CurveAxisDlg axis;
    CurveSettingDlg curve;
    GridDlg grid;
};

// Picks which Dialogs member OpenDialog runs and which branch of WriteData reads it back; both
// switches handle every enumerator.
enum class Kind { Node, Cell, Zoom, Step, Animation, Section, Axis, Curve, Grid };

// The name is matched against the first leftover command-line argument and against the argument of
// a preset step. The fill function applies the set operations to a newly built Dialogs.
struct Preset {
    const char* name;
    Kind kind;
    std::function<void(Dialogs&)> fill;
};

// The vector is built on the first call and never changed afterwards, so the pointers that Load
// and OnInit keep to its elements stay valid. Every name is distinct, which makes the lookups'
// first-match and last-match loops agree.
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
        {"section", Kind::Section, [](Dialogs& d) { d.section.SetPoints(1.5, -2.0, 10.25, 0.1); }},
        // x: automatic minimum, major and minor tick marks; y: both grid lines, automatic title.
        {"curve-axis", Kind::Axis,
         [](Dialogs& d) {
             d.axis.SetXAxisFlags(kAxisAutoMinimum | kAxisMajorTicks | kAxisMinorTicks);
             d.axis.SetYAxisFlags(kAxisMajorGrid | kAxisMinorGrid | kAxisAutoTitle);
             // The limits, the major and minor division counts, then the title, in the same order
             // GetXAxis hands them back in WriteData.
             d.axis.SetXAxis(0.0, 12.5, 5, 2, "Distance");
             d.axis.SetYAxis(-3.25, 4.0, 8, 4, "Stress sxx");
         }},
        // A red dotted line, filled blue circles, 10 of 37 samples marked.
        {"curve-setting", Kind::Curve,
         [](Dialogs& d) {
             d.curve.SetLine(kCurvePenDot, 2, Rgb(0xFF, 0x00, 0x00));
             d.curve.SetMarker(1, 6, Rgb(0x00, 0x00, 0xFF), 1);
             // WriteData prints only the single value that GetMarkerCount returns, not both
             // numbers.
             d.curve.SetMarkerCount(10, 37);
         }},
        {"curve-grid", Kind::Grid,
         [](Dialogs& d) {
             d.grid.SetMajorGrid(kCurvePenSolid, 2);
             d.grid.SetMinorGrid(kCurvePenDot, 1);
         }},
    };
    return presets;
}

// Two uppercase hex digits per channel, red first, so Rgb(0xFF, 0x00, 0x00) prints as FF0000; the
// eight-byte buffer holds the six digits and the terminator.
std::string Hex(ColorRef c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// The axis dialog's get operations clear minor boxes as the curve window reads them: `d` is
// read as that window reads it after OK.
void WriteData(Dialogs& d, Kind kind, std::ostream& out) {
    using quarn::platform::ShortestText;
    // Every kind writes its values on this one line, separated by spaces; the axis titles and the
    // animation frame list go on lines of their own.
    out << "probe.data=";
    switch (kind) {
        case Kind::Node: out << d.node.GetNodeId(); break;
        case Kind::Cell: out << d.cell.GetCellId(); break;
        // Doubles go through ShortestText; the tests compare this line with text such as 2.5 and
        // 0.125.
        case Kind::Zoom: out << quarn::platform::ShortestText(d.zoom.GetFactor()); break;
        // The signed step code: for example, typing 3 in the refinement edit of step-refinement
        // gives -3, and an increment step gives a positive number.
        case Kind::Step: out << d.step.GetStep(); break;
        case Kind::Animation: {
            int source = 0, timing = 0, steps = 0, delay = 0;
            d.animation.GetSettings(source, timing, steps, delay);
            // The order is source, timing, steps, delay, so the animation preset reads "0 1 2 100"
            // when it is left unchanged.
            out << source << ' ' << timing << ' ' << steps << ' ' << delay;
            break;
        }
        case Kind::Section: {
            double sx = 0, sy = 0, ex = 0, ey = 0;
            d.section.GetPoints(sx, sy, ex, ey);
            out << ShortestText(sx) << ' ' << ShortestText(sy) << ' ' << ShortestText(ex) << ' ' << ShortestText(ey)
                << ' ' << (d.section.showLine ? 1 : 0);
            break;
        }
        case Kind::Axis: {
            // The flag words, then each axis's limits and divisions.
            out << d.axis.GetXAxisFlags() << ' ' << d.axis.GetYAxisFlags();
            // The titles are collected apart from the data line because a title such as "Stress
            // sxx" contains spaces, which would run into the space-separated numbers.
            std::string titles;
            for (int axis = 0; axis < 2; ++axis) {
                double minimum = 0, maximum = 0;
                int major = 0, minor = 0;
                std::string title;
                if (axis == 0)
                    d.axis.GetXAxis(minimum, maximum, major, minor, title);
                else
                    d.axis.GetYAxis(minimum, maximum, major, minor, title);
                out << " | " << ShortestText(minimum) << ' ' << ShortestText(maximum) << ' ' << major << ' ' << minor;
                // A tab goes before the y title only, so the line reads x title, tab, y title.
                titles += (axis == 0 ? "" : "\t") + title;
            }
            out << "\nprobe.titles=" << titles;
            break;
        }
        case Kind::Curve: {
            int style = -1, width = 0, markerStyle = 0, size = 0, fill = 0;
            ColorRef lineColor = 0, markerColor = 0;
            d.curve.GetLine(style, width, lineColor);
            d.curve.GetMarker(markerStyle, size, markerColor, fill);
            // The line settings, the marker settings and the marker count, with " | " between the
            // three groups.
            out << style << ' ' << width << ' ' << Hex(lineColor) << " | " << markerStyle << ' ' << size << ' '
                << Hex(markerColor) << ' ' << fill << " | " << d.curve.GetMarkerCount();
            break;
        }
        case Kind::Grid: {
            int majorStyle = -1, majorWidth = 0, minorStyle = -1, minorWidth = 0;
            d.grid.GetMajorGrid(majorStyle, majorWidth);
            d.grid.GetMinorGrid(minorStyle, minorWidth);
            out << majorStyle << ' ' << majorWidth << ' ' << minorStyle << ' ' << minorWidth;
            break;
        }
    }
    // Ends the probe.data line, or the titles line in the axis case.
    out << '\n';
    // The tests compare probe.frames with the list's entries and probe.selected with its
    // selection, which reads -1 when nothing was added.
    if (kind == Kind::Animation) {
        std::string frames;
        // A tab goes between entries, and the line is left empty when there are no frames.
        for (const std::string& frame : d.animation.frames) frames += (frames.empty() ? "" : "\t") + frame;
        out << "probe.frames=" << frames << '\n';
        out << "probe.selected=" << d.animation.selected << '\n';
    }
}

// The same object serves as the window and as the client the harness drives; OnInit passes it to
// TestHarness in both roles.
class ProbeFrame : public DocumentParentFrame, public HarnessClient {
public:
    explicit ProbeFrame(const Preset& preset)
        : DocumentParentFrame("Probe frame", wxSize(600, 400), wxDEFAULT_FRAME_STYLE) {
        Load(preset);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenDialog(); }, WxId(kOpenCommand));
    }

    // The result comes first, so a dump taken before any open shows -1 next to the values the
    // preset filled in.
    void WriteState(std::ostream& out) override {
        out << "probe.result=" << m_result << '\n';
        WriteData(*m_dialogs, m_preset->kind, out);
    }
    // Captures nothing and always returns false.
    bool CaptureView(const std::string&) override { return false; }
    // Only the step named preset is handled. An unknown step name or preset name returns false and
    // leaves the current preset and its dialog values untouched.
    bool RunStep(const HarnessStep& step) override {
        if (step.name != "preset") return false;
        for (const Preset& p : Presets())
            if (step.arg == p.name) {
                Load(p);
                return true;
            }
        return false;
    }

private:
    // The old Dialogs is destroyed here, so anything an earlier OK stored is gone. Resetting
    // m_result to -1 lets a dump taken before the next open show that no run has happened.
    void Load(const Preset& preset) {
        m_preset = &preset;
        m_dialogs = std::make_unique<Dialogs>();
        preset.fill(*m_dialogs);
        m_result = -1;
    }

    // The runners are created for each open with this frame as their parent; the section dialog
    // goes through RunSectionDialog instead. Any run that does not return true, such as Cancel,
    // records 0.
    void OpenDialog() {
        Dialogs& d = *m_dialogs;
        WxQueryDialogRunner queries(this);
        WxStepDialogRunner steps(this);
        WxCurveDialogRunner curves(this);
        bool ok = false;
        switch (m_preset->kind) {
            case Kind::Node: ok = queries.Run(d.node); break;
            case Kind::Cell: ok = queries.Run(d.cell); break;
            case Kind::Zoom: ok = queries.Run(d.zoom); break;
            case Kind::Step: ok = steps.Run(d.step); break;
            case Kind::Animation: ok = steps.Run(d.animation); break;
            case Kind::Section: ok = RunSectionDialog(this, d.section); break;
            case Kind::Axis: ok = curves.Run(d.axis); break;
            case Kind::Curve: ok = curves.Run(d.curve); break;
            case Kind::Grid: ok = curves.Run(d.grid); break;
        }
        m_result = ok ? 1 : 0;
    }

    // Points into the vector from Presets(), never to a copy.
    const Preset* m_preset = nullptr;
    std::unique_ptr<Dialogs> m_dialogs;
    int m_result = -1;  // -1 before the first run
};

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args;
        // argv[0] is skipped, and each argument is converted to UTF-8 text for the option parser.
        for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
        HarnessOptions options = ParseHarnessOptions(args);
        // On a parse error the app prints it and refuses to start, so no window or harness is
        // created.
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
        // The options are moved into the harness, and the frame is passed both as its window and
        // as its client.
        m_harness = std::make_unique<TestHarness>(std::move(options), frame, frame);
        m_harness->Start();
        return true;
    }
    int OnRun() override {
        const int status = wxApp::OnRun();
        // A failure reported by the harness turns the exit status into 1; otherwise wxWidgets' own
        // status is returned.
        return m_harness && m_harness->Failed() ? 1 : status;
    }
    int OnExit() override {
        // The harness is destroyed here, before wxApp::OnExit runs.
        m_harness.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<TestHarness> m_harness;
};

}  // namespace

// Supplies the program's entry point, which creates ProbeApp and runs it.
wxIMPLEMENT_APP(ProbeApp);
