/*
 * Holds a load spread over the span [t0, t1] whose magnitude varies linearly along it. Its angle
 * is either absolute or measured from the entity's local angle. The class draws force arrows,
 * exports them to the figure, saves and loads its project lines, and exchanges values with
 * ConditionRecord. Drawing and export both use AngleAt, so arrows point the same way in both
 * outputs, while ValueAt applies the same angle rule, plus reversal, through LoadComponents.
 */
#include "modeller/model/DistributedLoading.h"

#include <algorithm>

#include "modeller/model/ConditionEditor.h"
#include "modeller/model/ConditionSymbols.h"
#include "modeller/model/Entity.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"

namespace brisel::model {

CDistributedLoading::CDistributedLoading(CEntity* entity, double /*t0*/, double /*t1*/)
    : CBoundaryCondition(entity) {}

// Bit 2 reverses the load, bit 1 fixes the angle and bit 0 selects the opposite side, and the bits
// come back unchanged. Example: bits 6 sets reversed and fixed angle, and GetFlags then gives 6.
int CDistributedLoading::SetFlags(int bits) {
    reversed_ = (bits & 4) ? 1 : 0;
    fixedAngle_ = (bits & 2) ? 1 : 0;
    oppositeSide_ = bits & 1;
    return bits;
}

int CDistributedLoading::GetFlags() const {
    return 4 * (reversed_ == 1) + 2 * (fixedAngle_ == 1) + (oppositeSide_ != 0);
}

// phi is the entity's local angle at the point; with a fixed angle it is ignored.
double CDistributedLoading::AngleAt(double phi) const {
    return fixedAngle_ == 1 ? angle_ : phi + angle_;
}

void CDistributedLoading::Draw(Renderer& renderer, double scale) const {
    if (!GetEntity()) return;
    SetDrawColor(renderer);
    // Arrows grow with the zoom up to a size factor of 2; unlike the displacement symbol, the
    // opposite side goes in as a flag instead of a negated g.
    const double g = std::min(scale, 2.0);
    SpreadSymbols(
        t0_, t1_, scale,
        [&](double x, double y, double phi) {
            RenderVertex tail;
            // The tail, the end without a head, is the point by which neighbouring arrows on
            // screen are linked.
            DrawForceArrow(renderer, scale * x, scale * y, AngleAt(phi), g, reversed_ == 1,
                           oppositeSide_ != 0, tail.x, tail.y);
            return tail;
        },
        [&](const RenderVertex& from, const RenderVertex& to) { renderer.DrawLine(from, to); },
        renderer.GetSymbolLimit());
}

void CDistributedLoading::ExportFig(std::string& out, double scale) const {
    SpreadSymbols(
        t0_, t1_, 1.0,
        [&](double x, double y, double phi) {
            RenderVertex tip;
            // Figure rows are linked through the returned tips, while screen rows are linked
            // through the tails, so the two outputs can join different ends of the arrows.
            FigForceArrow(out, x, y, AngleAt(phi), reversed_, oppositeSide_, scale, tip.x, tip.y);
            return tip;
        },
        [&](const RenderVertex& from, const RenderVertex& to) {
            FigDashedLink(out, from.x, from.y, to.x, to.y, scale);
        });
}

void CDistributedLoading::WriteProject(std::string& out) const {
    // The second line carries fixedAngle where the displacement kind carries direction, and the
    // third line starts with reversed; ReadProject reads in this order from t0 on.
    AppendFormat(out, "%s 11\n", ConditionKinds::Keyword(GetKind()));
    AppendFormat(out, "   %d %24.12f %24.12f %24.12f %d\n", EntityIndex(), t0_, t1_, angle_,
                 fixedAngle_);
    AppendFormat(out, "   %d %24.12f %24.12f %24.12f %24.12f %d\n", reversed_, startValue_,
                 endValue_, startWeight_, endWeight_, oppositeSide_ ? 1 : 0);
}

int CDistributedLoading::ReadProject(TokenReader& in) {
    int opposite = 0;
    // A failed read returns 2, and the fields read before the failure are already overwritten.
    if (!(in.ReadDouble(t0_) && in.ReadDouble(t1_) && in.ReadDouble(angle_) &&
          in.ReadInt(fixedAngle_) && in.ReadInt(reversed_) && in.ReadDouble(startValue_) &&
          in.ReadDouble(endValue_) && in.ReadDouble(startWeight_) && in.ReadDouble(endWeight_) &&
          in.ReadInt(opposite)))
        return 2;
    // Only an exact 1 sets the opposite side; any other integer clears it.
    oppositeSide_ = (opposite == 1) ? 1 : 0;
    return 0;
}

void CDistributedLoading::SetParameter(int which, double value) {
    if (which == 1) t0_ = value;
    if (which == 2) t1_ = value;
}

void CDistributedLoading::SetRecord(const ConditionRecord& record) {
    // A record of another kind is ignored; direction is not copied because loads have none.
    if (record.kind != GetKind()) return;
    t0_ = record.t0;
    t1_ = record.t1;
    startValue_ = record.startValue;
    endValue_ = record.endValue;
    startWeight_ = record.startWeight;
    endWeight_ = record.endWeight;
    angle_ = record.angle;
    reversed_ = record.reversed;
    fixedAngle_ = record.fixedAngle;
    oppositeSide_ = record.oppositeSide;
}

void CDistributedLoading::GetRecord(ConditionRecord& record) const {
    // Resetting first leaves direction at the record's default in the output.
    record = ConditionRecord();
    record.kind = GetKind();
    record.t0 = t0_;
    record.t1 = t1_;
    record.startValue = startValue_;
    record.endValue = endValue_;
    record.startWeight = startWeight_;
    record.endWeight = endWeight_;
    record.angle = angle_;
    record.reversed = reversed_;
    record.fixedAngle = fixedAngle_;
    record.oppositeSide = oppositeSide_;
}

void CDistributedLoading::ValueAt(double t, double& x, double& y) const {
    double px, py, phi;
    EntityPointAt(t, px, py, phi);
    double f = 0.0;
    // With no entity f stays 0 and the start value is used. Example: start 0, end 10 and f 0.5
    // give a magnitude of 5, and LoadComponents turns it into components using angle_ in radians.
    if (const CEntity* entity = GetEntity()) f = entity->FractionBetween(t0_, t1_, t);
    LoadComponents((1.0 - f) * startValue_ + f * endValue_, angle_, fixedAngle_, reversed_, phi, x,
                   y);
}

int CDistributedLoading::Edit(ConditionEditor& editor) {
    return editor.EditDistributedLoading(*this);
}

}  // namespace brisel::model
