/*
 * Undo record for attaching a condition. The constructor notes the entity and the condition's
 * first position in its list. Undo removes the condition from that position, and redo inserts it
 * back at the same position. taken_ owns the condition only between an undo that left it attached
 * nowhere and the next redo.
 */
#include "modeller/model/AddConditionAction.h"

#include <algorithm>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/Entity.h"

namespace brisel::model {

CAddConditionAction::CAddConditionAction(CBoundaryCondition* condition)
    : condition_(condition), entity_(condition ? condition->GetEntity() : nullptr) {
    if (!entity_) return;
    const auto& attached = entity_->GetConditions();
    const auto first = std::find(attached.begin(), attached.end(), condition_);
    if (first != attached.end()) position_ = static_cast<int>(first - attached.begin());
}

CAddConditionAction::~CAddConditionAction() = default;

void CAddConditionAction::DoUndo() {
    // A failed removal leaves detached_ false, so a later redo does nothing.
    if (position_ < 0 || !entity_->RemoveConditionAt(position_, condition_)) return;
    detached_ = true;
    // The entity owns what it still holds; a second attachment keeps the condition there.
    const auto& attached = entity_->GetConditions();
    if (std::find(attached.begin(), attached.end(), condition_) == attached.end()) taken_.reset(condition_);
}

void CAddConditionAction::DoRedo() {
    if (!detached_) return;
    entity_->InsertConditionAt(position_, condition_);
    (void)taken_.release();  // the entity owns it again
    detached_ = false;
}

}  // namespace brisel::model
