#include "modeller/model/CreateEntityAction.h"

#include "modeller/model/Entity.h"

namespace brisel::model {

CCreateEntityAction::CCreateEntityAction(CEntity* entity, EntityArray& entities)
    : entity_(entity), entities_(entities) {}

CCreateEntityAction::~CCreateEntityAction() = default;

void CCreateEntityAction::DoUndo() {
    // The actions above this one were taken back first, so the entity is the last one; an
    // entity that still belongs to a boundary stays, so no boundary loses its entity.
    if (entities_.empty() || entities_.back().get() != entity_ || entity_->GetSegment()) return;
    taken_ = std::move(entities_.back());
    entities_.pop_back();
}

void CCreateEntityAction::DoRedo() {
    if (!taken_) return;
    entities_.push_back(std::move(taken_));
}

}  // namespace brisel::model
