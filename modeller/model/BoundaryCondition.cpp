#include "BoundaryCondition.h"

#include "Entity.h"
#include "Renderer.h"

void CBoundaryCondition::SetDrawColor(Renderer& renderer) const {
    if (highlighted_)
        renderer.SetColor(0.0, 1.0, 0.5);
    else
        renderer.SetColor(0.5, 0.0, 1.0);
}

void CBoundaryCondition::EntityPointAt(double t, double& x, double& y, double& angle) const {
    x = y = angle = 0.0;
    if (entity_) entity_->PointAt(t, x, y, &angle);
}

int CBoundaryCondition::EntityIndex() const { return entity_ ? entity_->GetIndex() : -1; }
