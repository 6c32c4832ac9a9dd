// The drawing view's own view commands without a window: which of them are enabled and
// checked, and the pointer shape each mouse mode shows.
#pragma once

#include "modeller/ui/core/FrameCommands.h"

namespace brisel {

class DrawingViewState;

// The mouse modes of the drawing view.
namespace MouseModes {
constexpr int kNone = 0;
constexpr int kPan = 1;
constexpr int kZoomRectangle = 2;
}  // namespace MouseModes

// "Translate", "Zoom", "Zoom in", "Zoom out", "Restore", the three colours, "Font" and
// "Exit"; `handled` is false for every other command.
CommandState ViewControlCommandState(int command, const DrawingViewState& view);

// The pointer shapes of the drawing area.
enum class ViewCursor {
    Default,    // the window's own: the mode sets none
    Cross,
    Hand,       // the open hand of panning
    Magnifier,  // zooming to a rectangle
    Move,       // the four-headed arrow
    Arrow,
};
ViewCursor CursorForMouseMode(int mode);

}  // namespace brisel
