// The prompt pane's texts for every command code and step, trailing blanks included.
#include <gtest/gtest.h>

#include "modeller/ui/core/PromptText.h"

using brisel::PromptInputs;
using brisel::PromptText;

TEST(PromptText, EachCommandAndStepHasItsText) {
    const struct {
        int command, step;
        bool picked, picking, closed;
        const char* text;
    } cases[] = {
        {0, -1, false, false, false, ""},
        {0, 1, true, true, true, ""},
        {1, 0, false, false, false, "First Point: "},
        {1, 1, false, false, false, "Second Point: "},
        {1, 2, false, false, false, ""},
        {2, 0, false, false, false, "Center Point: "},
        {2, 1, false, false, false, "Radius: "},
        {3, 0, false, false, false, "Center Point: "},
        {3, 1, false, false, false, "First Point: "},
        {3, 2, false, false, false, "Second Point: "},
        {4, 7, false, false, false, "Point: "},
        {6, 0, false, true, false, "Select Entity "},
        {6, 0, false, false, false, "Pick Offset Side "},
        {200, 0, false, true, false, "Select Boundary."},
        {200, 0, false, true, true,
         "Is Correct or Not? \n  Yes : Please Enter or Double Click \n  No  : Esc  \n"
         "  Delete :  Please Press Delete Key"},
        {501, 1, true, false, false, "Position:       "},
        {801, 0, false, false, false, "Position:       "},
        {502, 0, false, false, false, "Select Entity "},
        {802, 2, false, false, false, "Select Entity "},
        {502, 0, true, false, false, "Select Entity: "},
        {502, 1, true, false, false, "First Point: "},
        {802, 2, true, false, false, "Second Point: "},
        {802, 3, true, false, false, ""},
        {900, 0, false, false, false, "First Point: "},
        {900, 1, false, false, false, "Second Point: "},
        {3000, 5, false, false, false, "please check the possible errors and try again "},
        {3001, 0, false, false, false, " "},
        {5, 0, false, false, false, ""},
        {901, 0, false, true, false, ""},
    };
    for (const auto& c : cases) {
        PromptInputs in;
        in.command = c.command;
        in.step = c.step;
        in.pickedEntity = c.picked;
        in.picking = c.picking;
        in.boundaryClosed = c.closed;
        EXPECT_EQ(PromptText(in), c.text) << c.command << " step " << c.step;
    }
}
