/*
 * Holds a displacement prescribed over the parameter span [t0, t1] whose value varies linearly
 * along it, and draws, exports, saves and loads it. Drawing and figure export both give
 * SpreadSymbols one callback that places a support symbol and returns its base midpoint, and a
 * second that draws a link between two such points. SetRecord and GetRecord carry every field
 * through a ConditionRecord, and ValueAt interpolates the magnitude before turning it into
 * components.
 */
#include "modeller/model/DistributedDisplacement.h"

#include <algorithm>

#include "modeller/model/ConditionEditor.h"
#include "modeller/model/ConditionSymbols.h"
#include "modeller/model/Entity.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"

namespace brisel::model {

CDistributedDisplacement::CDistributedDisplacement(CEntity* entity, double /*t0*/, double /*t1*/)
    : CBoundaryCondition(entity) {}

// Only bit 0 (the opposite side) is kept and the other bits are dropped; unlike the loading kind,
// the return is always 1 and not the bits.
int CDistributedDisplacement::SetFlags(int bits) {
    oppositeSide_ = bits & 1;
    return 1;
}

int CDistributedDisplacement::GetFlags() const { return oppositeSide_ == 1 ? 1 : 0; }

void CDistributedDisplacement::Draw(Renderer& renderer, double scale) const {
    if (!GetEntity()) return;
    SetDrawColor(renderer);
    // The symbol size follows the zoom but stops growing at 1.5; negating it mirrors the symbols
    // onto the other side of the entity.
    double g = std::min(scale, 1.5);
    if (oppositeSide_) g = -g;
    SpreadSymbols(
        t0_, t1_, scale,
        [&](double x, double y, double phi) {
            RenderVertex middle;
            // Entity coordinates are scaled to the screen here, and the returned base midpoint is
            // the point the links join.
            DrawDisplacementSymbol(renderer, scale * x, scale * y, phi, g, direction_, middle.x,
                                   middle.y);
            return middle;
        },
        [&](const RenderVertex& from, const RenderVertex& to) { renderer.DrawLine(from, to); },
        renderer.GetSymbolLimit());
}

void CDistributedDisplacement::ExportFig(std::string& out, double scale) const {
    SpreadSymbols(
        t0_, t1_, 1.0,
        [&](double x, double y, double phi) {
            RenderVertex middle;
            FigDisplacementSymbol(out, x, y, phi, oppositeSide_, direction_ == 2, scale, middle.x,
                                  middle.y);
            return middle;
        },
        [&](const RenderVertex& from, const RenderVertex& to) {
            FigDashedLink(out, from.x, from.y, to.x, to.y, scale);
        });
}

void CDistributedDisplacement::WriteProject(std::string& out) const {
    // ReadProject starts at t0, so the keyword, the 10 and the entity index are not read back by
    // it.
    AppendFormat(out, "%s 10\n", ConditionKinds::Keyword(GetKind()));
    AppendFormat(out, "   %d %24.12f %24.12f %24.12f %d\n", EntityIndex(), t0_, t1_, angle_,
                 direction_);
    AppendFormat(out, "   %24.12f %24.12f %24.12f %24.12f %d\n", startValue_, endValue_,
                 startWeight_, endWeight_, oppositeSide_ ? 1 : 0);
}

int CDistributedDisplacement::ReadProject(TokenReader& in) {
    int opposite = 0;
    // If any number is missing or malformed, 2 is returned, and the fields read before the failure
    // have already been overwritten.
    if (!(in.ReadDouble(t0_) && in.ReadDouble(t1_) && in.ReadDouble(angle_) &&
          in.ReadInt(direction_) && in.ReadDouble(startValue_) && in.ReadDouble(endValue_) &&
          in.ReadDouble(startWeight_) && in.ReadDouble(endWeight_) && in.ReadInt(opposite)))
        return 2;
    // Only an exact 1 sets the opposite side; any other integer clears it.
    oppositeSide_ = (opposite == 1) ? 1 : 0;
    return 0;
}

// Parameter 1 is the span start and parameter 2 its end; any other number changes nothing.
void CDistributedDisplacement::SetParameter(int which, double value) {
    if (which == 1) t0_ = value;
    if (which == 2) t1_ = value;
}

void CDistributedDisplacement::SetRecord(const ConditionRecord& record) {
    // A record of another kind is ignored, so fields meant for another kind never land here.
    if (record.kind != GetKind()) return;
    t0_ = record.t0;
    t1_ = record.t1;
    direction_ = record.direction;
    startValue_ = record.startValue;
    endValue_ = record.endValue;
    startWeight_ = record.startWeight;
    endWeight_ = record.endWeight;
    angle_ = record.angle;
    oppositeSide_ = record.oppositeSide;
}

void CDistributedDisplacement::GetRecord(ConditionRecord& record) const {
    // Resetting the record first leaves the load-only fields (reversed, fixedAngle) at their
    // defaults.
    record = ConditionRecord();
    record.kind = GetKind();
    record.t0 = t0_;
    record.t1 = t1_;
    record.direction = direction_;
    record.startValue = startValue_;
    record.endValue = endValue_;
    record.startWeight = startWeight_;
    record.endWeight = endWeight_;
    record.angle = angle_;
    record.oppositeSide = oppositeSide_;
}

void CDistributedDisplacement::ValueAt(double t, double& x, double& y) const {
    double px, py, phi;
    EntityPointAt(t, px, py, phi);
    // f is where t lies within the span; with no entity it stays 0 and the start value is used.
    // Example: start 2, end 6 and f 0.25 give a magnitude of 0.75 x 2 + 0.25 x 6 = 3.
    double f = 0.0;
    if (const CEntity* entity = GetEntity()) f = entity->FractionBetween(t0_, t1_, t);
    // angle_ is passed in degrees, and DisplacementComponents converts it.
    DisplacementComponents((1.0 - f) * startValue_ + f * endValue_, direction_, angle_, phi, x, y);
}

int CDistributedDisplacement::Edit(ConditionEditor& editor) {
    return editor.EditDistributedDisplacement(*this);
}

}  // namespace brisel::model
