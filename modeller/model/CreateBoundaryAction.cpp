/*
 * Undo and redo move ownership of the boundary between the domain and taken_, so the stored
 * boundary pointer stays valid however often the action is undone and redone.
 */
#include "modeller/model/CreateBoundaryAction.h"

#include "modeller/model/Boundary.h"
#include "modeller/model/Domain.h"

namespace brisel::model {

CCreateBoundaryAction::CCreateBoundaryAction(CDomain& domain)
    : domain_(domain), boundary_(domain.GetBoundary(domain.GetBoundaryCount() - 1)) {}

CCreateBoundaryAction::~CCreateBoundaryAction() = default;

void CCreateBoundaryAction::DoUndo() {
    taken_ = domain_.RemoveBoundary(boundary_);
    if (taken_) taken_->DetachEntities();
}

void CCreateBoundaryAction::DoRedo() {
    if (!taken_) return;
    domain_.AddBoundary(std::move(taken_))->AttachEntities();
}

}  // namespace brisel::model
