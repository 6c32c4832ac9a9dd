// Pane sizes, the text-window switch, the clock text and the frame's command states.
#include <gtest/gtest.h>

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/FrameLayout.h"

using namespace brisel;

TEST(ClockText, TwoDigitsPerField) {
    const struct {
        int h, m, s;
        const char* text;
    } cases[] = {{9, 5, 3, "09:05:03"}, {0, 0, 0, "00:00:00"}, {23, 59, 59, "23:59:59"},
                 {12, 34, 56, "12:34:56"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.h, c.m, c.s), c.text);
}

TEST(SplitColumn, UpperPaneGetsWhatItAsksForAndLowerTheRest) {
    const struct {
        int column, wanted, sash, upper, lower;
    } cases[] = {
        {568, 454, 5, 454, 109},     // prompt shown: four fifths of the height
        {568, 2048, 5, 568, 0},      // prompt hidden: no room left
        {3000, 2048, 5, 2048, 947},  // a window taller than the hiding height keeps a prompt
        {100, 97, 5, 100, 0},        // less than the bar left: the lower pane goes
        {0, 0, 5, 0, 0},             // no height at all
        {200, -10, 5, 0, 195},       // a negative wish means nothing above
    };
    for (const auto& c : cases) {
        const RowSplit split = SplitColumn(c.column, c.wanted, c.sash);
        EXPECT_EQ(split.upper, c.upper) << c.column << " " << c.wanted;
        EXPECT_EQ(split.lower, c.lower) << c.column << " " << c.wanted;
    }
}

TEST(TextWindow, HidesWithTheFixedHeightAndShowsWithFourFifths) {
    EXPECT_EQ(TreeColumnWidth(941), 235);
    TextWindowStep step = ToggleTextWindow(1, 568);
    EXPECT_EQ(step.textWindow, 0);
    EXPECT_EQ(step.drawingHeight, kDrawingHeightWithoutPrompt);
    step = ToggleTextWindow(step.textWindow, 568);
    EXPECT_EQ(step.textWindow, 1);
    EXPECT_EQ(step.drawingHeight, 454);  // 568 * 4 / 5 in integers
    EXPECT_EQ(ToggleTextWindow(0, 9).drawingHeight, 7);
}

TEST(FrameCommandState, ChecksFollowTheFlagsAndUnhandledCommandsAreDisabled) {
    FrameFlags flags;
    flags.hasProjectWindow = true;
    flags.textWindow = 1;
    const struct {
        int command;
        bool handled, enabled, checked;
    } cases[] = {
        {ID_TEXT_WINDOW, true, true, true},
        {ID_PREPROCESSOR, true, true, false},  // the marks start at 0 and nothing sets them
        {ID_RESULT_VIEWER, true, true, false},
        {ID_APP_ABOUT, true, true, false},
        {ID_FILE_CLOSE, true, true, false},
        {ID_WINDOW_CASCADE, false, false, false},  // nobody arranges tabbed windows
        {ID_HELP_TOPICS, false, false, false},
        {ID_DRAW_LINE, false, false, false},  // belongs to the drawing view
    };
    for (const auto& c : cases) {
        const CommandState s = FrameCommandState(c.command, flags);
        EXPECT_EQ(s.handled, c.handled) << c.command;
        EXPECT_EQ(s.enabled, c.enabled) << c.command;
        EXPECT_EQ(s.checked, c.checked) << c.command;
    }

    flags.textWindow = 0;
    EXPECT_FALSE(FrameCommandState(ID_TEXT_WINDOW, flags).checked);
    flags.hasProjectWindow = false;
    EXPECT_FALSE(FrameCommandState(ID_TEXT_WINDOW, flags).handled);
    EXPECT_FALSE(FrameCommandState(ID_FILE_CLOSE, flags).enabled);
}
