// The result view's mouse-mode cursors as pictures of our own: 32 x 32 pixels with the hot
// spot the mode's pointing needs. The window layer turns them into the toolkit's cursors.
#pragma once

#include "QuarnPost/core/QuarnPostTables.h"

namespace quarn::post {

// Cursor resources of the mouse modes.
constexpr int IDC_SELECT_NODE = 174;    // pointing hand with a small red circle
constexpr int IDC_SELECT_CELL = 166;    // pointing hand with a small green triangle
constexpr int IDC_ZOOM_REGION = 173;    // magnifier with a crop corner
constexpr int IDC_TRANSLATE = 182;      // open hand over a grey frame
constexpr int IDC_MOVE_RULER = 180;     // open hand beside a rainbow bar
constexpr int IDC_MOVE_LEGEND = 181;    // open hand with a green arrow
constexpr int IDC_SECTION = 167;        // cross-hair with a knife blade

constexpr int kCursorSize = 32;

struct CursorPicture {
    ButtonPicture picture;  // 32 x 32; empty for an unknown resource
    int hotX = 0;           // the pixel that points, from the top left
    int hotY = 0;
};

CursorPicture CursorImage(int resource);

}  // namespace quarn::post
