// Rules of the viewer's application and main frame that need no window: which main-menu
// positions are greyed until a result is loaded, the clock panes' texts, and the states of
// the commands the application and the frame decide themselves.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/CommandTable.h"

namespace quarn::post {

// An item of a menu bar addressed by position, both counted from 0 (separators count).
struct MenuPosition {
    int popup = 0;
    int item = 0;
    bool operator==(const MenuPosition& o) const { return popup == o.popup && item == o.item; }
};

// The items the frame greys until the first result file is loaded: positions 1 to 7 of the
// first popup, and every item of each popup from the second to the second-last. Open, the
// recent files and Exit stay enabled, and so does the last popup (Help).
std::vector<MenuPosition> DisableMainMenu(const quarn::platform::MenuTable& menu);
// The same items, enabled again after the first successful open.
std::vector<MenuPosition> EnableMainMenu(const quarn::platform::MenuTable& menu);

// The clock panes: local time as "hh:mm:ss" and date as "dd/mm/yyyy".
std::string TimePaneText(const std::tm& local);
std::string DatePaneText(const std::tm& local);

// The view's panes: the shown step (" Refinement Step: k" for code -k, " Load Increment
// Step: k" for code +k, empty for 0) and the model point under the cursor.
std::string StepPaneText(int currentStep);
std::string CursorPaneText(double x, double y);

// The frame's title: the program's name, then the file's name ("Untitled" without a file).
// A text file whose strain lines hold the nodal error estimate says so after the name,
// since the quantity then shown as Strain_xx is that error.
std::string FrameTitle(const std::string& filePath, bool strainHoldsNodalError);
constexpr const char* kNodalErrorNote = " (Strain_xx shows the nodal error estimate)";

// Commands whose items and buttons show a check mark while their state is on: the bars,
// the fields, vectors and zones, the show toggles, the configurations and the mouse modes.
bool IsCheckCommand(int command);

// Commands of the menus that no class answers; they stay greyed.
const std::vector<int>& UnansweredCommands();
// The help commands, greyed until a help book exists.
const std::vector<int>& HelpCommands();
// True for a command of either list.
bool IsAlwaysGreyed(int command);

struct CommandState {
    bool handled = false;  // false: the view or nobody decides
    bool enabled = false;
    bool checked = false;
};

// What the frame knows when it decides.
struct FrameFlags {
    bool menuEnabled = false;  // the main menu was enabled by the first successful open
    bool mainToolbarShown = true;
    bool visualizationBarShown = true;
    bool statusBarShown = true;
};

// The state of a command the application or the main frame decides (New, Open, Print Setup,
// About, Exit, the recent files, the bar toggles, the greyed commands); `handled` is false
// for every other command. Commands at positions DisableMainMenu greys stay greyed until the
// menu is enabled.
CommandState FrameCommandState(int command, const FrameFlags& flags);

}  // namespace quarn::post
