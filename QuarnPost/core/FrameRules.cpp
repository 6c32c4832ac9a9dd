/*
 * Window-free rules for the main frame: which main-menu positions switch state until a result is
 * loaded, the texts of the clock, step, cursor and title panes, and the states of commands the
 * frame decides itself. FrameCommandState checks IsAlwaysGreyed before the recent-file range and
 * its switch, so a command in either greyed list stays greyed whatever the flags say. The pane
 * texts are formatted with snprintf into fixed buffers.
 */
#include "QuarnPost/core/FrameRules.h"

#include <algorithm>
#include <cstdio>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/core/SectionView.h"

namespace quarn::post {

namespace {

// The file popup's items from position 1 to position 7 are switched; position 0 and everything
// after 7 are left alone.
constexpr int kFirstGreyedFileItem = 1;
constexpr int kLastGreyedFileItem = 7;

// Example: with 5 popups and 10 file items this gives (0,1) to (0,7), then every item of popups 1,
// 2 and 3; the last popup is never included. With only one or two popups, only file items are
// listed, and a file popup with 4 items gives (0,1) to (0,3).
std::vector<MenuPosition> SwitchedPositions(const quarn::platform::MenuTable& menu) {
    std::vector<MenuPosition> positions;
    const int popups = int(menu.entries.size());
    if (popups == 0)
        return positions;
    const int fileItems = int(menu.entries[0].children.size());
    // The bound on fileItems keeps a short file popup from yielding positions it does not have.
    for (int item = kFirstGreyedFileItem; item <= kLastGreyedFileItem && item < fileItems; ++item)
        positions.push_back({0, item});
    // popup + 1 < popups stops before the last popup.
    for (int popup = 1; popup + 1 < popups; ++popup) {
        const int items = int(menu.entries[std::size_t(popup)].children.size());
        for (int item = 0; item < items; ++item)
            positions.push_back({popup, item});
    }
    return positions;
}

}  // namespace

// Both functions return the same positions; the caller decides whether they are greyed or enabled.
std::vector<MenuPosition> DisableMainMenu(const quarn::platform::MenuTable& menu) {
    return SwitchedPositions(menu);
}

std::vector<MenuPosition> EnableMainMenu(const quarn::platform::MenuTable& menu) {
    return SwitchedPositions(menu);
}

std::string TimePaneText(const std::tm& local) {
    char text[64];
    // Zero-padded to two digits, so 9:05:07 becomes "09:05:07".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string DatePaneText(const std::tm& local) {
    char text[64];
    // tm_mon counts from 0 and tm_year counts from 1900, so both are shifted to give the calendar
    // month and the full year.
    std::snprintf(text, sizeof text, "%02d/%02d/%d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    return text;
}

std::string StepPaneText(int currentStep) {
    char text[64];
    if (currentStep < 0)
        std::snprintf(text, sizeof text, " Refinement Step: %lld", -static_cast<long long>(currentStep));
    else if (currentStep > 0)
        std::snprintf(text, sizeof text, " Load Increment Step: %d", currentStep);
    else
        text[0] = '\0';
    return text;
}

std::string FrameTitle(const std::string& filePath, bool strainHoldsNodalError) {
    std::string name = "Untitled";
    if (!filePath.empty()) {
        // Only the part after the last '/' is kept, so "results/plate.pst" shows as "plate.pst". A
        // name with no slash is shown whole.
        const std::size_t slash = filePath.find_last_of('/');
        name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
        // The note is added only when there is a path, so "Untitled" never carries it.
        if (strainHoldsNodalError) name += kNodalErrorNote;
    }
    return std::string(kAppName) + " - " + name;
}

std::string CursorPaneText(double x, double y) {
    char text[128];
    // Each coordinate is right-aligned in 12 columns with 5 decimals.
    std::snprintf(text, sizeof text, " x=%12.5f,  y=%12.5f", x, y);
    return text;
}

bool IsCheckCommand(int command) {
    // The curve window's quantities show which one is plotted.
    if (SectionCurveCommands::QuantityOf(command) != 0) return true;
    // The range test depends on the ids from ID_STRAIN_XX to ID_FAILURE_ZONE being contiguous. The
    // two "more" commands inside that range are excluded because they are always greyed.
    if ((command >= ID_STRAIN_XX && command <= ID_FAILURE_ZONE && command != ID_MORE_STRAIN &&
         command != ID_MORE_STRESS))
        return true;
    switch (command) {
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
        case ID_VIEW_VISUALIZATION_BAR:
        case ID_SHOW_NODES:
        case ID_SHOW_CELLS:
        case ID_SHOW_BORDER:
        case ID_SHOW_COLOR_RULER:
        case ID_SHOW_VECTOR_SCALE:
        case ID_SHOW_LOGO:
        case ID_INITIAL_CONFIGURATION:
        case ID_CURRENT_CONFIGURATION:
        case ID_SELECT_NODE:
        case ID_SELECT_CELL:
        case ID_TRANSLATE:
        case ID_ZOOM_REGION:
        case ID_MOVE_COLOR_RULER:
        case ID_MOVE_VECTOR_SCALE:
        case ID_MOVE_LOGO:
        case ID_CREATE_SECTION:
        case ID_SHOW_SECTION_LINE: return true;
        default: return false;
    }
}

const std::vector<int>& UnansweredCommands() {
    static const std::vector<int> ids = {ID_OPTIONS, ID_MORE_STRAIN, ID_MORE_STRESS,
                                         ID_EXPORT_NODE_VALUE, ID_EXPORT_SECTION_VALUE};
    return ids;
}

const std::vector<int>& HelpCommands() {
    static const std::vector<int> ids = {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP};
    return ids;
}

bool IsAlwaysGreyed(int command) {
    auto in = [command](const std::vector<int>& ids) {
        return std::find(ids.begin(), ids.end(), command) != ids.end();
    };
    // A linear search of the two short lists.
    return in(UnansweredCommands()) || in(HelpCommands());
}

CommandState FrameCommandState(int command, const FrameFlags& flags) {
    // This is tested first so a greyed command can never fall into an enabling case below.
    if (IsAlwaysGreyed(command))
        return {true, false, false};
    // This is a half-open range: kRecentFileCount ids starting at ID_FILE_MRU_FILE1.
    if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFileCount)
        return {true, true, false};
    switch (command) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
        return {true, true, false};
    case ID_FILE_PRINT_SETUP:
        // Print Setup and the bar toggles stay greyed until the first successful open sets
        // menuEnabled.
        return {true, flags.menuEnabled, false};
    case ID_VIEW_TOOLBAR:
        return {true, flags.menuEnabled, flags.mainToolbarShown};
    case ID_VIEW_VISUALIZATION_BAR:
        return {true, flags.menuEnabled, flags.visualizationBarShown};
    case ID_VIEW_STATUS_BAR:
        return {true, flags.menuEnabled, flags.statusBarShown};
    default:
        // An empty state, with handled false, leaves the decision to the view.
        return {};
    }
}

}  // namespace quarn::post
