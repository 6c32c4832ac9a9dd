// Driving a program from a test. Options on the command line:
//   --size WxH        the main window's size in pixels (no maximising)
//   --step NAME[:ARG] a step, run in order once the program is up; the program exits
//                     when the last step is done (exit status 1 when a step failed)
// Each step runs once the program has handled what the one before it queued and has fallen
// idle, so that its menus and controls are up to date.
// Without --size the program maximises its frame as for a user. Where a window manager
// runs, the frame takes its final size some time after it shows: the first step waits until
// the frame is maximised and its size has held for a few ticks (the run fails when that has
// not happened within the time limit below).
// Steps: post:ID (post command ID to the main frame, as a menu choice would), wait:MS,
// dump:PATH (write the state as key=value lines), capture:PATH (write the drawing area
// as a bitmap file), screenshot:PATH (the main window as the screen shows it, a ".png" or
// ".bmp" file), answer:yes|no|ok|cancel (the answer of the next message box),
// message-dialog (the next message box is the toolkit's own, worked with the input steps;
// it is logged as any other), file:PATH (the path the next file chooser returns; empty:
// Cancel), file-dialog (the next file chooser is the toolkit's own dialog, worked with the
// input steps), colour:RRGGBB (the
// colour the next colour chooser returns), font:FACE,POINTS,RRGGBB[,EFFECTS] (the font
// and colour the next font chooser returns, EFFECTS letters of b bold, i italic, u underline,
// s strike-out; empty: Cancel), close-dialogs (end every modal dialog with
// Cancel, innermost first, after closing a window that holds the input for itself), and the program's own steps.
//
// Steps that wait for the program instead of a fixed time; each fails the run, and ends it,
// when what it waits for has not come within the time limit (30 s):
//   until:KEY=VALUE       wait until a dump would hold that line (for a key that repeats,
//                         one of its lines)
//   until-changed:KEY     wait until the value of KEY differs from the one it had when the
//                         step began (a missing key counts as empty)
//   until-gone:KEY=VALUE  wait until a dump would no longer hold that line (a dialog closed:
//                         until-gone:window=CAPTION<tab>1)
//   until-file:PATH       wait until a file is there at PATH: one that another program (its
//                         dump:) or the test leaves once it has done its part
//   time-limit:MS         the time limit of the waits that follow (until:, until-changed:,
//                         until-file:, dialog:)
//
// Steps that drive the modal dialog on top with real input (key presses and mouse clicks
// through the X server, as a user makes them; the harness keeps ticking inside modal
// loops). A control is named by its id; without a modal dialog the main frame's windows
// are meant. After each of them the harness waits until the program has taken the input
// in before it goes on (after key:, 0.3 s more: a button worked from the keyboard acts a
// quarter of a second later).
//   dialog:CAPTION        wait until a modal dialog with that caption is on top (also one the
//                         toolkit shows by itself, as its print and page set-up dialogs: the
//                         input steps then go to it, and the end of the run cancels it); when none
//                         comes within the time limit the run fails and ends
//   type:ID:TEXT          focus the edit ID (or the edit of combo box ID), select all of
//                         its text and type TEXT key by key, with Shift where the
//                         keyboard needs it (an empty TEXT deletes the text; a character
//                         no key gives fails the step); without an ID (type::TEXT) the
//                         keys go to the field that has the keyboard, as they are, and in
//                         a dialog the toolkit shows by itself the step also waits until
//                         the dialog's default button is available (its file dialog
//                         enables Save a moment after the name changed; Return before
//                         that does nothing)
//   key:KEY               press a key in the window on top: an X key name (Return, Escape,
//                         Tab, space, Up, Down, Left, Right, Home, End, Page_Up,
//                         Page_Down, Delete, BackSpace, F1, ...) or one character, with
//                         optional modifiers before it (Shift+Tab, Ctrl+a, Alt+Down)
//   click:ID              a left click at the centre of control ID
//   double-click:ID       a double click there
//   choose:ID:INDEX       choose entry INDEX (from 0) of the drop-down list or list box ID
//                         with the keyboard: focus it, Home, then Down INDEX times; each
//                         entry on the way is chosen in turn and sends its event, as when
//                         a user steps through the list
//   check:ID:1|0          check or clear check box ID (radio button ID: 1 only) with a
//                         click where its state differs
//   controls:PATH         write the dialog on top and its controls as key=value lines
//                         (see WriteControls in DialogSteps.h)
//   dialog-screenshot:PATH  the dialog on top as the screen shows it, title bar included
//                         where a window manager draws one (".png" or ".bmp")
// A message box a dialog shows is answered by answer: as any other and listed by dump:
// as message=CAPTION<tab>TEXT.
// A pop-up menu the toolkit shows holds the input while it is up: key: goes to it.
//
// Steps that work the main frame's windows with the pointer, through the X server as the
// steps above. PLACE is a pixel of the program's pointer window (the drawing area): "X,Y"
// its column and row counted from the top left corner, "@X,Y" the pixel where the program
// shows model point (X, Y) now, or "item:TEXT" the centre of the item with that text
// in a list of the program's (such as its tree). The pointer goes there first; between steps a button
// stays as the last step left it, so down, moves and up make a drag.
//   pointer-move:PLACE    the pointer goes there
//   pointer-down:PLACE    the left button goes down there
//   pointer-up:PLACE      the left button comes up there
//   pointer-click:PLACE   a left click there
//   pointer-double-click:PLACE  a left double click there
//   pointer-right:PLACE   a right click there
//   toolbar:ID            a left click on the tool-bar button of command ID (the button
//                         shown on a tool bar of the main frame; a disabled one ignores it)
//   title-button:maximise a left click on the maximise (restore) button that the window
//                         manager draws in the main frame's title bar
// Keys go to the window with the keyboard (key:, above), whatever the pointer is over.
// dump: lists what the pointer window was sent since the first pointer step:
//   pointer.at=X Y        where the last mouse event put the pointer (client pixels)
//   pointer.events=...    its button and key events in order, separated by ' ':
//                         left-down@X,Y left-up@X,Y left-double@X,Y right-down@X,Y
//                         right-up@X,Y key@CODE (wx key code of a key press)
#pragma once

#include <deque>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxEventLoopBase;
class wxTopLevelWindow;
class wxWindow;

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
    // The window the pointer steps' places are in, or null when there is none now.
    virtual wxWindow* PointerWindow() { return nullptr; }
    // The window that shows an item with that text (a tree's), with the centre of the item
    // in its client pixels; null when no window shows one.
    virtual wxWindow* ItemPlace(const std::string& /*text*/, wxPoint& /*at*/) { return nullptr; }
    // Where the pointer window shows model point (x, y): column and row from the top left
    // corner, in pixels; false when it shows no model.
    virtual bool ModelToPixel(double /*x*/, double /*y*/, double& /*column*/, double& /*row*/) {
        return false;
    }
};

class TestHarness : public wxEvtHandler, private wxEventFilter {
public:
    TestHarness(HarnessOptions options, DocumentParentFrame* frame, HarnessClient* client);
    ~TestHarness() override;

    // The harness that runs steps, or null when the program runs for a user.
    static TestHarness* Active();

    void Start();
    bool Failed() const { return m_failed; }
    void MarkFailed() { m_failed = true; }

    // A message box under the harness: logged and answered as scripted. An answer of
    // kToolkitMessageBox asks for the toolkit's own message box.
    static constexpr int kToolkitMessageBox = -1;
    int AnswerMessage(const std::string& text, const std::string& caption, long style);
    // A chooser under the harness: its request is logged, and the next scripted answer of
    // its kind ("file", "colour", "font") is taken; false when none is left. A "file" answer
    // of kToolkitFileDialog asks for the toolkit's dialog.
    static constexpr const char* kToolkitFileDialog = "<toolkit file dialog>";
    void LogDialog(const std::string& request);
    bool NextChoice(const std::string& kind, std::string& answer);

private:
    void OnTick(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    bool Run(const HarnessStep& step);
    bool Dump(const std::string& path);
    void WriteState(std::ostream& out);
    // Whether the frame has the size it keeps: at once with --size or without a window
    // manager; else once it is maximised and its size has held for a few ticks.
    bool FrameSettled();
    // The value of the awaited key in the state now, its lines joined by '\n' as a dump's
    // reader joins them.
    std::string StateValue();
    // Whether the condition of the until: or until-changed: step under way holds now.
    bool AwaitedStateCame();
    bool Screenshot(const std::string& path);
    // Ends the modal dialog on top; true once none is left. Called on every tick while
    // dialogs are being closed.
    bool EndTopDialog();
    // Closes every dialog, then the frames.
    void Finish();
    void CloseFrames();
    // The dialog steps; `why` says what went wrong.
    bool RunDialogStep(const HarnessStep& step, bool& known, std::string& why);
    // The pointer steps and toolbar:.
    bool RunPointerStep(const HarnessStep& step, bool& known, std::string& why);
    // Takes note of the button and key events the pointer window is sent.
    int FilterEvent(wxEvent& event) override;
    // The window that real input goes to: the modal dialog on top, else the main frame.
    wxTopLevelWindow* InputTarget();
    wxWindow* Control(const std::string& id, std::string& why);

    HarnessOptions m_options;
    DocumentParentFrame* m_frame;
    HarnessClient* m_client;
    wxTimer m_timer;
    std::size_t m_next = 0;
    wxLongLong m_waitUntil = 0;
    bool m_failed = false;
    bool m_finished = false;
    bool m_closingDialogs = false;    // the modal dialogs are being ended, one a tick
    wxEventLoopBase* m_endingLoop = nullptr;  // the loop of the dialog last ended; not owned
    bool m_running = false;
    bool m_idle = false;              // the program has fallen idle since the last step
    wxLongLong m_idleDeadline = 0;
    std::string m_awaitedDialog;      // the caption dialog: waits for
    wxLongLong m_deadline = 0;        // of the wait under way (dialog:, until:, the frame)
    long m_timeLimitMs;
    bool m_frameSettled = false;
    wxSize m_lastFrameSize;           // the frame's size at the last tick, while it settles
    int m_steadyTicks = 0;            // ticks the frame's size has held
    std::string m_awaitedKey;         // the key until: or until-changed: waits on
    std::string m_awaitedValue;       // until: the value it waits for; until-changed: the old one
    std::string m_awaitedFile;        // the path until-file: waits for
    bool m_awaitingChange = false;
    bool m_awaitingGone = false;      // until-gone: waits for the line to go
    bool m_awaitingState = false;
    bool m_settling = false;          // input was sent that the program may not have seen
    wxLongLong m_settleDeadline = 0;
    long m_afterSettleMs = 0;         // the wait once the input is taken in (a key's button)
    bool m_awaitingDefault = false;   // typed into the toolkit's dialog: its default button may lag
    wxLongLong m_defaultDeadline = 0;
    wxLongLong m_focusDeadline = 0;   // while the window on top is being given the keyboard
    std::deque<int> m_answers;
    std::vector<std::string> m_messages;
    std::map<std::string, std::deque<std::string>> m_choices;
    std::vector<std::string> m_dialogs;
    wxWeakRef<wxWindow> m_pointerWindow;  // the window of the last pointer step
    bool m_filtering = false;
    wxPoint m_pointerAt{-1, -1};
    std::vector<std::string> m_pointerEvents;
};

}  // namespace quarn::gui
