// The logic of the "Edit entity" dialog without a window: the list of the conditions attached
// to a drawn entity, editing and deleting them, the entity's default weights, and deleting the
// entity. The dialog changes the model while it is open: a deleted condition comes off the
// entity at once and is settled when the dialog closes (OK asks whether to delete what was
// taken off, Cancel puts it back at the end of the entity's list).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel::model {
class CBoundaryCondition;
class CEntity;
class ConditionEditor;
}  // namespace brisel::model

namespace brisel {

// What the dialog asks of the windows round it.
class EditEntityHost {
public:
    virtual ~EditEntityHost() = default;
    // Repaints the drawing view (nothing happens without one).
    virtual void RepaintDrawing() = 0;
    // A question with OK and Cancel buttons; true for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// The entity's boundary takes its nodes again after the entity's conditions or weights
// changed; the mesh built on the old nodes goes.
void RediscretizeEntityBoundary(CBriselDoc& doc, CEntity& entity);

class EditEntityLogic {
public:
    static constexpr const char* kDeleteEntityCaption = "Delete Entity";
    static constexpr const char* kDeleteConditionsQuestion =
        "Do you really want to delete the boundary conditions";
    static constexpr const char* kDeleteConditionsCaption = "Delete Boundary Conditions";

    // Opening: the entity is highlighted (its own highlight is given back at the end) and the
    // list holds one line "Boundary Condition #n" per attached condition.
    EditEntityLogic(CEntity& entity, CBriselDoc& doc, EditEntityHost& host);
    // A dialog that ends without OK or Cancel (closed from outside) settles as Cancel. Gives
    // the entity its highlight back and takes the highlight off the selected condition.
    ~EditEntityLogic();
    EditEntityLogic(const EditEntityLogic&) = delete;
    EditEntityLogic& operator=(const EditEntityLogic&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // The texts the weight edits are filled with: the entity's default weights.
    const std::string& StartWeightText() const { return startShown_; }
    const std::string& EndWeightText() const { return endShown_; }
    // The selected line, -1 for none.
    int Selection() const { return selection_; }
    // Null once the entity has been deleted.
    CEntity* GetEntity() const { return entity_; }
    CBoundaryCondition* GetSelectedCondition() const;
    // Taken off the entity and not settled yet.
    int RemovedCount() const { return static_cast<int>(removed_.size()); }

    // A line chosen in the list (-1: none): the chosen condition is highlighted instead of
    // the one before.
    void Select(int line);
    // Runs the selected condition's dialog; false when no line is selected. Only a change of
    // what the project file holds is a change of the model.
    bool EditCondition(ConditionEditor& editor);
    // Takes the selected condition off the entity; false when no line is selected. The undo
    // history goes (its records may name the condition), and the boundary's nodes are placed
    // again without the condition, which clears the mesh.
    bool DeleteCondition();

    std::string DeleteEntityQuestion() const;
    // Asks the question; on OK the entity goes with its boundary and true is returned: the
    // dialog then runs its OK.
    bool DeleteEntity();

    // OK. A weight edit whose text is still the one shown leaves that weight alone; a changed
    // one must hold a number > 0, or a negative one for none. When a weight changed the
    // entity takes it, the mesh is cleared and the boundary's nodes are placed again. Then,
    // when conditions were taken off, the question decides: Yes deletes them, No puts them
    // back. False, with nothing changed, when an edit is refused: `badField` (0 start, 1 end)
    // and `message` say which and why, and the dialog stays open.
    bool Ok(const std::string& startText, const std::string& endText, int& badField,
            std::string& message);
    // Cancel: what was taken off goes back at the end of the entity's list.
    void Cancel();

private:
    void Repaint();
    // The entity's boundary takes its nodes again after its conditions or weights changed;
    // the mesh built on the old nodes goes.
    void Rediscretize();
    // Puts what was taken off back onto the entity; deletes it when the entity is gone.
    void PutBack();
    // The dialog has closed: the model counts as changed where the project file would.
    void Settle();

    CEntity* entity_;
    CBriselDoc& doc_;
    EditEntityHost& host_;
    CBriselDoc::InPlaceEdit edit_;
    int savedHighlight_ = 0;
    std::vector<std::string> lines_;
    std::vector<CBoundaryCondition*> lineConditions_;
    int selection_ = -1;
    double startShownValue_ = -1.0;
    double endShownValue_ = -1.0;
    std::string startShown_;
    std::string endShown_;
    std::vector<std::unique_ptr<CBoundaryCondition>> removed_;
    bool settled_ = false;
};

}  // namespace brisel
