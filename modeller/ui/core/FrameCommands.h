// Enable and check rules of the commands the application, the main frame and the project
// window handle themselves, and the text-window switch.
#pragma once

namespace brisel {

struct CommandState {
    bool handled = false;  // false: nobody handles the command, so it is shown disabled
    bool enabled = false;
    bool checked = false;
};

// What the frames know when they decide.
struct FrameFlags {
    int preprocessorCheck = 0;  // check mark of "QuarnPre/Preprocessor"
    int resultViewerCheck = 0;  // check mark of "QuarnPost/Briselor"
    bool hasProjectWindow = false;
    int textWindow = 1;  // 1 while the prompt pane is meant to be shown
    bool mainToolbarShown = true;
    bool statusBarShown = true;
};

// The state of a command as the application, main frame or project window decides it;
// `handled` is false for commands that belong to the panes or to nobody.
CommandState FrameCommandState(int command, const FrameFlags& flags);

// One use of the text-window command: the new flag and the height the drawing view then
// asks for in a window whose client area is `clientHeight` pixels high.
struct TextWindowStep {
    int textWindow = 1;
    int drawingHeight = 0;
};
TextWindowStep ToggleTextWindow(int textWindow, int clientHeight);

}  // namespace brisel
