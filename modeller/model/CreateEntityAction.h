// Undo record of a drawn entity: undo takes the entity out of the document's entity array,
// redo puts it back at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/UndoAction.h"

namespace brisel::model {

class CEntity;

class CCreateEntityAction : public CUndoAction {
public:
    using EntityArray = std::vector<std::unique_ptr<CEntity>>;

    CCreateEntityAction(CEntity* entity, EntityArray& entities);
    ~CCreateEntityAction() override;

    std::string GetName() const override { return "create entity"; }
    CEntity* GetEntity() const { return entity_; }

protected:
    void DoUndo() override;
    void DoRedo() override;

private:
    CEntity* entity_;
    EntityArray& entities_;
    // Holds the entity while it is out of the array.
    std::unique_ptr<CEntity> taken_;
};

}  // namespace brisel::model
