// How a program's main window first shows.
#pragma once

class wxTopLevelWindow;

namespace quarn::gui {

struct HarnessOptions;

// At the harness's size when a test gives one: without a window manager maximising does
// nothing, and a given size makes the layout the same on every display. Otherwise maximised,
// as for a user, over a normal size centred on the display's work area (three quarters of
// it, and at least 640 x 480 where the area has room) that the window has when it is
// restored: a window the window manager restores to less than 640 x 480 gets it again.
void ShowMainWindow(wxTopLevelWindow& frame, const HarnessOptions& options);

}  // namespace quarn::gui
