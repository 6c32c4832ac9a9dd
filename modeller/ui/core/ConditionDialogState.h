// The four boundary-condition dialogs without their windows: which controls each has, what
// they show when the dialog opens, how every control reacts, what OK refuses, and what OK
// and Cancel leave on the condition. The window classes forward their control events here
// and copy the control states back.
//
// A dialog edits a copy of the condition's record. While it is open, position, flag and
// (for the loads) value and angle changes are handed to the condition at once and the
// drawing view repainted; Cancel hands back the record it started from, bit for bit.
// Filling the controls never writes the record: an edit changes the record only when the
// user changes its text, and a text put back to what the dialog showed stands for the
// value it showed, so an unchanged OK keeps every bit.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modeller/model/ConditionRecord.h"

namespace brisel::model {
class CBoundaryCondition;
class CDomain;
class CEntity;
}  // namespace brisel::model

namespace brisel {

enum class ConditionDialogKind {
    DistributedDisplacement,  // template 187, "Distribution Displacement"
    DistributedLoading,       // 181, "Distributed Loading"
    IntensiveDisplacement,    // 185, "Intensive Displacement"
    IntensiveForce,           // 175, "Intensive Force"
};

// The controls of one dialog by id; 0 where the dialog has no such control. Index 0 is the
// start point (or the one point), index 1 the end point.
struct ConditionDialogIds {
    int templateId;
    const char* caption;
    int relative[2];
    int x[2];
    int y[2];
    int xLabel;  // the static above the X column
    int yLabel;
    int value[2];
    int weight[2];
    int angle;
    int directionList;   // "Displacement along"
    int fixedAngleList;  // "Angle relative to"
    int radioOnto;       // reversed flag 0 (the arrow onto the line)
    int radioAway;       // reversed flag 1
    int marker;          // "Draw marker on (the) opposite side"
    int help;  // its help context is the help book's
    // The X column's heading on an arc or a circle.
    const char* curvedXLabel;
};

const ConditionDialogIds& ConditionDialogIdsOf(ConditionDialogKind kind);
// The dialog of a condition kind (ConditionKinds); nullopt for a number of no kind.
std::optional<ConditionDialogKind> ConditionDialogKindOf(int conditionKind);

// "X-Axis", "Y-Axis", "X,Y-Axes", "Surface normal", "Surface tangent": the direction codes.
const std::vector<std::string>& DisplacementDirectionEntries();
// "Surface normal vector", "X-Axis": the fixed-angle flag 0 and 1.
const std::vector<std::string>& AngleReferenceEntries();
// The direction code that lets the angle edit be typed into ("X,Y-Axes").
constexpr int kDirectionBothAxes = 2;

class ConditionDialogState {
public:
    using Repaint = std::function<void()>;

    // Reads the condition's record as the saved and the edited record; the controls stay
    // empty and nothing reacts until Open. repaint may be empty (no drawing view).
    ConditionDialogState(model::CBoundaryCondition& condition, Repaint repaint);

    ConditionDialogKind GetKind() const { return kind_; }
    const ConditionDialogIds& Ids() const { return *ids_; }
    // The condition's entity is an arc or a circle: the X column holds the relative angle in
    // degrees and the Y column is hidden.
    bool IsCurved() const { return curved_; }

    // Fills every control from the record.
    void Open();
    // 0 while the dialog fills its own controls, 1 once it is open.
    int GetLive() const { return live_; }

    // ---- control states, for the window to show ----
    // The text of an edit; "" for an id the dialog has not filled.
    std::string Text(int id) const;
    bool IsEnabled(int id) const;
    bool IsShown(int id) const;
    // The text of a static whose text depends on the entity (the X column's heading).
    std::string LabelText(int id) const;
    // The selected index of a list; -1 for none.
    int Selection(int id) const;
    // A check box or a radio button.
    bool IsChecked(int id) const;

    // ---- reactions to the user ----
    // The edit's text changed. Returns the ids of the other edits whose text the dialog
    // rewrote in turn (the window copies them from Text without reacting to them).
    std::vector<int> OnText(int id, const std::string& text);
    // A list's selection changed.
    void OnSelect(int id, int index);
    // A check box was set or cleared, or a radio button clicked (checked true).
    void OnCheck(int id, bool checked);

    // The first edit, in the order of the dialog, that OK refuses, with the message to show.
    struct Refusal {
        int id = 0;
        std::string message;
    };
    std::optional<Refusal> CheckForOk() const;
    // OK: nothing when CheckForOk refuses (false). Otherwise the condition gets the edited
    // record and the drawing view is repainted; when the span or a weight changed, the
    // boundary of the condition's entity is discretised again and the domain's mesh, built
    // on the old nodes, cleared (domain may be null). True.
    bool Ok(model::CDomain* domain);
    // Cancel: the condition gets the saved record back and the drawing view is repainted.
    void Cancel();

    const model::ConditionRecord& GetSavedRecord() const { return saved_; }
    const model::ConditionRecord& GetEditedRecord() const { return edited_; }

private:
    struct Control {
        std::string text;
        // What the dialog last put into the edit, and the record value that text stands for.
        std::string shownText;
        double shownValue = 0.0;
        bool filled = false;
        bool enabled = true;
        bool shown = true;
        int selection = -1;
        bool checked = false;
    };

    Control& At(int id) { return controls_[id]; }
    const Control* Find(int id) const;
    // Puts a text into an edit as the dialog's own, standing for value.
    void Show(int id, const std::string& text, double value);
    // The value an edit's text stands for: the shown value while the text is the shown
    // text, else the parsed number.
    std::optional<double> ValueOf(int id, const std::string& text) const;
    // Rewrites the X (and Y) edit of a row from the parameter t; returns the ids rewritten.
    std::vector<int> ShowPosition(int row, double t);
    // The parameter of a typed X or Y (mode 3 or 4, or the relative angle on a curve).
    std::optional<double> ParameterOf(bool fromY, double typed) const;
    void SetParameter(int row, double t);
    void SetAngleEnabled();
    void ApplyRecord(const model::ConditionRecord& record);
    // The rule an edit's number must keep at OK; "" when it does.
    std::string RangeMessage(int id, double value) const;
    bool SpanOrWeightsChanged() const;

    model::CBoundaryCondition* condition_;
    const model::CEntity* entity_;
    Repaint repaint_;
    ConditionDialogKind kind_;
    const ConditionDialogIds* ids_;
    bool curved_ = false;
    model::ConditionRecord saved_;
    model::ConditionRecord edited_;
    int live_ = 0;
    std::map<int, Control> controls_;
};

}  // namespace brisel
