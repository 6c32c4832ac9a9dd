/*
 * Works out, from a FrameFlags snapshot, whether each frame-level command is handled, enabled and
 * checked, and what one use of the text-window command changes.
 */
#include "modeller/ui/core/FrameCommands.h"

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/FrameLayout.h"

namespace brisel {

CommandState FrameCommandState(int command, const FrameFlags& flags) {
    // Every command built here is handled and enabled; only its check mark varies with the flag
    // passed.
    auto enabled = [](bool checked) { return CommandState{true, true, checked}; };
    switch (command) {
    case ID_APP_ABOUT:
    case ID_FILE_NEW:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
        return enabled(false);
    case ID_FILE_CLOSE:
        return {true, flags.hasProjectWindow, false};
    case ID_PREPROCESSOR:
        return enabled(flags.preprocessorCheck != 0);
    case ID_RESULT_VIEWER:
        return enabled(flags.resultViewerCheck != 0);
    case ID_ANALYSIS_MODE:
        return {true, flags.hasProjectWindow, false};
    case ID_ABOUT_TOVI:
        return enabled(false);
    case ID_TEXT_WINDOW:
        // Handled and enabled only while a project window exists; it is checked while textWindow
        // is nonzero.
        return {flags.hasProjectWindow, flags.hasProjectWindow, flags.textWindow != 0};
    case ID_VIEW_TOOLBAR:
        return enabled(flags.mainToolbarShown);
    case ID_VIEW_STATUS_BAR:
        return enabled(flags.statusBarShown);
    // Any other id gets all-false defaults: not handled here.
    default:
        return {};
    }
}

// Only 1 counts as shown. From 1 the flag goes to 0 and the prompt loses its room. From any other
// value it goes to 1, and a 500-pixel client asks for 400.
TextWindowStep ToggleTextWindow(int textWindow, int clientHeight) {
    if (textWindow == 1)
        return {0, kDrawingHeightWithoutPrompt};
    return {1, DrawingHeightWithPrompt(clientHeight)};
}

}  // namespace brisel
