#include "platform/gui/TestHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/time.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/DialogSteps.h"
#include "platform/gui/RealInput.h"

namespace quarn::gui {

namespace {

TestHarness* g_active = nullptr;
constexpr int kTickMs = 50;
// The longest a step waits for what it waits for (a dialog, a state, the frame's size) unless
// the steps set another limit; a program under the sanitizers on a loaded machine needs a
// generous one.
constexpr long kTimeLimitMs = 30000;
// Ticks the maximised frame's size must hold before the first step: a window manager may
// move and resize it more than once after it maps it.
constexpr int kSteadyTicks = 3;
// The longest the harness waits for the program to take in real input, to fall idle, or for
// the window on top to get the keyboard; then it notes so and goes on (a program that keeps
// the X server busy with a running clock may never look settled). Usually these come at once;
// on a loaded machine a program under the sanitizers can take seconds.
constexpr long kSettleTimeoutMs = 15000;
// A button worked from the keyboard (Return on the default button, space on a focused one)
// shows itself pressed for a quarter of a second after the program took the key in, then acts.
constexpr long kKeyActionMs = 300;

bool ParseSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 &&
           (x == 'x' || x == 'X') && width > 0 && height > 0;
}

// The steps that send real input.
bool TakesInput(const std::string& step) {
    return step == "key" || step == "type" || step == "click" || step == "double-click" ||
           step == "choose" || step == "check" || step == "toolbar" || step == "title-button" ||
           step.rfind("pointer-", 0) == 0;
}

struct PointerStep {
    const char* name;
    RealInput::PointerAction action;
    int button;
};
constexpr PointerStep kPointerSteps[] = {
    {"pointer-move", RealInput::PointerAction::Move, 1},
    {"pointer-down", RealInput::PointerAction::Press, 1},
    {"pointer-up", RealInput::PointerAction::Release, 1},
    {"pointer-click", RealInput::PointerAction::Click, 1},
    {"pointer-double-click", RealInput::PointerAction::DoubleClick, 1},
    {"pointer-right", RealInput::PointerAction::Click, 3},
};

// "X,Y" as two numbers; false unless the text is exactly that.
bool ParsePair(const std::string& text, double& x, double& y) {
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string first = text.substr(0, comma), second = text.substr(comma + 1);
    char* end = nullptr;
    x = std::strtod(first.c_str(), &end);
    if (first.empty() || *end != '\0')
        return false;
    y = std::strtod(second.c_str(), &end);
    return !second.empty() && *end == '\0' && std::isfinite(x) && std::isfinite(y);
}

std::string PointText(const wxPoint& p) { return std::to_string(p.x) + ',' + std::to_string(p.y); }


int AnswerCode(const std::string& word) {
    if (word == "yes")
        return wxYES;
    if (word == "no")
        return wxNO;
    if (word == "cancel")
        return wxCANCEL;
    if (word == "ok")
        return wxOK;
    return 0;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = '|';
    return text;
}

void CollectCommands(wxMenu* menu, std::set<int>& ids) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu())
            CollectCommands(sub, ids);
        else if (!item->IsSeparator())
            ids.insert(CommandOf(item->GetId()));
    }
}

}  // namespace

HarnessOptions ParseHarnessOptions(const std::vector<std::string>& args) {
    HarnessOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& name, std::string& out) {
            if (a == name && i + 1 < args.size()) {
                out = args[++i];
                return true;
            }
            if (a.rfind(name + "=", 0) == 0) {
                out = a.substr(name.size() + 1);
                return true;
            }
            return false;
        };
        std::string v;
        if (value("--size", v)) {
            if (!ParseSize(v, options.width, options.height))
                options.error = "bad window size '" + v + "' (expected WxH)";
        } else if (value("--step", v)) {
            const auto colon = v.find(':');
            options.steps.push_back({v.substr(0, colon),
                                     colon == std::string::npos ? "" : v.substr(colon + 1)});
        } else if (a == "--size" || a == "--step") {
            options.error = a + " needs a value";
        } else {
            options.rest.push_back(a);
        }
    }
    return options;
}

TestHarness::TestHarness(HarnessOptions options, DocumentParentFrame* frame, HarnessClient* client)
    : m_options(std::move(options)), m_frame(frame), m_client(client), m_timer(this),
      m_timeLimitMs(kTimeLimitMs) {
    // The virtual X server drops the first key event a process fakes (it switches the fake
    // keyboard's map on it): a Shift that nothing reads goes first.
    std::vector<HarnessStep>& steps = m_options.steps;
    if (std::any_of(steps.begin(), steps.end(),
                    [](const HarnessStep& step) { return TakesInput(step.name); }))
        steps.insert(steps.begin(), HarnessStep{"key", "Shift_L"});
    if (!m_options.steps.empty()) {
        g_active = this;
        // Log messages go to standard error, where the test sees them, not into dialogs.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxEvtHandler::AddFilter(this);
        m_filtering = true;
        if (wxTheApp)
            wxTheApp->Bind(wxEVT_IDLE, &TestHarness::OnIdle, this);
    }
    Bind(wxEVT_TIMER, &TestHarness::OnTick, this);
}

TestHarness::~TestHarness() {
    if (m_filtering) {
        wxEvtHandler::RemoveFilter(this);
        if (wxTheApp)
            wxTheApp->Unbind(wxEVT_IDLE, &TestHarness::OnIdle, this);
    }
    if (g_active == this)
        g_active = nullptr;
}

TestHarness* TestHarness::Active() { return g_active; }

void TestHarness::Start() {
    if (!m_options.steps.empty())
        m_timer.Start(kTickMs);
}

int TestHarness::AnswerMessage(const std::string& text, const std::string& caption, long style) {
    m_messages.push_back(OneLine(caption) + "\t" + OneLine(text));
    std::fprintf(stderr, "harness: message %s\n", m_messages.back().c_str());
    int answer = 0;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (answer)
        return answer;
    if (style & wxYES_NO)
        return wxYES;
    return wxOK;
}

void TestHarness::LogDialog(const std::string& request) { m_dialogs.push_back(OneLine(request)); }

bool TestHarness::NextChoice(const std::string& kind, std::string& answer) {
    std::deque<std::string>& queue = m_choices[kind];
    if (queue.empty())
        return false;
    answer = queue.front();
    queue.pop_front();
    return true;
}

void TestHarness::OnIdle(wxIdleEvent& event) {
    m_idle = true;
    event.Skip();
}

void TestHarness::OnTick(wxTimerEvent&) {
    if (m_running || wxGetLocalTimeMillis() < m_waitUntil)
        return;
    if (m_closingDialogs) {
        if (!EndTopDialog())
            return;
        m_closingDialogs = false;
        if (m_finished)
            CloseFrames();
    }
    if (m_finished)
        return;
    // A posted command waits in the queue until the loop is idle, and on a busy machine the
    // timer can come round first: let the queue drain, so each step sees the one before it done.
    if (wxTheApp && wxTheApp->HasPendingEvents())
        return;
    // The windows bring their menus and controls up to date when the program falls idle; on
    // a busy machine the timer can come round first. A program that never falls idle still
    // goes on after a while.
    if (!m_idle) {
        if (m_idleDeadline == 0)
            m_idleDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
        if (wxGetLocalTimeMillis() < m_idleDeadline)
            return;
        std::fprintf(stderr, "harness: went on without the program falling idle\n");
        m_idle = true;
    }
    if (m_settling) {
        if (!RealInput::Settled()) {
            if (wxGetLocalTimeMillis() < m_settleDeadline)
                return;
            std::fprintf(stderr, "harness: went on before the program had taken the input in\n");
        }
        m_settling = false;
        if (m_afterSettleMs > 0) {
            m_waitUntil = wxGetLocalTimeMillis() + m_afterSettleMs;
            m_afterSettleMs = 0;
            return;
        }
        if (m_awaitingDefault)
            m_defaultDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
    }
    // A name typed into the toolkit's dialog is taken in when the dialog has caught up with it:
    // its file dialog makes Save available a moment after the last key (until then Return
    // in the name field does nothing), as a user sees before pressing Return.
    if (m_awaitingDefault) {
        NativeDialog native;
        if (TopNativeDialog(native) && !native.defaultReady) {
            if (wxGetLocalTimeMillis() < m_defaultDeadline)
                return;
            std::fprintf(stderr, "harness: went on with the default button of \"%s\" unavailable\n",
                         native.title.c_str());
        }
        m_awaitingDefault = false;
    }
    if (!m_awaitedDialog.empty()) {
        wxDialog* dialog = TopModalDialog();
        NativeDialog native;
        if ((dialog && dialog->IsShownOnScreen() && dialog->GetTitle().utf8_string() == m_awaitedDialog) ||
            (TopNativeDialog(native) && native.title == m_awaitedDialog)) {
            m_awaitedDialog.clear();
            // One more tick: the toolkit places and draws a window after it shows it.
            m_waitUntil = wxGetLocalTimeMillis() + kTickMs;
            return;
        }
        if (wxGetLocalTimeMillis() < m_deadline)
            return;
        std::fprintf(stderr, "harness: no dialog \"%s\" came\n", m_awaitedDialog.c_str());
        m_failed = true;
        Finish();
        return;
    }
    if (m_awaitingState) {
        if (AwaitedStateCame()) {
            m_awaitingState = false;
        } else {
            if (wxGetLocalTimeMillis() < m_deadline)
                return;
            std::fprintf(stderr, "harness: %s%s within %ld ms\n",
                         !m_awaitedFile.empty() ? ("the file " + m_awaitedFile).c_str()
                         : m_awaitingChange     ? ("a change of " + m_awaitedKey).c_str()
                                                : (m_awaitedKey + "=" + m_awaitedValue).c_str(),
                         m_awaitingGone ? " did not go" : " did not come",
                         m_timeLimitMs);
            m_failed = true;
            Finish();
            return;
        }
    }
    if (!m_frameSettled) {
        if (m_deadline == 0)
            m_deadline = wxGetLocalTimeMillis() + m_timeLimitMs;
        if (!FrameSettled()) {
            if (wxGetLocalTimeMillis() < m_deadline)
                return;
            const wxSize size = m_frame->GetSize();
            std::fprintf(stderr, "harness: the frame did not take its final size (now %d x %d, %s)\n",
                         size.x, size.y, m_frame->IsMaximized() ? "maximised" : "not maximised");
            m_failed = true;
            Finish();
            return;
        }
        m_frameSettled = true;
    }
    if (m_next >= m_options.steps.size()) {
        Finish();
        return;
    }
    // Real input goes to the window that has the keyboard: give it to the window on top
    // first and let the toolkit hear of it, or the first key goes astray.
    // A dialog the toolkit shows by itself is on top of every window of ours: wait until it
    // has the keyboard instead.
    NativeDialog native;
    if (TakesInput(m_options.steps[m_next].name) && TopNativeDialog(native)) {
        if (!native.active) {
            if (m_focusDeadline == 0)
                m_focusDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
            if (wxGetLocalTimeMillis() < m_focusDeadline)
                return;
            std::fprintf(stderr, "harness: went on without \"%s\" having the keyboard\n", native.title.c_str());
        }
        m_focusDeadline = 0;
    } else if (TakesInput(m_options.steps[m_next].name) && !ToolkitHoldsInput()) {
        // (A pop-up menu holds the input while it is shown, and keys go to it.)
        wxTopLevelWindow* target = InputTarget();
        if (!target->IsActive()) {
            if (m_focusDeadline == 0) {
                target->Raise();
                m_focusDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
            }
            if (wxGetLocalTimeMillis() < m_focusDeadline)
                return;
            std::fprintf(stderr, "harness: went on without \"%s\" having the keyboard\n",
                         target->GetTitle().utf8_string().c_str());
        }
        m_focusDeadline = 0;
    }
    const HarnessStep step = m_options.steps[m_next++];
    m_running = true;
    const bool ok = Run(step);
    m_running = false;
    m_idle = false;
    m_idleDeadline = 0;
    if (!ok) {
        std::fprintf(stderr, "harness: step %s:%s failed\n", step.name.c_str(), step.arg.c_str());
        m_failed = true;
    }
}

bool TestHarness::Run(const HarnessStep& step) {
    if (step.name == "post") {
        const int id = std::atoi(step.arg.c_str());
        if (id <= 0)
            return false;
        wxQueueEvent(m_frame, new wxCommandEvent(wxEVT_MENU, WxId(id)));
        return true;
    }
    if (step.name == "wait") {
        m_waitUntil = wxGetLocalTimeMillis() + std::atol(step.arg.c_str());
        return true;
    }
    if (step.name == "dump")
        return Dump(step.arg);
    if (step.name == "until-file") {
        if (step.arg.empty())
            return false;
        m_awaitedFile = step.arg;
        m_awaitingChange = false;
        m_awaitingGone = false;
        m_awaitingState = true;
        m_deadline = wxGetLocalTimeMillis() + m_timeLimitMs;
        return true;
    }
    if (step.name == "until" || step.name == "until-changed" || step.name == "until-gone") {
        m_awaitedFile.clear();
        const bool change = step.name == "until-changed";
        m_awaitingGone = step.name == "until-gone";
        const auto eq = change ? std::string::npos : step.arg.find('=');
        m_awaitedKey = change ? step.arg : step.arg.substr(0, eq == std::string::npos ? 0 : eq);
        if (m_awaitedKey.empty())
            return false;
        m_awaitingChange = change;
        m_awaitingState = true;
        m_deadline = wxGetLocalTimeMillis() + m_timeLimitMs;
        if (change) {
            // The value now; the tick compares with it.
            m_awaitedValue = StateValue();
        } else {
            m_awaitedValue = step.arg.substr(eq + 1);
        }
        return true;
    }
    if (step.name == "time-limit") {
        char* end = nullptr;
        const long ms = std::strtol(step.arg.c_str(), &end, 10);
        if (step.arg.empty() || *end != '\0' || ms <= 0)
            return false;
        m_timeLimitMs = ms;
        return true;
    }
    if (step.name == "capture")
        return m_client && m_client->CaptureView(step.arg);
    if (step.name == "answer") {
        const int code = AnswerCode(step.arg);
        if (!code)
            return false;
        m_answers.push_back(code);
        return true;
    }
    if (step.name == "file" || step.name == "colour" || step.name == "font") {
        m_choices[step.name].push_back(step.arg);
        return true;
    }
    if (step.name == "message-dialog") {
        m_answers.push_back(kToolkitMessageBox);
        return step.arg.empty();
    }
    if (step.name == "file-dialog") {
        m_choices["file"].push_back(kToolkitFileDialog);
        return step.arg.empty();
    }
    if (step.name == "screenshot")
        return Screenshot(step.arg);
    if (step.name == "close-dialogs") {
        m_closingDialogs = true;
        return true;
    }
    bool known = false;
    std::string why;
    bool ok = RunPointerStep(step, known, why);
    if (!known)
        ok = RunDialogStep(step, known, why);
    if (known) {
        if (!ok)
            std::fprintf(stderr, "harness: %s:%s: %s\n", step.name.c_str(), step.arg.c_str(),
                         why.c_str());
        return ok;
    }
    return m_client && m_client->RunStep(step);
}

bool TestHarness::RunPointerStep(const HarnessStep& step, bool& known, std::string& why) {
    known = true;
    const auto settle = [this] {
        m_settling = true;
        m_settleDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
        m_waitUntil = wxGetLocalTimeMillis() + kTickMs;
    };
    if (step.name == "toolbar") {
        char* end = nullptr;
        const long command = std::strtol(step.arg.c_str(), &end, 10);
        if (step.arg.empty() || *end != '\0' || command <= 0) {
            why = "'" + step.arg + "' is not a command id";
            return false;
        }
        why = "no tool bar of the main frame has that command";
        std::vector<wxToolBar*> bars;
        const std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren())
                if (!child->IsTopLevel()) {
                    if (auto* bar = dynamic_cast<wxToolBar*>(child))
                        bars.push_back(bar);
                    collect(child);
                }
        };
        collect(m_frame);
        wxRect rect;
        for (wxToolBar* bar : bars) {
            if (bar->FindById(WxId(int(command))) &&
                ToolScreenRect(bar, WxId(int(command)), rect, why)) {
                settle();
                return RealInput::PointerOnScreen(rect.x + rect.width / 2, rect.y + rect.height / 2, 1,
                                                  RealInput::PointerAction::Click, why);
            }
        }
        return false;
    }
    if (step.name == "title-button") {
        if (step.arg != "maximise") {
            why = "the title bar's button is \"maximise\"";
            return false;
        }
        settle();
        return RealInput::ClickMaximiseButton(m_frame, why);
    }
    const PointerStep* kind = nullptr;
    for (const PointerStep& candidate : kPointerSteps)
        if (step.name == candidate.name)
            kind = &candidate;
    if (!kind) {
        known = false;
        return false;
    }
    if (step.arg.rfind("item:", 0) == 0) {
        const std::string text = step.arg.substr(5);
        wxPoint at;
        wxWindow* list = m_client ? m_client->ItemPlace(text, at) : nullptr;
        if (!list) {
            why = "no item \"" + text + "\" is shown";
            return false;
        }
        m_pointerWindow = list;
        settle();
        return RealInput::Pointer(list, at.x, at.y, kind->button, kind->action, why);
    }
    wxWindow* window = m_client ? m_client->PointerWindow() : nullptr;
    if (!window) {
        why = "the program has no pointer window";
        return false;
    }
    const bool model = !step.arg.empty() && step.arg[0] == '@';
    double x = 0.0, y = 0.0;
    if (!ParsePair(model ? step.arg.substr(1) : step.arg, x, y)) {
        why = "the place is X,Y or @X,Y";
        return false;
    }
    if (model && !m_client->ModelToPixel(x, y, x, y)) {
        why = "the pointer window shows no model";
        return false;
    }
    // Pixels are whole; a model point goes to the pixel nearest to it.
    if (!model && (x != std::floor(x) || y != std::floor(y))) {
        why = "a pixel is two whole numbers";
        return false;
    }
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) {
        why = "the place is far off the screen";
        return false;
    }
    m_pointerWindow = window;
    settle();
    return RealInput::Pointer(window, int(std::lround(x)), int(std::lround(y)), kind->button,
                              kind->action, why);
}

int TestHarness::FilterEvent(wxEvent& event) {
    wxWindow* window = m_pointerWindow.get();
    if (!window || event.GetEventObject() != window)
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
        m_pointerEvents.push_back("key@" + std::to_string(static_cast<wxKeyEvent&>(event).GetKeyCode()));
        return Event_Skip;
    }
    const struct {
        wxEventType type;
        const char* name;
    } buttons[] = {{wxEVT_LEFT_DOWN, "left-down"},   {wxEVT_LEFT_UP, "left-up"},
                   {wxEVT_LEFT_DCLICK, "left-double"}, {wxEVT_RIGHT_DOWN, "right-down"},
                   {wxEVT_RIGHT_UP, "right-up"}};
    if (type != wxEVT_MOTION &&
        std::none_of(std::begin(buttons), std::end(buttons), [type](const auto& b) { return b.type == type; }))
        return Event_Skip;
    m_pointerAt = static_cast<wxMouseEvent&>(event).GetPosition();
    for (const auto& b : buttons)
        if (b.type == type)
            m_pointerEvents.push_back(std::string(b.name) + '@' + PointText(m_pointerAt));
    return Event_Skip;
}

wxTopLevelWindow* TestHarness::InputTarget() {
    wxTopLevelWindow* target = TopModalDialog();
    return target ? target : m_frame;
}

wxWindow* TestHarness::Control(const std::string& id, std::string& why) {
    char* end = nullptr;
    const long number = std::strtol(id.c_str(), &end, 10);
    if (id.empty() || *end != '\0' || number <= 0) {
        why = "'" + id + "' is not a control id";
        return nullptr;
    }
    wxWindow* top = InputTarget();
    wxWindow* control = FindControl(top, int(number));
    if (!control)
        why = "no control " + id + " in \"" + top->GetLabel().utf8_string() + "\"";
    return control;
}

bool TestHarness::RunDialogStep(const HarnessStep& step, bool& known, std::string& why) {
    known = true;
    const std::string& arg = step.arg;
    // ID:REST
    const auto colon = arg.find(':');
    const std::string id = arg.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : arg.substr(colon + 1);
    const auto settle = [this] {
        m_settling = true;
        m_settleDeadline = wxGetLocalTimeMillis() + kSettleTimeoutMs;
        m_waitUntil = wxGetLocalTimeMillis() + kTickMs;
    };

    if (step.name == "dialog") {
        m_awaitedDialog = arg;
        m_deadline = wxGetLocalTimeMillis() + m_timeLimitMs;
        if (arg.empty())
            why = "no caption";
        return !arg.empty();
    }
    if (step.name == "controls") {
        wxDialog* dialog = TopModalDialog();
        if (!dialog) {
            why = "no modal dialog";
            return false;
        }
        std::ofstream out(arg, std::ios::trunc);
        WriteControls(dialog, out);
        return bool(out.flush());
    }
    if (step.name == "dialog-screenshot") {
        wxDialog* dialog = TopModalDialog();
        if (!dialog) {
            why = "no modal dialog";
            return false;
        }
        return ScreenshotWindow(dialog, arg);
    }
    if (step.name == "key") {
        settle();
        // A modifier pressed alone works no button.
        const bool modifier = arg == "Shift_L" || arg == "Shift_R" || arg == "Control_L" ||
                              arg == "Control_R" || arg == "Alt_L" || arg == "Alt_R";
        if (!modifier)
            m_afterSettleMs = kKeyActionMs;
        return RealInput::PressKey(arg, why);
    }
    if (step.name == "type" && id.empty()) {
        // No control: the keys go to whatever has the keyboard (a field of a dialog the
        // toolkit shows by itself).
        settle();
        m_awaitingDefault = !rest.empty() && RealInput::TypeText(rest, why);
        return m_awaitingDefault;
    }
    if (step.name == "type") {
        wxWindow* control = Control(id, why);
        // An edit, or the edit of a combo box.
        auto* edit = dynamic_cast<wxTextEntry*>(control);
        if (!edit) {
            if (control)
                why = "control " + id + " is not an edit";
            return false;
        }
        control->SetFocus();
        edit->SelectAll();
        settle();
        return rest.empty() ? RealInput::PressKey("Delete", why) : RealInput::TypeText(rest, why);
    }
    if (step.name == "click" || step.name == "double-click") {
        wxWindow* control = Control(id, why);
        settle();
        return control && RealInput::Click(control, step.name == "click" ? 1 : 2, why);
    }
    if (step.name == "choose") {
        wxWindow* control = Control(id, why);
        if (!control)
            return false;
        char* end = nullptr;
        const long index = std::strtol(rest.c_str(), &end, 10);
        auto* list = dynamic_cast<wxItemContainerImmutable*>(control);
        if (!list || rest.empty() || *end != '\0' || index < 0 || index >= long(list->GetCount())) {
            why = "no entry " + rest + " in control " + id;
            return false;
        }
        control->SetFocus();
        settle();
        if (!RealInput::PressKey("Home", why))
            return false;
        for (long i = 0; i < index; ++i)
            if (!RealInput::PressKey("Down", why))
                return false;
        return true;
    }
    if (step.name == "check") {
        wxWindow* control = Control(id, why);
        if (!control)
            return false;
        if (rest != "0" && rest != "1") {
            why = "the state is 1 or 0";
            return false;
        }
        const bool wanted = rest == "1";
        bool current = false;
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            current = box->GetValue();
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            current = radio->GetValue();
            if (!wanted) {
                why = "a radio button is cleared by checking another";
                return false;
            }
        } else {
            why = "control " + id + " is neither a check box nor a radio button";
            return false;
        }
        if (current == wanted)
            return true;
        settle();
        return RealInput::Click(control, 1, why);
    }
    known = false;
    return false;
}

bool TestHarness::Dump(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return false;
    WriteState(out);
    return bool(out.flush());
}

void TestHarness::WriteState(std::ostream& out) {
    const wxSize size = m_frame->GetSize();
    out << "frame.size=" << size.x << ' ' << size.y << '\n';
    out << "frame.maximised=" << (m_frame->IsMaximized() ? 1 : 0) << '\n';
    out << "frame.title=" << m_frame->GetTitle().utf8_string() << '\n';
    if (wxStatusBar* bar = m_frame->GetStatusBar()) {
        const int fields = bar->GetFieldsCount();
        for (int i = 0; i < fields; ++i)
            out << "status." << i << '=' << bar->GetStatusText(i).utf8_string() << '\n';
        // Whether each pane's text has the room it needs: the last pane loses the size
        // grip's square to the grip where the window is not maximised.
        out << "status.fits=";
        for (int i = 0; i < fields; ++i) {
            wxRect rect;
            bar->GetFieldRect(i, rect);
            const bool gripShown = bar->HasFlag(wxSTB_SIZEGRIP) && !m_frame->IsMaximized();
            const int grip = i + 1 == fields && gripShown ? bar->GetClientSize().y : 0;
            out << (bar->GetTextExtent(bar->GetStatusText(i)).x <= rect.width - grip ? 1 : 0);
        }
        out << '\n';
    }
    out << "documents=" << m_frame->GetDocumentWindowCount() << '\n';
    for (wxWindow* w : wxTopLevelWindows) {
        if (!w->IsShown())
            continue;
        const auto* dialog = dynamic_cast<wxDialog*>(w);
        out << "window=" << OneLine(w->GetLabel().utf8_string()) << '\t'
            << (dialog && dialog->IsModal() ? 1 : 0) << '\n';
    }
    // The toolkit's own modal dialog (print, page set-up) as a window that is modal.
    if (NativeDialog native; TopNativeDialog(native))
        out << "window=" << OneLine(native.title) << "\t1\n";
    for (const std::string& m : m_messages)
        out << "message=" << m << '\n';
    for (const std::string& d : m_dialogs)
        out << "dialog=" << d << '\n';
    if (wxMenuBar* bar = m_frame->GetMenuBar()) {
        std::set<int> ids;
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            CollectCommands(bar->GetMenu(i), ids);
        for (int id : ids) {
            const CommandUiState s = m_frame->QueryCommandState(id);
            out << "command." << id << '=' << s.handled << s.enabled << s.checked << '\n';
        }
    }
    if (m_pointerWindow) {
        out << "pointer.at=" << m_pointerAt.x << ' ' << m_pointerAt.y << '\n';
        out << "pointer.events=";
        for (std::size_t i = 0; i < m_pointerEvents.size(); ++i)
            out << (i ? " " : "") << m_pointerEvents[i];
        out << '\n';
    }
    if (m_client)
        m_client->WriteState(out);
}

std::string TestHarness::StateValue() {
    std::ostringstream out;
    WriteState(out);
    std::istringstream in(out.str());
    std::string value;
    bool first = true;
    const std::string prefix = m_awaitedKey + "=";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) {
            value += (first ? "" : "\n") + line.substr(prefix.size());
            first = false;
        }
    return value;
}

bool TestHarness::AwaitedStateCame() {
    if (!m_awaitedFile.empty()) {
        std::error_code error;
        return std::filesystem::exists(m_awaitedFile, error);
    }
    if (m_awaitingChange)
        return StateValue() != m_awaitedValue;
    std::ostringstream out;
    WriteState(out);
    std::istringstream in(out.str());
    const std::string wanted = m_awaitedKey + "=" + m_awaitedValue;
    for (std::string line; std::getline(in, line);)
        if (line == wanted)
            return !m_awaitingGone;
    return m_awaitingGone;
}

bool TestHarness::FrameSettled() {
    if (m_options.HasSize() || !RealInput::WindowManagerRuns())
        return true;
    const wxSize size = m_frame->GetSize();
    if (!m_frame->IsShownOnScreen() || !m_frame->IsMaximized() || size != m_lastFrameSize) {
        m_lastFrameSize = size;
        m_steadyTicks = 0;
        return false;
    }
    return ++m_steadyTicks >= kSteadyTicks;
}

bool TestHarness::Screenshot(const std::string& path) {
    // What the screen shows of the frame, menus and toolbars included.
    return ScreenshotWindow(m_frame, path);
}

bool TestHarness::EndTopDialog() {
    // Nested modal dialogs leave innermost first, each once the one above it has left its
    // loop: ending an outer dialog while an inner loop still runs would stop the inner loop
    // instead, and the outer dialog would be destroyed under its own ShowModal.
    if (m_endingLoop && wxEventLoopBase::GetActive() == m_endingLoop)
        return false;
    m_endingLoop = nullptr;
    // A window that holds the input for itself goes before the dialog beneath it: the help
    // book opened from a modal dialog runs a loop of its own until it closes.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* grabbing = dynamic_cast<wxTopLevelWindow*>(w); grabbing && grabbing->IsGrabbed()) {
            m_endingLoop = wxEventLoopBase::GetActive();
            grabbing->Close(true);
            return false;
        }
    // The toolkit's own dialog (print, page set-up) runs the innermost loop; it is gone by a
    // later tick.
    if (CancelNativeDialog())
        return false;
    wxDialog* top = TopModalDialog();
    if (!top)
        return true;
    m_endingLoop = wxEventLoopBase::GetActive();
    top->EndModal(wxID_CANCEL);
    return false;
}

void TestHarness::Finish() {
    m_finished = true;
    m_closingDialogs = true;
}

void TestHarness::CloseFrames() {
    m_timer.Stop();
    // Other frames (a print preview) go first: the main frame cannot close under them.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* w : windows)
        if (w != m_frame && !dynamic_cast<wxDialog*>(w))
            w->Close(true);
    DocumentParentFrame* frame = m_frame;
    // Closing from outside any modal loop the dialogs may still be leaving.
    CallAfter([frame] { frame->Close(true); });
}

}  // namespace quarn::gui
