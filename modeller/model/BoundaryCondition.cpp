/*
 * Shared drawing helpers for conditions. They set the colour by highlight, look up the entity
 * while tolerating a missing one, and space symbols along an entity's span.
 */
#include "modeller/model/BoundaryCondition.h"

#include <algorithm>

#include "modeller/model/Entity.h"
#include "modeller/model/Renderer.h"

namespace brisel::model {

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

void CBoundaryCondition::SpreadSymbols(
    double t0, double t1, double countScale,
    const std::function<RenderVertex(double, double, double)>& symbol,
    const std::function<void(const RenderVertex&, const RenderVertex&)>& join, int limit) const {
    if (!entity_) return;
    // A limit below 3 counts as 3. Example: an ArrowCount of 10 with a limit of 5 gives 5 symbols
    // at fractions 0, 0.25, 0.5, 0.75 and 1 of the span. A count of 0 or less draws nothing.
    const int count = std::min(entity_->ArrowCount(t0, t1, countScale), std::max(limit, 3));
    RenderVertex previous;
    for (int i = 0; i < count; ++i) {
        const double t = entity_->InterpolateParameter(t0, t1, static_cast<double>(i) / (count - 1));
        double x, y, angle;
        EntityPointAt(t, x, y, angle);
        const RenderVertex here = symbol(x, y, angle);
        if (i > 0) join(previous, here);
        previous = here;
    }
}

}  // namespace brisel::model
