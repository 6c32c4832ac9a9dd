// Sizes of the three panes of a project window, and the status bar's clock text.
// A project window is split into a left column
// (the model tree) and a right column, and the right column into the drawing view above
// the prompt pane. Heights and widths are in pixels; the bar between two panes takes
// `sash` pixels.
#pragma once

#include <string>

namespace brisel {

// Width the model tree asks for: a quarter of the window's client width.
int TreeColumnWidth(int clientWidth);

// Height the drawing view asks for while the prompt pane is meant to be shown: four
// fifths of the window's client height.
int DrawingHeightWithPrompt(int clientHeight);

// Height the drawing view asks for while the prompt pane is hidden: more than any screen
// offers, so the prompt pane is left no room.
constexpr int kDrawingHeightWithoutPrompt = 2048;

// The upper pane of a two-row column takes the height it asks for as far as the column
// has room; the lower pane gets what is left after the bar, never less than nothing.
struct RowSplit {
    int upper = 0;
    int lower = 0;  // 0: the lower pane has no room and is not shown
};
RowSplit SplitColumn(int columnHeight, int upperWanted, int sash);

// The clock pane's text: hour, minute and second with two digits each ("09:05:03").
std::string ClockText(int hour, int minute, int second);

}  // namespace brisel
