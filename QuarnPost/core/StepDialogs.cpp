/*
 * Models the Animation Settings and Step to Show dialogs as plain data that a window reads and
 * writes. The control tables are built once and give each control's id, kind and label, and each
 * spin names its edit as buddy. IsEnabled derives enabling from the chosen radios, so the fields
 * must be filled before a window asks. SetSettings and SetSteps load the view's values, the list
 * methods edit frames and selected together, and GetSettings and GetStep give the values back
 * after OK.
 */
#include "QuarnPost/core/StepDialogs.h"

#include <algorithm>
#include <utility>

#include "platform/NumberText.h"

namespace quarn::post {

namespace {
using K = StepControlKind;
}  // namespace

// ---- Animation Settings ----

const std::vector<StepControl>& AnimationDlg::Controls() {
    static const std::vector<StepControl> controls = {
        {kStaticControl, K::Group, "Source"},
        {kDataFileRadio, K::Radio, "&Present QuarnPost data file"},
        {kRefinementCheck, K::Check, "&Show refinement steps"},
        {kIncrementCheck, K::Check, "Sho&w increment steps"},
        {kImageFramesRadio, K::Radio, "&Image frames (*.bmp)"},
        {kFrameList, K::ListBox, ""},
        {kAddButton, K::Button, "&Add"},
        {kRemoveButton, K::Button, "&Remove"},
        {kMoveUpButton, K::Button, "Move &Up"},
        {kMoveDownButton, K::Button, "Move &Down"},
        {kStaticControl, K::Group, "Advance"},
        {kOnClickRadio, K::Radio, "&On mouse click"},
        {kAutomaticRadio, K::Radio, "Auto&matically after (ms)"},
        {kDelayEdit, K::IntegerEdit, ""},
    };
    return controls;
}

bool AnimationDlg::IsEnabled(int control) const {
    switch (control) {
        case kFrameList:
        case kAddButton:
        case kRemoveButton:
        case kMoveUpButton:
        // With no source radio chosen (kNoChoice), neither the list group nor the step checks are
        // enabled.
        case kMoveDownButton: return source == kSourceImages;
        case kRefinementCheck:
        case kIncrementCheck: return source == kSourceDataFile;
        case kDelayEdit: return timing == kAutomatic;
        default: return true;
    }
}

void AnimationDlg::SetSettings(int sourceValue, int timingValue, int steps, int delayValue) {
    source = sourceValue;
    timing = timingValue;
    delay = delayValue;
    // A steps value outside 0 to 3 leaves both checks as they are; 3 checks both boxes, 2 checks
    // only the increment box.
    if (steps >= 0 && steps <= 3) {
        showRefinement = (steps & 1) != 0 ? 1 : 0;
        showIncrement = (steps & 2) != 0 ? 1 : 0;
    }
}

void AnimationDlg::GetSettings(int& sourceValue, int& timingValue, int& steps, int& delayValue) const {
    sourceValue = source;
    timingValue = timing;
    // The checks become the bit set again: both checked gives 3.
    steps = (showRefinement ? 1 : 0) + (showIncrement ? 2 : 0);
    delayValue = delay < 0 ? 0 : delay;
}

void AnimationDlg::AddFrames(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const bool inList = selected >= 0 && selected < static_cast<int>(frames.size());
    // The paths go after the selected entry, or at the end when the selection is not a valid
    // entry.
    const std::size_t at = inList ? static_cast<std::size_t>(selected) + 1 : frames.size();
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), paths.begin(), paths.end());
    // Example: frames a, b, c with b selected (1); adding x and y gives a, b, x, y, c and selects
    // y (3).
    selected = static_cast<int>(at + paths.size()) - 1;
}

void AnimationDlg::RemoveFrame() {
    if (selected < 0 || selected >= static_cast<int>(frames.size())) return;
    frames.erase(frames.begin() + selected);
    // Removing the last entry moves the selection to the new last one; removing the only entry
    // leaves -1, no selection.
    if (selected >= static_cast<int>(frames.size())) selected = static_cast<int>(frames.size()) - 1;
}

void AnimationDlg::MoveFrameUp() {
    // The first entry cannot move up, and an out-of-range selection moves nothing.
    if (selected <= 0 || selected >= static_cast<int>(frames.size())) return;
    std::swap(frames[static_cast<std::size_t>(selected)], frames[static_cast<std::size_t>(selected) - 1]);
    --selected;
}

void AnimationDlg::MoveFrameDown() {
    // selected + 1 must still be an entry, so the last entry stays where it is.
    if (selected < 0 || selected + 1 >= static_cast<int>(frames.size())) return;
    std::swap(frames[static_cast<std::size_t>(selected)], frames[static_cast<std::size_t>(selected) + 1]);
    ++selected;
}

// ---- Step to Show ----

const std::vector<StepControl>& ShowStepDlg::Controls() {
    static const std::vector<StepControl> controls = {
        {kRefinementRadio, K::Radio, "Show mesh refinement step"},
        {kRefinementEdit, K::IntegerEdit, ""},
        {kRefinementSpin, K::Spin, "", kRefinementEdit},
        {kIncrementRadio, K::Radio, "Show load increment step"},
        {kIncrementEdit, K::IntegerEdit, ""},
        {kIncrementSpin, K::Spin, "", kIncrementEdit},
    };
    return controls;
}

bool ShowStepDlg::IsEnabled(int control) const {
    switch (control) {
        // A radio is enabled only while its kind has steps, so a file without increment steps
        // cannot choose that kind.
        case kRefinementRadio: return refinementCount > 0;
        case kIncrementRadio: return incrementCount > 0;
        case kRefinementEdit:
        case kRefinementSpin: return kind == kRefinement;
        case kIncrementEdit:
        // Testing != kRefinement keeps the increment edit enabled when no radio is selected.
        case kIncrementSpin: return kind != kRefinement;
        default: return true;
    }
}

void ShowStepDlg::SpinRange(int spin, int& low, int& high) const {
    low = 1;
    // With no steps of that kind, the range is 1 to 0.
    high = spin == kRefinementSpin ? refinementCount : incrementCount;
}

std::optional<SettingsRefusal> ShowStepDlg::Validate() const {
    // With no radio selected the dialog was opened without a step shown; the view ignores a
    // code it has no step for.
    if (kind == kRefinement && (refinementStep < 1 || refinementStep > refinementCount))
        return SettingsRefusal{platform::EnterIntegerBetweenText(1, refinementCount), kRefinementEdit};
    if (kind == kIncrement && (incrementStep < 1 || incrementStep > incrementCount))
        return SettingsRefusal{platform::EnterIntegerBetweenText(1, incrementCount), kIncrementEdit};
    return std::nullopt;
}

void ShowStepDlg::SetSteps(int refinementSteps, int incrementSteps, int currentStep) {
    refinementCount = refinementSteps;
    incrementCount = incrementSteps;
    // Current step -3 selects the refinement radio with 3 in its edit and 1 in the other edit; 0
    // selects no radio and sets both numbers to 0.
    if (currentStep < 0) {
        kind = kRefinement;
        refinementStep = -currentStep;
        incrementStep = 1;
    } else if (currentStep > 0) {
        kind = kIncrement;
        incrementStep = currentStep;
        refinementStep = 1;
    } else {
        kind = kNone;
        refinementStep = 0;
        incrementStep = 0;
    }
}

// Any kind but refinement yields the increment number, so with no radio chosen the result is
// incrementStep, which is 0 unless edited; the view loads nothing for 0.
int ShowStepDlg::GetStep() const { return kind == kRefinement ? -refinementStep : incrementStep; }

}  // namespace quarn::post
