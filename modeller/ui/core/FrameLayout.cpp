/*
 * Pixel arithmetic for pane sizes, plus the clock text; the functions share no state.
 */
#include "modeller/ui/core/FrameLayout.h"

#include <algorithm>
#include <cstdio>

namespace brisel {

int TreeColumnWidth(int clientWidth) { return clientWidth / 4; }

int DrawingHeightWithPrompt(int clientHeight) { return clientHeight * 4 / 5; }

RowSplit SplitColumn(int columnHeight, int upperWanted, int sash) {
    RowSplit split;
    const int height = std::max(columnHeight, 0);
    split.upper = std::clamp(upperWanted, 0, height);
    // Example: column 300, wanted 250, sash 5 gives 250 and 45. Wanted 298 leaves lower 0, so
    // upper takes all 300.
    split.lower = std::max(height - split.upper - sash, 0);
    if (split.lower == 0)
        split.upper = height;  // without a lower pane there is no bar either
    return split;
}

std::string ClockText(int hour, int minute, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace brisel
