/*
 * Inspects and drives the dialogs a running program shows, for a test harness. It finds the
 * topmost modal wx dialog, or a GTK modal dialog that no wx top-level window owns, and writes a
 * dialog's controls as key=value lines. It also finds a tool bar button on screen and copies a
 * window's pixels from the screen into an image file. The GTK and GLib functions are looked up by
 * name at run time with dlsym, so any of them can come back null, and every caller checks Loaded
 * or the pointer before calling. Controls are gathered by walking the window tree depth-first,
 * stopping at nested top-level windows.
 */
#include "platform/gui/DialogSteps.h"

#include <dlfcn.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/button.h>

namespace quarn::gui {

namespace {

// Turns each CR and LF byte into '|' so that a multi-line text stays on its one key=value line:
// "a\r\nb" becomes "a||b". Bytes of multi-byte UTF-8 characters pass unchanged, since neither
// value can occur inside them.
std::string OneLine(const wxString& text) {
    std::string line = text.utf8_string();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = '|';
    return line;
}

// Appends in depth-first pre-order, each parent before its children, so the list follows the order
// of the window tree. A child that is itself a top-level window is skipped together with its whole
// subtree.
void Descendants(wxWindow* window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        out.push_back(child);
        Descendants(child, out);
    }
}

// An edit gives its value. Any control holding items gives its selected entry, which is empty when
// nothing is selected. Anything else gives its label.
wxString TextOf(wxWindow* control) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        return edit->GetValue();
    if (auto* list = dynamic_cast<wxItemContainerImmutable*>(control))
        return list->GetStringSelection();
    return control->GetLabel();
}

// A control shows all of itself: inside the dialog's client area and, where it shows a
// text, at least as large as that text needs.
bool Clipped(wxWindow* dialog, wxWindow* control, const wxSize& client) {
    // The control's screen position in the dialog's client coordinates, where (0,0) is the client
    // area's top left corner.
    const wxPoint origin = dialog->ScreenToClient(control->GetScreenPosition());
    const wxSize size = control->GetSize();
    // With a 400 x 300 client area, a control at (350, 10) that is 60 wide ends at 410 > 400 and
    // so counts as clipped.
    if (origin.x < 0 || origin.y < 0 || origin.x + size.x > client.x || origin.y + size.y > client.y)
        return true;
    // Only these four classes are compared with their best size; any other control counts only
    // when it leaves the client area.
    const bool showsText = dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxButton*>(control) ||
                           dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control);
    if (!showsText)
        return false;
    // Being smaller than the best size in either direction counts: a button 70 wide whose label
    // needs 84 is clipped.
    const wxSize best = control->GetBestSize();
    return size.x < best.x || size.y < best.y;
}

// An edit narrower than the text it shows: part of the value is out of sight.
bool Narrow(wxWindow* control) {
    // Multi-line edits and controls that are not edits never count.
    auto* edit = dynamic_cast<wxTextCtrl*>(control);
    if (!edit || edit->IsMultiLine())
        return false;
    const wxString text = edit->GetValue();
    // The needed width is the text measured in the edit's font, plus the edit's borders and
    // margins through GetSizeFromTextSize. An empty value never counts.
    return !text.empty() && edit->GetSize().x < edit->GetSizeFromTextSize(edit->GetTextExtent(text).x).x;
}

// The toolkit's calls that place a tool bar's items, taken from the library the toolkit has
// loaded: the toolkit's tool bar keeps its tools' places to itself.
struct ToolkitCalls {
    using NthItem = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Extent = int (*)(void*);
    // RTLD_DEFAULT searches the libraries already loaded into the process, so each pointer is null
    // when GTK is not loaded or lacks that symbol; Loaded requires all four.
    NthItem nthItem = reinterpret_cast<NthItem>(dlsym(RTLD_DEFAULT, "gtk_toolbar_get_nth_item"));
    Translate translate =
        reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    Extent width = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    Extent height = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    bool Loaded() const { return nthItem && translate && width && height; }
};

// The toolkit's calls that list its windows and answer its dialogs, for the dialogs it shows
// without a wx window.
struct WindowCalls {
    // Matches GLib's GList node (data, next, prev), so the list from gtk_window_list_toplevels can
    // be walked directly.
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    using Toplevels = List* (*)();
    using FreeList = void (*)(List*);
    using Flag = int (*)(void*);
    using Title = const char* (*)(void*);
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Respond = void (*)(void*, int);
    using Widget = void* (*)(void*);
    // Each lookup happens once per instance; Calls keeps a single static instance.
    Toplevels toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    FreeList freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
    Flag modal = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_window_get_modal"));
    Flag mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    Flag active = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    Title title = reinterpret_cast<Title>(dlsym(RTLD_DEFAULT, "gtk_window_get_title"));
    TypeOf dialogType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    Respond respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    Widget defaultWidget = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_window_get_default_widget"));
    Flag sensitive = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_is_sensitive"));
    bool Loaded() const {
        return toplevels && freeList && modal && mapped && active && title && dialogType && isA && respond &&
               defaultWidget && sensitive;
    }
};

// The toolkit's modal dialog shown without a wx window, or null.
void* NativeDialogWindow(const WindowCalls& calls) {
    // Without every call it answers null, so callers need no check of their own.
    if (!calls.Loaded())
        return nullptr;
    // Native handles of the wx top-level windows; a GTK window among them belongs to wx and is
    // skipped.
    std::vector<void*> ours;
    for (wxWindow* w : wxTopLevelWindows)
        ours.push_back(w->GetHandle());
    void* found = nullptr;
    WindowCalls::List* all = calls.toplevels();
    // Each match overwrites found, so the last modal, mapped GtkDialog in the order GTK lists them
    // is the one returned.
    for (WindowCalls::List* at = all; at; at = at->next) {
        void* window = at->data;
        if (std::find(ours.begin(), ours.end(), window) != ours.end())
            continue;
        if (calls.modal(window) && calls.mapped(window) && calls.isA(window, calls.dialogType()))
            found = window;
    }
    // g_list_free frees only the list's nodes, not the windows they point to.
    calls.freeList(all);
    return found;
}

const WindowCalls& Calls() {
    // A function-local static is built once, on first use, even when several threads reach it.
    static const WindowCalls calls;
    return calls;
}

}  // namespace

// With no current grab, or without either call, the toolkit is taken not to hold the input.
bool ToolkitHoldsInput() {
    using Grab = void* (*)();
    using Widget = void* (*)(void*);
    static const auto grab = reinterpret_cast<Grab>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    static const auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    void* holder = grab && toplevel ? grab() : nullptr;
    if (!holder)
        return false;
    // The grab holder's top-level widget is compared with every wx top-level handle; the result is
    // true only when it is none of them.
    void* window = toplevel(holder);
    return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                        [window](wxWindow* w) { return w->GetHandle() == window; });
}

// The fields of dialog are set only when a native dialog is found; otherwise it is left as it was.
bool TopNativeDialog(NativeDialog& dialog) {
    void* window = NativeDialogWindow(Calls());
    if (!window)
        return false;
    const char* title = Calls().title(window);
    // A null title becomes an empty string, since a null pointer cannot be assigned to
    // std::string.
    dialog.title = title ? title : "";
    dialog.active = Calls().active(window) != 0;
    // Return in a field works the default button only while that button is available; the
    // file dialog makes its Save available a moment after the name typed last changed.
    void* button = Calls().defaultWidget(window);
    dialog.defaultReady = !button || Calls().sensitive(button) != 0;
    return true;
}

// Sends the dialog the cancel response, as its Cancel button would.
bool CancelNativeDialog() {
    void* window = NativeDialogWindow(Calls());
    if (!window)
        return false;
    constexpr int kResponseCancel = -6;
    Calls().respond(window, kResponseCancel);
    return true;
}

// Every failure sets why and leaves rect untouched. The checks run in order: missing calls,
// missing tool, hidden bar, unplaced item, empty area.
bool ToolScreenRect(wxToolBar* bar, int id, wxRect& rect, std::string& why) {
    static const ToolkitCalls calls;
    if (!calls.Loaded()) {
        why = "the toolkit does not tell where its tools are";
        return false;
    }
    // A null bar is treated like a bar without the tool.
    const int position = bar ? bar->GetToolPos(id) : wxNOT_FOUND;
    if (position == wxNOT_FOUND) {
        why = "no tool bar has that tool";
        return false;
    }
    if (!bar->IsShownOnScreen()) {
        why = "the tool bar is not shown";
        return false;
    }
    // The tool's index in wx's list is used as the index of GTK's tool item.
    void* item = calls.nthItem(bar->GTKGetToolbar(), position);
    int x = 0, y = 0;
    // Gives the item's top left corner in the bar widget's coordinates; a false result counts as
    // an unplaced tool.
    if (!item || !calls.translate(item, bar->GetHandle(), 0, 0, &x, &y)) {
        why = "the tool is not placed";
        return false;
    }
    const wxPoint origin = bar->GetScreenPosition();
    // The bar's screen origin plus the item's offset, at the item's allocated size: a bar at
    // (100,50) and an offset of (24,2) with a 24 x 24 allocation give (124,52,24,24).
    rect = wxRect(origin.x + x, origin.y + y, calls.width(item), calls.height(item));
    if (rect.width <= 0 || rect.height <= 0) {
        why = "the tool has no area";
        return false;
    }
    return true;
}

// The last shown modal dialog in wx's top-level list wins; null when there is none.
wxDialog* TopModalDialog() {
    wxDialog* top = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal() && dialog->IsShown())
            top = dialog;
    return top;
}

// Only descendants are searched, never top itself, and a null top gives null. When ids repeat, the
// first match in depth-first order wins.
wxWindow* FindControl(wxWindow* top, int id) {
    std::vector<wxWindow*> all;
    if (top)
        Descendants(top, all);
    for (wxWindow* w : all)
        if (w->GetId() == id)
            return w;
    return nullptr;
}

void WriteControls(wxDialog* dialog, std::ostream& out) {
    out << "dialog.title=" << OneLine(dialog->GetTitle()) << '\n';
    out << "dialog.id=" << dialog->GetId() << '\n';
    const wxSize size = dialog->GetSize(), client = dialog->GetClientSize();
    out << "dialog.size=" << size.x << ' ' << size.y << '\n';
    out << "dialog.client=" << client.x << ' ' << client.y << '\n';
    std::vector<wxWindow*> all;
    Descendants(dialog, all);
    // Focus is reported only when it is on one of the dialog's descendants with a positive id;
    // otherwise 0.
    const wxWindow* focus = wxWindow::FindFocus();
    int focusId = 0;
    for (wxWindow* w : all)
        if (w == focus && w->GetId() > 0)
            focusId = w->GetId();
    out << "dialog.focus=" << focusId << '\n';
    std::vector<wxWindow*> clipped;
    // Controls not shown on screen, their own or a parent's doing, are skipped, so a hidden page's
    // controls never count as clipped.
    for (wxWindow* w : all)
        if (w->IsShownOnScreen() && Clipped(dialog, w, client))
            clipped.push_back(w);
    out << "dialog.clipped=" << clipped.size() << '\n';
    for (wxWindow* w : clipped)
        out << "clipped=" << w->GetId() << ' ' << w->GetClassInfo()->GetClassName() << '\n';
    std::vector<wxWindow*> narrow;
    for (wxWindow* w : all)
        if (w->IsShownOnScreen() && Narrow(w))
            narrow.push_back(w);
    out << "dialog.narrow=" << narrow.size() << '\n';
    for (wxWindow* w : narrow)
        out << "narrow=" << w->GetId() << '\n';
    for (wxWindow* w : all) {
        const int id = w->GetId();
        // Controls with ids of zero or below, which include wx's automatic ids, get no block.
        if (id <= 0)
            continue;
        const std::string key = "control." + std::to_string(id) + ".";
        out << "control=" << id << '\n';
        out << key << "class=" << wxString(w->GetClassInfo()->GetClassName()).utf8_string() << '\n';
        out << key << "text=" << OneLine(TextOf(w)) << '\n';
        // Booleans print as 0 or 1 under the stream's default formatting.
        out << key << "enabled=" << w->IsEnabled() << '\n';
        out << key << "shown=" << w->IsShown() << '\n';
        // In client coordinates, the same ones Clipped uses.
        const wxPoint at = dialog->ScreenToClient(w->GetScreenPosition());
        out << key << "rect=" << at.x << ' ' << at.y << ' ' << w->GetSize().x << ' '
            << w->GetSize().y << '\n';
        if (auto* list = dynamic_cast<wxItemContainerImmutable*>(w)) {
            std::string items;
            for (unsigned i = 0; i < list->GetCount(); ++i)
                items += (i ? "\t" : "") + OneLine(list->GetString(i));
            out << key << "items=" << items << '\n';
            // GetSelection is wxNOT_FOUND (-1) when nothing is selected.
            out << key << "selection=" << list->GetSelection() << '\n';
        }
        if (auto* box = dynamic_cast<wxCheckBox*>(w))
            out << key << "checked=" << box->GetValue() << '\n';
        if (auto* radio = dynamic_cast<wxRadioButton*>(w))
            out << key << "checked=" << radio->GetValue() << '\n';
    }
}

bool ScreenshotWindow(wxWindow* window, const std::string& path) {
    // Pending paints are done first, so the copy shows the window as it is now.
    window->Update();
    // The outer rectangle on screen; the copy takes whatever the screen shows there.
    const wxRect rect = window->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        // The DCs are scoped so that the memory DC lets go of the bitmap before the bitmap is
        // converted.
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        if (!memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y))
            return false;
    }
    const wxString name = wxString::FromUTF8(path);
    // Only a name ending in ".png", in any letter case, writes PNG; any other name writes BMP.
    const wxBitmapType type =
        name.Lower().EndsWith(".png") ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    // wxImage needs a registered PNG handler to save PNG, so one is added on first need.
    if (type == wxBITMAP_TYPE_PNG && !wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(name, type);
}

}  // namespace quarn::gui
