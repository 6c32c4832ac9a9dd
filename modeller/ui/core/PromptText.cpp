/*
 * Maps the document's command code and click step, plus flags about picking, a picked entity and a
 * closed boundary, to the prompt pane's text. StepText picks a command's text by step from its
 * list.
 */
#include "modeller/ui/core/PromptText.h"

#include "modeller/model/CommandCodes.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel {

namespace {

// The text of a step among a command's steps; empty past the last.
std::string StepText(int step, std::initializer_list<const char*> texts) {
    // A negative step, such as the -1 before any click, or a step past the list gives empty text.
    if (step < 0 || step >= int(texts.size()))
        return {};
    return texts.begin()[step];
}

}  // namespace

std::string PromptText(const PromptInputs& in) {
    switch (in.command) {
    case CommandCodes::kLine:
    case CommandCodes::kSquare:
        return StepText(in.step, {"First Point: ", "Second Point: "});
    case CommandCodes::kCircle:
        return StepText(in.step, {"Center Point: ", "Radius: "});
    case CommandCodes::kArc:
        return StepText(in.step, {"Center Point: ", "First Point: ", "Second Point: "});
    case CommandCodes::kSeedNode:
        return "Point: ";
    case CommandCodes::kOffset:
        // The offset prompt depends only on whether clicks pick entities, never on the step.
        return in.picking ? "Select Entity " : "Pick Offset Side ";
    case CommandCodes::kSelectBoundary:
        // Once the boundary has closed, the multi-line confirmation replaces the plain prompt at
        // every step.
        if (in.boundaryClosed)
            return "Is Correct or Not? \n  Yes : Please Enter or Double Click \n  No  : Esc  \n"
                   "  Delete :  Please Press Delete Key";
        return "Select Boundary.";
    case CommandCodes::kPlaceForce:
    case CommandCodes::kPlaceNodalDisplacement:
        return "Position:       ";
    case CommandCodes::kPlaceTraction:
    case CommandCodes::kPlaceEssentialBoundary:
        if (!in.pickedEntity)
            return "Select Entity ";
        // Until an entity is picked the step is ignored; after that, step 0 reads "Select Entity:
        // " with a colon.
        return StepText(in.step, {"Select Entity: ", "First Point: ", "Second Point: "});
    case CommandCodes::kErrorPrompt:
        return "please check the possible errors and try again ";
    case CommandCodes::kBlankPrompt:
        return " ";
    default:
        return {};
    }
}

}  // namespace brisel
