#include "modeller/ui/core/PromptText.h"

namespace brisel {

namespace {

// The text of a step among a command's steps; empty past the last.
std::string StepText(int step, std::initializer_list<const char*> texts) {
    if (step < 0 || step >= int(texts.size()))
        return {};
    return texts.begin()[step];
}

}  // namespace

std::string PromptText(const PromptInputs& in) {
    switch (in.command) {
    case 1:    // line
    case 900:  // square
        return StepText(in.step, {"First Point: ", "Second Point: "});
    case 2:  // circle
        return StepText(in.step, {"Center Point: ", "Radius: "});
    case 3:  // arc
        return StepText(in.step, {"Center Point: ", "First Point: ", "Second Point: "});
    case 4:  // seed node
        return "Point: ";
    case 6:  // offset
        return in.picking ? "Select Entity " : "Pick Offset Side ";
    case 200:  // select boundary
        if (in.boundaryClosed)
            return "Is Correct or Not? \n  Yes : Please Enter or Double Click \n  No  : Esc  \n"
                   "  Delete :  Please Press Delete Key";
        return "Select Boundary.";
    case 501:  // point force
    case 801:  // point displacement
        return "Position:       ";
    case 502:  // distributed load
    case 802:  // distributed displacement
        if (!in.pickedEntity)
            return "Select Entity ";
        return StepText(in.step, {"Select Entity: ", "First Point: ", "Second Point: "});
    case 3000:
        return "please check the possible errors and try again ";
    case 3001:
        return " ";
    default:
        return {};
    }
}

}  // namespace brisel
