// The two step dialogs of the result view without their windows: "Animation Settings" (how
// the view plays the stored steps or a list of bitmaps) and "Step to Show" (one refinement or
// load-increment step). Each model holds the copy its dialog edits, says which controls are
// enabled, and refuses at OK what the view cannot take. A window shows them by the control
// tables as it shows the settings dialogs: it forwards a radio click by setting the copy's
// field, asks IsEnabled of every control, and keeps the dialog open while Validate refuses.
//
// Step codes: -k names refinement step k, +k load-increment step k (k from 1), 0 none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/SettingsDialogs.h"

namespace quarn::post {

enum class StepControlKind { Group, Radio, Check, ListBox, Button, IntegerEdit, Spin };

struct StepControl {
    int id = kStaticControl;
    StepControlKind kind = StepControlKind::Group;
    const char* label = "";
    int buddy = 0;  // a spin's edit
};

// "Animation Settings".
class AnimationDlg {
public:
    static constexpr int kTemplate = 135;
    static constexpr int kDataFileRadio = 1013;
    static constexpr int kImageFramesRadio = 1014;
    static constexpr int kRefinementCheck = 1000;
    static constexpr int kIncrementCheck = 1001;
    static constexpr int kFrameList = 1007;
    static constexpr int kAddButton = 1008;
    static constexpr int kRemoveButton = 1009;
    static constexpr int kMoveUpButton = 1010;
    static constexpr int kMoveDownButton = 1011;
    static constexpr int kOnClickRadio = 1160;
    static constexpr int kAutomaticRadio = 1161;
    static constexpr int kDelayEdit = 1002;

    // Radios of the source and advance groups; none selected until SetSettings.
    static constexpr int kNoChoice = -1;
    static constexpr int kSourceDataFile = 0;
    static constexpr int kSourceImages = 1;
    static constexpr int kOnClick = 0;
    static constexpr int kAutomatic = 1;

    static const char* Caption() { return "Animation Settings"; }
    static const std::vector<StepControl>& Controls();
    // The frame list and its buttons for image frames, the step checks for the data file,
    // the delay for automatic timing.
    bool IsEnabled(int control) const;
    // Every typed integer is taken (a negative delay is read as 0).
    std::optional<SettingsRefusal> Validate() const { return std::nullopt; }

    // Steps: bit 1 the refinement steps, bit 2 the increment steps; another value keeps the
    // checks as they are.
    void SetSettings(int source, int timing, int steps, int delay);
    void GetSettings(int& source, int& timing, int& steps, int& delay) const;

    // The list buttons. Add puts the chosen files after the selected entry (at the end with
    // none) and selects the last of them; Remove selects the entry that took the removed
    // one's place; the moves carry the selection along.
    void AddFrames(const std::vector<std::string>& paths);
    void RemoveFrame();
    void MoveFrameUp();
    void MoveFrameDown();

    int source = kNoChoice;
    int timing = kNoChoice;
    int showRefinement = 0;
    int showIncrement = 0;
    int delay = 0;
    std::vector<std::string> frames;
    int selected = -1;  // the list's selected entry, -1 none
};

// "Step to Show".
class ShowStepDlg {
public:
    static constexpr int kTemplate = 196;
    static constexpr int kRefinementRadio = 1151;
    static constexpr int kRefinementEdit = 1158;
    static constexpr int kRefinementSpin = 1155;
    static constexpr int kIncrementRadio = 1156;
    static constexpr int kIncrementEdit = 1159;
    static constexpr int kIncrementSpin = 1157;

    enum Kind { kNone = 0, kRefinement = 1, kIncrement = 2 };

    static const char* Caption() { return "Step to Show"; }
    static const std::vector<StepControl>& Controls();
    // A radio while its kind has steps; the edit (and spin) of the selected kind, the
    // increment's when none is selected.
    bool IsEnabled(int control) const;
    // A spin's range: 1 to its kind's step count (1 .. 0 without steps).
    void SpinRange(int spin, int& low, int& high) const;
    // The number of the selected kind must name one of its steps.
    std::optional<SettingsRefusal> Validate() const;

    void SetSteps(int refinementSteps, int incrementSteps, int currentStep);
    int GetStep() const;

    int refinementCount = 0;
    int incrementCount = 0;
    int kind = kNone;
    int refinementStep = 0;
    int incrementStep = 0;
};

// Shows a step dialog modally: true for OK (after Validate accepted it), false for Cancel.
class StepDialogRunner {
public:
    virtual ~StepDialogRunner() = default;
    virtual bool Run(AnimationDlg& dlg) = 0;
    virtual bool Run(ShowStepDlg& dlg) = 0;
};

}  // namespace quarn::post
