// What the test harness does with the dialogs a program shows: finding the modal dialog on
// top and its controls by id, writing what they show, and taking pictures of windows.
#pragma once

#include <iosfwd>
#include <string>

class wxDialog;
class wxRect;
class wxToolBar;
class wxWindow;

namespace quarn::gui {

// The modal dialog shown last (the one on top), or null.
wxDialog* TopModalDialog();

// A modal dialog of the toolkit's own that is none of wx's top-level windows (the print and
// page set-up dialogs, the file dialog): its title, whether it has the keyboard, and whether
// its default button (the one Return works) takes a press now. False when none is shown.
struct NativeDialog {
    std::string title;
    bool active = false;
    bool defaultReady = true;  // true also where the dialog has no default button
};
bool TopNativeDialog(NativeDialog& dialog);
// Ends the toolkit's modal dialog on top as its Cancel would; false when none is shown.
bool CancelNativeDialog();
// Whether a window the toolkit shows by itself (a pop-up menu, such a dialog) holds the
// input, so that keys go to it.
bool ToolkitHoldsInput();

// The window with that id among the descendants of `top`, or null.
wxWindow* FindControl(wxWindow* top, int id);

// The dialog and its controls with ids of their own (positive ids) as key=value lines:
//   dialog.title=Coefficient for Mesh     dialog.id=167
//   dialog.size=W H                       dialog.client=W H
//   dialog.focus=ID (0: none of its controls with an id)
//   dialog.clipped=N   controls cut off by the dialog's edge or smaller than their text
//   clipped=ID CLASS   one line per such control, auto ids included
//   dialog.narrow=N    edits narrower than the text they show
//   narrow=ID          one line per such edit
//   control=ID         one line per control, in the dialog's order
//   control.ID.class=wxTextCtrl
//   control.ID.text=   the label, or an edit's text, or a list's chosen entry
//   control.ID.enabled=0|1   control.ID.shown=0|1   control.ID.rect=X Y W H (client)
//   control.ID.items=  a list's entries, separated by '\t'
//   control.ID.selection=N   (lists)   control.ID.checked=0|1   (check boxes, radios)
void WriteControls(wxDialog* dialog, std::ostream& out);

// Where the screen shows the button of tool `id` (a window id) of a tool bar; false, with
// a reason, when the bar has no such tool or does not show it.
bool ToolScreenRect(wxToolBar* bar, int id, wxRect& rect, std::string& why);

// What the screen shows of a window, borders and title bar included where a window
// manager draws them, written as a ".png" or ".bmp" file.
bool ScreenshotWindow(wxWindow* window, const std::string& path);

}  // namespace quarn::gui
