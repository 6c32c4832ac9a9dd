// The viewer's display settings dialogs as windows, driven by the test harness:
// `gui_settings_probe PRESET --step ...` fills one dialog with the preset's known values.
// Command 33000 shows it through the window layer's runner; a dump writes what the runner
// answered and what GetData gives afterwards as probe.* lines. Command 33001 runs the view's
// settings command of the same dialog on a view without a document, and a dump writes the
// view's settings.* lines.
// The step preset:NAME starts over on a fresh copy of another preset and a fresh view, so
// that one start of the probe serves a table of cases.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/ui/SettingsDialogWindow.h"
#include "platform/NumberText.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/TestHarness.h"

namespace {

using namespace quarn::gui;
using namespace quarn::post;
using quarn::platform::ShortestText;

constexpr int kOpenCommand = 33000;
constexpr int kViewCommand = 33001;

const LogFont kFont{-13, 700, true, "DejaVu Sans"};
constexpr ColorRef kFontColor = Rgb(0x11, 0x22, 0x33);

std::string Hex(ColorRef c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

std::string FontText(const LogFont& f) {
    std::ostringstream out;
    out << f.height << ' ' << f.weight << ' ' << (f.italic ? 1 : 0) << " \"" << f.faceName << '"';
    return out.str();
}

class NullDocumentHost : public DocumentHost {
public:
    void ShowMessage(const std::string&) override {}
    void ShowStatus(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
    void EnableMainMenu() override {}
};

class CountingViewHost : public ViewHost {
public:
    Rect ClientRect() const override { return Rect{0, 0, 400, 300}; }
    void RepaintNow() override { ++repaints; }
    void InvalidateCurveView() override {}
    int repaints = 0;
};

// The six dialogs, one of which the preset fills and the probe shows.
struct Dialogs {
    ColorRulerDlg ruler;
    VectorScaleDlg scale;
    VectorViewDlg arrow;
    CellViewDlg cell;
    ContourViewDlg contour;
    NodeViewDlg node;
};

enum class Kind { Ruler, Scale, Arrow, Cell, Contour, Node };

struct Preset {
    const char* name;
    Kind kind;
    std::function<void(Dialogs&)> fill;
};

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = {
        {"ruler", Kind::Ruler,
         [](Dialogs& d) {
             d.ruler.SetAutoRange(-1.5, 2.5);
             d.ruler.SetDisplay(10, 20, 30, 200, 1, kFont, kFontColor);
             d.ruler.SetData(1, 0, 0.25, 7.5, 0, 10, 2);
         }},
        {"ruler-auto", Kind::Ruler,
         [](Dialogs& d) {
             d.ruler.SetAutoRange(-1.5, 2.5);
             d.ruler.SetDisplay(10, 20, 30, 200, 0, kFont, kFontColor);
             d.ruler.SetData(2, 1, 0.25, 7.5, 1, 10, 2);
         }},
        {"scale", Kind::Scale,
         [](Dialogs& d) {
             d.scale.SetAutoReference(3.5);
             d.scale.SetData(5, 6, 80, 4, 2.5, 0, kFont, kFontColor);
         }},
        {"arrow", Kind::Arrow, [](Dialogs& d) { d.arrow.SetData(0, 2, 15, Rgb(10, 20, 30)); }},
        {"arrow-percent", Kind::Arrow, [](Dialogs& d) { d.arrow.SetData(2, 3, -25, Rgb(10, 20, 30)); }},
        {"cell", Kind::Cell,
         [](Dialogs& d) { d.cell.SetData(1, 1, 2, Rgb(0, 0, 255), 1, kFont, kFontColor); }},
        {"cell-odd", Kind::Cell,
         [](Dialogs& d) { d.cell.SetData(1, 5, 2, Rgb(0, 0, 255), 1, kFont, kFontColor); }},
        {"contour", Kind::Contour, [](Dialogs& d) { d.contour.SetData(1, 0, 2, 3, Rgb(255, 0, 0)); }},
        {"node", Kind::Node,
         [](Dialogs& d) {
             d.node.SetData(1, 1, 6, 2, Rgb(0, 255, 0), Rgb(0, 0, 255), 1, 3, -4, kFont, kFontColor);
         }},
        {"node-hidden", Kind::Node,
         [](Dialogs& d) {
             d.node.SetData(0, 2, 6, 2, Rgb(0, 255, 0), Rgb(0, 0, 255), 0, 3, -4, kFont, kFontColor);
         }},
    };
    return presets;
}

// What GetData gives, in its order.
void WriteData(const Dialogs& d, Kind kind, std::ostream& out) {
    out << "probe.data=";
    switch (kind) {
        case Kind::Ruler: {
            int style = 0, mode = 0, autoScale = 0, major = 0, minor = 0, left = 0, top = 0, width = 0, height = 0,
                frame = 0;
            double minimum = 0, maximum = 0;
            LogFont font;
            ColorRef color = 0;
            d.ruler.GetData(style, mode, minimum, maximum, autoScale, major, minor);
            d.ruler.GetDisplay(left, top, width, height, frame, font, color);
            out << style << ' ' << mode << ' ' << ShortestText(minimum) << ' ' << ShortestText(maximum) << ' '
                << autoScale << ' ' << major << ' ' << minor << ' ' << left << ' ' << top << ' ' << width << ' '
                << height << ' ' << frame << ' ' << FontText(font) << ' ' << Hex(color);
            break;
        }
        case Kind::Scale: {
            int x = 0, y = 0, length = 0, width = 0, autoScale = 0;
            double reference = 0;
            LogFont font;
            ColorRef color = 0;
            d.scale.GetData(x, y, length, width, reference, autoScale, font, color);
            out << x << ' ' << y << ' ' << length << ' ' << width << ' ' << ShortestText(reference) << ' '
                << autoScale << ' ' << FontText(font) << ' ' << Hex(color);
            break;
        }
        case Kind::Arrow: {
            int style = 0, width = 0, head = 0;
            ColorRef color = 0;
            d.arrow.GetData(style, width, head, color);
            out << style << ' ' << width << ' ' << head << ' ' << Hex(color);
            break;
        }
        case Kind::Cell: {
            int edges = 0, style = 0, width = 0, showId = 0;
            ColorRef color = 0, fontColor = 0;
            LogFont font;
            d.cell.GetData(edges, style, width, color, showId, font, fontColor);
            out << edges << ' ' << style << ' ' << width << ' ' << Hex(color) << ' ' << showId << ' '
                << FontText(font) << ' ' << Hex(fontColor);
            break;
        }
        case Kind::Contour: {
            int lines = 0, fill = 0, style = 0, width = 0;
            ColorRef color = 0;
            d.contour.GetData(lines, fill, style, width, color);
            out << lines << ' ' << fill << ' ' << style << ' ' << width << ' ' << Hex(color);
            break;
        }
        case Kind::Node: {
            int symbol = 0, shape = 0, size = 0, pen = 0, showId = 0, dx = 0, dy = 0;
            ColorRef foreground = 0, fill = 0, fontColor = 0;
            LogFont font;
            d.node.GetData(symbol, shape, size, pen, foreground, fill, showId, dx, dy, font, fontColor);
            out << symbol << ' ' << shape << ' ' << size << ' ' << pen << ' ' << Hex(foreground) << ' ' << Hex(fill)
                << ' ' << showId << ' ' << dx << ' ' << dy << ' ' << FontText(font) << ' ' << Hex(fontColor);
            break;
        }
    }
    out << '\n';
}

class ProbeFrame : public DocumentParentFrame, public HarnessClient {
public:
    explicit ProbeFrame(const Preset& preset)
        : DocumentParentFrame("Probe frame", wxSize(600, 400), wxDEFAULT_FRAME_STYLE) {
        Load(preset);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenDialog(); }, WxId(kOpenCommand));
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunViewCommand(); }, WxId(kViewCommand));
    }

    void WriteState(std::ostream& out) override {
        out << "probe.result=" << m_result << '\n';
        WriteData(*m_dialogs, m_preset->kind, out);
        out << "probe.repaints=" << m_viewHost->repaints << '\n';
        WriteDisplaySettings(*m_view, out);
    }
    bool CaptureView(const std::string&) override { return false; }
    bool RunStep(const HarnessStep& step) override {
        if (step.name != "preset")
            return false;
        for (const Preset& p : Presets())
            if (step.arg == p.name) {
                Load(p);
                return true;
            }
        return false;
    }

private:
    void Load(const Preset& preset) {
        m_preset = &preset;
        m_dialogs = std::make_unique<Dialogs>();
        preset.fill(*m_dialogs);
        m_result = -1;
        m_view.reset();
        m_doc.reset();
        m_viewHost = std::make_unique<CountingViewHost>();
        m_doc = std::make_unique<CQuarnPostDoc>(m_docHost);
        m_view = std::make_unique<CQuarnPostView>(*m_doc, *m_viewHost);
    }

    void OpenDialog() {
        Dialogs& d = *m_dialogs;
        WxSettingsDialogRunner runner(this);
        bool ok = false;
        switch (m_preset->kind) {
            case Kind::Ruler: ok = runner.Run(d.ruler); break;
            case Kind::Scale: ok = runner.Run(d.scale); break;
            case Kind::Arrow: ok = runner.Run(d.arrow); break;
            case Kind::Cell: ok = runner.Run(d.cell); break;
            case Kind::Contour: ok = runner.Run(d.contour); break;
            case Kind::Node: ok = runner.Run(d.node); break;
        }
        m_result = ok ? 1 : 0;
    }

    void RunViewCommand() {
        WxSettingsDialogRunner runner(this);
        bool ok = false;
        switch (m_preset->kind) {
            case Kind::Ruler: ok = OnColorRulerSettings(*m_view, *m_viewHost, runner); break;
            case Kind::Scale: ok = OnVectorScaleSettings(*m_view, *m_viewHost, runner); break;
            case Kind::Arrow: ok = OnVectorViewSettings(*m_view, *m_viewHost, runner); break;
            case Kind::Cell: ok = OnCellViewProperties(*m_view, *m_viewHost, runner); break;
            case Kind::Contour: ok = OnContourViewProperties(*m_view, *m_viewHost, runner); break;
            case Kind::Node: ok = OnNodeViewProperties(*m_view, *m_viewHost, runner); break;
        }
        m_result = ok ? 1 : 0;
    }

    const Preset* m_preset = nullptr;
    std::unique_ptr<Dialogs> m_dialogs;
    int m_result = -1;  // -1 before the first run
    NullDocumentHost m_docHost;
    std::unique_ptr<CountingViewHost> m_viewHost;
    std::unique_ptr<CQuarnPostDoc> m_doc;
    std::unique_ptr<CQuarnPostView> m_view;
};

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i].utf8_string());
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
