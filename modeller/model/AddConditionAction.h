// Undo record of a condition committed to an entity: undo takes the condition out of the
// entity's attached conditions, redo puts it back at the same position.
#pragma once

#include <memory>
#include <string>

#include "modeller/model/UndoAction.h"

namespace brisel::model {

class CBoundaryCondition;
class CEntity;

class CAddConditionAction : public CUndoAction {
public:
    // Remembers the condition's entity and the position of its first attachment (-1 when it
    // is not attached, and then undo and redo do nothing).
    explicit CAddConditionAction(CBoundaryCondition* condition);
    ~CAddConditionAction() override;

    std::string GetName() const override { return "add boundary condition"; }
    CEntity* GetEntity() const { return entity_; }

protected:
    void DoUndo() override;
    void DoRedo() override;

private:
    CBoundaryCondition* condition_;
    CEntity* entity_;
    int position_ = -1;
    // Holds the condition while it is detached; null when it is still attached elsewhere.
    std::unique_ptr<CBoundaryCondition> taken_;
    bool detached_ = false;
};

}  // namespace brisel::model
