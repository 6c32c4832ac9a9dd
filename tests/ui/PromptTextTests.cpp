// The prompt pane's texts for every command code and step, trailing blanks included.
#include <gtest/gtest.h>

#include "modeller/model/CommandCodes.h"
#include "modeller/ui/core/PromptText.h"

using brisel::PromptInputs;
using brisel::PromptText;
namespace codes = brisel::model::CommandCodes;

TEST(PromptText, EachCommandAndStepHasItsText) {
    // Each row is one PromptInputs: picked, picking and closed set pickedEntity, picking and
    // boundaryClosed. The flags choose among texts for the same command and step: kOffset at step
    // 0 gives "Select Entity " while picking and "Pick Offset Side " otherwise. kPlaceTraction
    // gives "Select Entity " without a picked entity and "Select Entity: " with one.
    // kSelectBoundary adds its confirmation text once the boundary is closed.
    const struct {
        int command, step;
        bool picked, picking, closed;
        const char* text;
    } cases[] = {
        {codes::kIdle, -1, false, false, false, ""},
        {codes::kIdle, 1, true, true, true, ""},
        {codes::kLine, 0, false, false, false, "First Point: "},
        {codes::kLine, 1, false, false, false, "Second Point: "},
        {codes::kLine, 2, false, false, false, ""},
        {codes::kCircle, 0, false, false, false, "Center Point: "},
        {codes::kCircle, 1, false, false, false, "Radius: "},
        {codes::kArc, 0, false, false, false, "Center Point: "},
        {codes::kArc, 1, false, false, false, "First Point: "},
        {codes::kArc, 2, false, false, false, "Second Point: "},
        {codes::kSeedNode, 7, false, false, false, "Point: "},
        {codes::kOffset, 0, false, true, false, "Select Entity "},
        {codes::kOffset, 0, false, false, false, "Pick Offset Side "},
        {codes::kSelectBoundary, 0, false, true, false, "Select Boundary."},
        {codes::kSelectBoundary, 0, false, true, true,
         "Is Correct or Not? \n  Yes : Please Enter or Double Click \n  No  : Esc  \n"
         "  Delete :  Please Press Delete Key"},
        {codes::kPlaceForce, 1, true, false, false, "Position:       "},
        {codes::kPlaceNodalDisplacement, 0, false, false, false, "Position:       "},
        {codes::kPlaceTraction, 0, false, false, false, "Select Entity "},
        {codes::kPlaceEssentialBoundary, 2, false, false, false, "Select Entity "},
        {codes::kPlaceTraction, 0, true, false, false, "Select Entity: "},
        {codes::kPlaceTraction, 1, true, false, false, "First Point: "},
        {codes::kPlaceEssentialBoundary, 2, true, false, false, "Second Point: "},
        {codes::kPlaceEssentialBoundary, 3, true, false, false, ""},
        {codes::kSquare, 0, false, false, false, "First Point: "},
        {codes::kSquare, 1, false, false, false, "Second Point: "},
        {codes::kErrorPrompt, 5, false, false, false, "please check the possible errors and try again "},
        {codes::kBlankPrompt, 0, false, false, false, " "},
        {codes::kFillet, 0, false, false, false, ""},
        {codes::kSelectObjects, 0, false, true, false, ""},
    };
    for (const auto& c : cases) {
        PromptInputs in;
        in.command = c.command;
        in.step = c.step;
        in.pickedEntity = c.picked;
        in.picking = c.picking;
        in.boundaryClosed = c.closed;
        // The comparison is exact, so trailing blanks and newlines count; the message names the
        // command code and step of a failing row.
        EXPECT_EQ(PromptText(in), c.text) << c.command << " step " << c.step;
    }
}
