// The modeller's menus, toolbars, command strings and status-bar panes as data.
#pragma once

#include <string>
#include <vector>

#include "platform/CommandTable.h"

namespace brisel {

// Menu resources by number (199 the document menu, 138 the drawing view's context
// menu, 245 the model tree's boundary menu); null for a number that has no menu.
const quarn::platform::MenuTable* FindMenuTable(int resource);

// Toolbar resources by number (128, 155, 159); null for any other number.
const quarn::platform::ToolbarTable* FindToolbarTable(int resource);

// The string of a command (status prompt, line break, tool tip); empty when the command
// has none.
std::string CommandText(int command);

// Toolbar buttons that show a pressed state while their command's check rule holds.
bool IsToggleButton(int command);

// The status bar: pane 0 the message pane, 1 to 3 the key indicators, 4 and 5 the mouse
// coordinates, 6 the clock.
struct StatusPane {
    const char* text;  // text the pane is sized for ("" for the stretching message pane)
    int width;         // fixed width in pixels, 0 to size by text, -1 to stretch
};
const std::vector<StatusPane>& StatusPanes();
constexpr int kStatusPaneClock = 6;
constexpr const char* kIdleMessage = "Ready";

// Frame title (string resource 199).
constexpr const char* kAppTitle = "Quarn2D";

// The splash picture.
constexpr int kSplashWidth = 414;
constexpr int kSplashHeight = 272;

}  // namespace brisel
