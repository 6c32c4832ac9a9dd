/*
 * Tells, without a window, which view commands are enabled and checked, and which pointer each
 * mouse mode shows.
 */
#include "modeller/ui/core/ViewControl.h"

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"

namespace brisel {

CommandState ViewControlCommandState(int command, const DrawingViewState& view) {
    switch (command) {
    case ID_TRANSLATE:
        // Translate and Zoom are checked from the same mode value, so at most one of the two is
        // checked at a time.
        return {true, true, view.m_nMouseMode == MouseModes::kPan};
    case ID_ZOOM_REGION:
        return {true, true, view.m_nMouseMode == MouseModes::kZoomRectangle};
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_RESTORE_VIEW:
    case ID_BACKGROUND_COLOR:
    case ID_LINE_COLOR:
    case ID_RUBBER_BAND_COLOR:
    case ID_FONT:
    case ID_VIEW_EXIT:
        return {true, true, false};
    default:
        return {};
    }
}

ViewCursor CursorForMouseMode(int mode) {
    // Modes 0 and 4 share the cross, and 1 and 3 share the hand. Any number not listed falls to
    // Default, so the window keeps its own pointer.
    switch (mode) {
    case 0:
    case 4:
        return ViewCursor::Cross;
    case 1:
    case 3:
        return ViewCursor::Hand;
    case 2:
        return ViewCursor::Magnifier;
    case 100:
        return ViewCursor::Move;
    case 101:
        return ViewCursor::Arrow;
    default:
        return ViewCursor::Default;
    }
}

}  // namespace brisel
