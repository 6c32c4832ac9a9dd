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

// A dialog of the toolkit's own (the print and page set-up dialogs), modal and shown, that
// is no window of the program's: its handle, or null when none is up.
void* ToolkitModalDialog();
// Whether a window of the toolkit's own (a pop-up menu, such a dialog) holds the input.
bool ToolkitHoldsInput();
// Its title; whether it has the keyboard; giving it the keyboard; ending it as Cancel does.
std::string ToolkitDialogTitle(void* dialog);
bool ToolkitDialogActive(void* dialog);
void PresentToolkitDialog(void* dialog);
void CancelToolkitDialog(void* dialog);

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
