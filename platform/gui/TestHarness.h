// Driving a program from a test. Options on the command line:
//   --size WxH        the main window's size in pixels (no maximising)
//   --step NAME[:ARG] a step, run in order once the program is up; the program exits
//                     when the last step is done (exit status 1 when a step failed)
// Steps: post:ID (post command ID to the main frame, as a menu choice would), wait:MS,
// dump:PATH (write the state as key=value lines), capture:PATH (write the drawing area
// as a bitmap file), screenshot:PATH (the main window as the screen shows it, a ".png" or
// ".bmp" file), answer:yes|no|ok|cancel (the answer of the next message box),
// file:PATH (the path the next file chooser returns; empty: Cancel), colour:RRGGBB (the
// colour the next colour chooser returns), close-dialogs (end every modal dialog with
// Cancel), and the program's own steps.
#pragma once

#include <deque>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>

namespace quarn::gui {

class DocumentParentFrame;

struct HarnessStep {
    std::string name;
    std::string arg;
};

struct HarnessOptions {
    int width = 0;
    int height = 0;
    std::vector<HarnessStep> steps;
    std::vector<std::string> rest;  // arguments that are not harness options
    std::string error;              // a malformed option; empty when all were understood

    bool HasSize() const { return width > 0 && height > 0; }
};

HarnessOptions ParseHarnessOptions(const std::vector<std::string>& args);

// What a program adds to the harness.
class HarnessClient {
public:
    virtual ~HarnessClient() = default;
    // Program-specific state lines for a dump.
    virtual void WriteState(std::ostream& out) = 0;
    // Writes the drawing area to a bitmap file; false on failure.
    virtual bool CaptureView(const std::string& path) = 0;
    // A step the harness does not know; false when the program does not know it either.
    virtual bool RunStep(const HarnessStep& step) = 0;
};

class TestHarness : public wxEvtHandler {
public:
    TestHarness(HarnessOptions options, DocumentParentFrame* frame, HarnessClient* client);
    ~TestHarness() override;

    // The harness that runs steps, or null when the program runs for a user.
    static TestHarness* Active();

    void Start();
    bool Failed() const { return m_failed; }
    void MarkFailed() { m_failed = true; }

    // A message box under the harness: logged and answered as scripted.
    int AnswerMessage(const std::string& text, const std::string& caption, long style);
    // A chooser under the harness: its request is logged, and the next scripted answer of
    // its kind ("file", "colour") is taken; false when none is left.
    void LogDialog(const std::string& request);
    bool NextChoice(const std::string& kind, std::string& answer);

private:
    void OnTick(wxTimerEvent& event);
    bool Run(const HarnessStep& step);
    bool Dump(const std::string& path);
    bool Screenshot(const std::string& path);
    void CloseDialogs();
    void Finish();

    HarnessOptions m_options;
    DocumentParentFrame* m_frame;
    HarnessClient* m_client;
    wxTimer m_timer;
    std::size_t m_next = 0;
    wxLongLong m_waitUntil = 0;
    bool m_failed = false;
    bool m_finished = false;
    std::deque<int> m_answers;
    std::vector<std::string> m_messages;
    std::map<std::string, std::deque<std::string>> m_choices;
    std::vector<std::string> m_dialogs;
};

}  // namespace quarn::gui
