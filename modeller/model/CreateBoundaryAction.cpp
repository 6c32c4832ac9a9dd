#include "CreateBoundaryAction.h"

#include "Boundary.h"
#include "Domain.h"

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
