#include "platform/gui/RealInput.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/utils.h>
#include <wx/window.h>
// After the toolkit's headers: Xlib's macros (None, Bool, Status) would clash with them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace quarn::gui {

namespace {

// The XTEST calls, taken from the library the toolkit has already loaded, so the build
// needs no development files of it.
struct XTest {
    using QueryExtension = int (*)(Display*, int*, int*, int*, int*);
    using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);
    using FakeButtonEvent = int (*)(Display*, unsigned int, int, unsigned long);
    using FakeMotionEvent = int (*)(Display*, int, int, int, unsigned long);

    QueryExtension queryExtension = nullptr;
    FakeKeyEvent fakeKey = nullptr;
    FakeButtonEvent fakeButton = nullptr;
    FakeMotionEvent fakeMotion = nullptr;
    bool loaded = false;

    XTest() {
        void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            return;
        queryExtension = reinterpret_cast<QueryExtension>(dlsym(library, "XTestQueryExtension"));
        fakeKey = reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent"));
        fakeButton = reinterpret_cast<FakeButtonEvent>(dlsym(library, "XTestFakeButtonEvent"));
        fakeMotion = reinterpret_cast<FakeMotionEvent>(dlsym(library, "XTestFakeMotionEvent"));
        loaded = queryExtension && fakeKey && fakeButton && fakeMotion;
        // The library stays loaded: the toolkit holds it anyway.
    }
};

const XTest& Calls() {
    static const XTest calls;
    return calls;
}

// The program's own connection: input sent on it is ordered after everything the
// program asked of the server before (a raised window, a focus change).
Display* ProgramDisplay() { return static_cast<Display*>(wxGetDisplay()); }

// The server takes injected input into its input queue and hands it to the clients in
// its own time, not before it answers the next request. So every batch of input ends
// with a mark: the pointer moves one pixel away and, once the server reports it there
// (it has handed out everything before), back to where the batch left it. The program
// sees the pointer end where the input put it.
struct PointerMark {
    bool known = false;    // where the pointer is
    int x = 0, y = 0;
    int homeX = 0, homeY = 0;  // where the batch left the pointer
    enum { kNone, kAway, kBack } pending = kNone;  // the move the server may not have reached
};

PointerMark& Mark() {
    static PointerMark mark;
    return mark;
}

bool PointerAt(Display* display, int& x, int& y) {
    Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                         &windowY, &mask) != 0;
}

bool MovePointer(Display* display, int x, int y) {
    PointerMark& mark = Mark();
    mark.known = true;
    mark.x = x;
    mark.y = y;
    return Calls().fakeMotion(display, -1, x, y, CurrentTime) != 0;
}

// Ends a batch of input with the mark.
void SendMark(Display* display) {
    PointerMark& mark = Mark();
    if (!mark.known && !PointerAt(display, mark.x, mark.y))
        return;
    mark.homeX = mark.x;
    mark.homeY = mark.y;
    MovePointer(display, mark.x > 0 ? mark.x - 1 : mark.x + 1, mark.y);
    mark.pending = PointerMark::kAway;
    XFlush(display);
}

bool Ready(Display*& display, std::string& why) {
    display = ProgramDisplay();
    if (!display) {
        why = "no X display";
        return false;
    }
    const XTest& x = Calls();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x.loaded || !x.queryExtension(display, &event, &error, &major, &minor)) {
        why = "the X server has no XTEST extension";
        return false;
    }
    return true;
}

struct KeyStroke {
    KeyCode code = 0;
    bool shift = false;
};

// The key that gives `keysym`, and whether it needs Shift for it.
bool KeyFor(Display* display, KeySym keysym, KeyStroke& stroke) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    stroke.code = code;
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym)
        stroke.shift = false;
    else if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
        stroke.shift = true;
    else
        return false;
    return true;
}

KeySym KeysymOfCodePoint(char32_t c) {
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff))
        return KeySym(c);
    return KeySym(0x01000000 | c);
}

// The code points of a UTF-8 text; false on a malformed sequence.
bool CodePoints(const std::string& text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > text.size())
            return false;
        char32_t c = length == 1 ? lead : char32_t(lead & (0x7f >> length));
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next >> 6) != 2)
                return false;
            c = (c << 6) | (next & 0x3f);
        }
        out.push_back(c);
        i += std::size_t(length);
    }
    return true;
}

bool SendKey(Display* display, KeyCode code, bool down) {
    return Calls().fakeKey(display, code, down ? True : False, CurrentTime) != 0;
}

// Presses the key with the modifiers held, then lets everything go, last pressed first.
bool Stroke(Display* display, const std::vector<KeySym>& modifiers, const KeyStroke& key,
            std::string& why) {
    std::vector<KeyCode> held;
    std::vector<KeySym> all = modifiers;
    if (key.shift)
        all.push_back(XK_Shift_L);
    for (KeySym m : all) {
        const KeyCode code = XKeysymToKeycode(display, m);
        if (code == 0) {
            why = "the keyboard has no modifier key " + std::string(XKeysymToString(m));
            return false;
        }
        held.push_back(code);
    }
    bool ok = true;
    for (KeyCode code : held)
        ok = SendKey(display, code, true) && ok;
    ok = SendKey(display, key.code, true) && ok;
    ok = SendKey(display, key.code, false) && ok;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        ok = SendKey(display, *it, false) && ok;
    SendMark(display);
    if (!ok)
        why = "the X server refused a key event";
    return ok;
}

}  // namespace

bool RealInput::Available(std::string& why) {
    Display* display = nullptr;
    return Ready(display, why);
}

bool RealInput::PressKey(const std::string& key, std::string& why) {
    Display* display = nullptr;
    if (!Ready(display, why))
        return false;
    std::vector<KeySym> modifiers;
    std::string name = key;
    const struct {
        const char* prefix;
        KeySym keysym;
    } prefixes[] = {{"Shift+", XK_Shift_L}, {"Ctrl+", XK_Control_L}, {"Alt+", XK_Alt_L}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& p : prefixes)
            if (name.size() > std::string(p.prefix).size() && name.rfind(p.prefix, 0) == 0) {
                modifiers.push_back(p.keysym);
                name.erase(0, std::string(p.prefix).size());
                found = true;
            }
    }
    std::vector<char32_t> points;
    KeySym keysym = NoSymbol;
    if (CodePoints(name, points) && points.size() == 1)
        keysym = KeysymOfCodePoint(points.front());
    else
        keysym = XStringToKeysym(name.c_str());
    KeyStroke stroke;
    if (keysym == NoSymbol || !KeyFor(display, keysym, stroke)) {
        why = "no key gives '" + name + "'";
        return false;
    }
    // A named key with Shift asked for explicitly (Shift+Tab) is pressed as the key itself.
    if (!modifiers.empty())
        stroke.shift = false;
    return Stroke(display, modifiers, stroke, why);
}

bool RealInput::TypeText(const std::string& text, std::string& why) {
    Display* display = nullptr;
    if (!Ready(display, why))
        return false;
    std::vector<char32_t> points;
    if (!CodePoints(text, points)) {
        why = "the text is not UTF-8";
        return false;
    }
    // Every key is looked up first, so a text is typed whole or not at all.
    std::vector<KeyStroke> strokes;
    for (char32_t c : points) {
        KeyStroke stroke;
        if (!KeyFor(display, KeysymOfCodePoint(c), stroke)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            why = std::string("no key of the keyboard types ") + code;
            return false;
        }
        strokes.push_back(stroke);
    }
    for (const KeyStroke& stroke : strokes)
        if (!Stroke(display, {}, stroke, why))
            return false;
    return true;
}

bool RealInput::Click(wxWindow* window, int count, std::string& why) {
    Display* display = nullptr;
    if (!Ready(display, why))
        return false;
    if (!window || !window->IsShownOnScreen()) {
        why = "the control is not on the screen";
        return false;
    }
    const wxRect rect = window->GetScreenRect();
    const XTest& x = Calls();
    bool ok = MovePointer(display, rect.x + rect.width / 2, rect.y + rect.height / 2);
    for (int i = 0; i < count; ++i) {
        ok = x.fakeButton(display, 1, True, CurrentTime) != 0 && ok;
        ok = x.fakeButton(display, 1, False, CurrentTime) != 0 && ok;
    }
    SendMark(display);
    if (!ok)
        why = "the X server refused a pointer event";
    return ok;
}

bool RealInput::Pointer(wxWindow* window, int column, int row, int button,
                        PointerAction action, std::string& why) {
    if (!window || !window->IsShownOnScreen()) {
        why = "the window is not on the screen";
        return false;
    }
    const wxPoint at = window->ClientToScreen(wxPoint(column, row));
    return PointerOnScreen(at.x, at.y, button, action, why);
}

bool RealInput::PointerOnScreen(int x, int y, int button, PointerAction action, std::string& why) {
    Display* display = nullptr;
    if (!Ready(display, why))
        return false;
    const XTest& calls = Calls();
    const auto press = [&](bool down) {
        return calls.fakeButton(display, unsigned(button), down ? True : False, CurrentTime) != 0;
    };
    bool ok = MovePointer(display, x, y);
    switch (action) {
    case PointerAction::Move:
        break;
    case PointerAction::Press:
        ok = press(true) && ok;
        break;
    case PointerAction::Release:
        ok = press(false) && ok;
        break;
    case PointerAction::Click:
    case PointerAction::DoubleClick:
        for (int i = action == PointerAction::Click ? 1 : 2; i > 0; --i) {
            ok = press(true) && ok;
            ok = press(false) && ok;
        }
        break;
    }
    SendMark(display);
    if (!ok)
        why = "the X server refused a pointer event";
    return ok;
}

namespace {

struct ShownWindow {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The children of a window that are shown, with their places in it.
std::vector<ShownWindow> ShownChildren(Display* display, Window window) {
    std::vector<ShownWindow> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            shown.push_back({children[i], a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return shown;
}

// The X window of a top-level window, through the toolkit's own calls.
Window XWindowOf(wxWindow* frame) {
    using WidgetWindow = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* window = frame && widgetWindow && windowId ? widgetWindow(frame->GetHandle()) : nullptr;
    return window ? Window(windowId(window)) : Window(0);
}

}  // namespace

bool RealInput::ClickMaximiseButton(wxWindow* frame, std::string& why) {
    Display* display = nullptr;
    if (!Ready(display, why))
        return false;
    const Window client = XWindowOf(frame);
    if (!client) {
        why = "the window has no X window";
        return false;
    }
    // The manager's frame is the window's ancestor that is a child of the root window.
    Window outer = client;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, outer, &root, &parent, &children, &count)) {
            why = "the window's ancestors cannot be read";
            return false;
        }
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        outer = parent;
    }
    int clientX = 0, clientY = 0;
    Window child = 0;
    XTranslateCoordinates(display, client, outer, 0, 0, &clientX, &clientY, &child);
    // The title bar: the largest part of the frame above the window.
    ShownWindow title;
    for (const ShownWindow& part : ShownChildren(display, outer))
        if (part.y + part.height <= clientY && part.width * part.height > title.width * title.height)
            title = part;
    // Its icon, label and buttons; not the thin grips along its edges that resize the window.
    std::vector<ShownWindow> parts;
    for (const ShownWindow& part : title.id ? ShownChildren(display, title.id) : std::vector<ShownWindow>())
        if (2 * part.width >= title.height && 2 * part.height >= title.height)
            parts.push_back(part);
    if (parts.empty()) {
        why = "the window has no title bar with buttons";
        return false;
    }
    std::sort(parts.begin(), parts.end(), [](const ShownWindow& a, const ShownWindow& b) { return a.x < b.x; });
    const auto label = std::max_element(parts.begin(), parts.end(), [](const ShownWindow& a, const ShownWindow& b) {
        return a.width < b.width;
    });
    const std::vector<ShownWindow> buttons(label + 1, parts.end());
    if (buttons.size() < 2) {
        why = "the title bar has no maximise button right of its label";
        return false;
    }
    const ShownWindow& maximise = buttons[buttons.size() - 2];
    int x = 0, y = 0;
    XTranslateCoordinates(display, maximise.id, DefaultRootWindow(display), maximise.width / 2, maximise.height / 2,
                          &x, &y, &child);
    return PointerOnScreen(x, y, 1, PointerAction::Click, why);
}

bool RealInput::WindowManagerRuns() {
    Display* display = ProgramDisplay();
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

bool RealInput::Settled() {
    Display* display = ProgramDisplay();
    if (!display)
        return true;
    // The server has handled every request, and what it sent back waits in the program's
    // queue; the toolkit takes its events from there into a queue of its own and hands
    // them out one at a time, so both must be empty.
    PointerMark& mark = Mark();
    if (mark.pending != PointerMark::kNone) {
        int x = 0, y = 0;
        if (PointerAt(display, x, y) && (x != mark.x || y != mark.y))
            return false;
        if (mark.pending == PointerMark::kAway) {
            MovePointer(display, mark.homeX, mark.homeY);
            mark.pending = PointerMark::kBack;
            XFlush(display);
            return false;
        }
        mark.pending = PointerMark::kNone;
    }
    XSync(display, False);
    using EventsPending = int (*)();
    static const auto toolkitPending =
        reinterpret_cast<EventsPending>(dlsym(RTLD_DEFAULT, "gdk_events_pending"));
    return toolkitPending ? toolkitPending() == 0 : XPending(display) == 0;
}

}  // namespace quarn::gui
