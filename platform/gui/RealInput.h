// Key presses and mouse clicks as a user makes them, injected into the X server through
// its XTEST extension, so that they travel the whole way a real one does: the server, the
// toolkit's input handling, focus, default buttons, the controls' own reactions. For the
// test harness under a virtual X server.
//
// Nothing here waits for the program to see the input: the events are queued on the
// program's own connection and reach its windows when the event loop runs next, so a
// modal loop that a click starts runs on its own, not inside the caller.
#pragma once

#include <string>

class wxWindow;

namespace quarn::gui {

class RealInput {
public:
    // False, with a reason, where there is no X display or no XTEST extension.
    static bool Available(std::string& why);

    // Presses and releases one key: an X key name ("Return", "Escape", "Tab", "space",
    // "Up", "Down", "Left", "Right", "Home", "End", "Page_Up", "Page_Down", "Delete",
    // "BackSpace", "F1", ...) or one character, with optional modifiers before it
    // ("Shift+Tab", "Ctrl+a", "Alt+Down").
    static bool PressKey(const std::string& key, std::string& why);
    // Types each character of a UTF-8 text as the key (with Shift where the keyboard needs
    // it) that gives it.
    static bool TypeText(const std::string& text, std::string& why);
    // Left-button clicks at the centre of a window as the screen has it.
    static bool Click(wxWindow* window, int count, std::string& why);

    // What a pointer step does at its place: the pointer goes there, then the button is
    // pressed, released, or pressed and released once or twice. A button held from an
    // earlier press stays held while the pointer moves, as in a drag.
    enum class PointerAction { Move, Press, Release, Click, DoubleClick };
    // Button 1 is the left one, 3 the right one. The place is a pixel of the window's
    // client area (column, row from the top); the window must be on the screen.
    static bool Pointer(wxWindow* window, int column, int row, int button, PointerAction action,
                        std::string& why);
    // The same at a pixel of the screen.
    static bool PointerOnScreen(int x, int y, int button, PointerAction action, std::string& why);

    // A left click on the maximise (or restore) button that the window manager draws in the
    // top-level window's title bar, found in the manager's frame around the window: under the
    // system's title layout (icon, label, iconify, maximise, close) the button before the
    // last one right of the label.
    static bool ClickMaximiseButton(wxWindow* frame, std::string& why);

    // Whether a window manager runs on the program's display (it announces itself on the
    // root window as the desktop standard asks).
    static bool WindowManagerRuns();

    // Makes sure the program has seen the input made so far: true once no event is left
    // unread on its connection.
    static bool Settled();
};

}  // namespace quarn::gui
