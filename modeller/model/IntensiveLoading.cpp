/*
 * Keeps a point load at parameter t_ of its entity, with switches for reversed, fixed angle and
 * opposite side held in bits 4, 2 and 1 by SetFlags and GetFlags. Draw and ExportFig turn the
 * stored angle into the arrow's angle through AngleAt; the project text and the editor's record
 * carry the same fields both ways.
 */
#include "modeller/model/IntensiveLoading.h"

#include <algorithm>

#include "modeller/model/ConditionEditor.h"
#include "modeller/model/ConditionSymbols.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"

namespace brisel::model {

// Unlike the displacement, the position is kept from the start.
CIntensiveLoading::CIntensiveLoading(CEntity* entity, double t) : CBoundaryCondition(entity), t_(t) {}

int CIntensiveLoading::SetFlags(int bits) {
    reversed_ = (bits & 4) ? 1 : 0;
    fixedAngle_ = (bits & 2) ? 1 : 0;
    oppositeSide_ = bits & 1;
    // The bits come back unmasked: 9 keeps only bit 0 yet returns 9.
    return bits;
}

int CIntensiveLoading::GetFlags() const {
    // Reversed with opposite side gives 4 + 0 + 1 = 5.
    return 4 * (reversed_ == 1) + 2 * (fixedAngle_ == 1) + (oppositeSide_ != 0);
}

double CIntensiveLoading::AngleAt(double phi) const {
    // A fixed angle is absolute; otherwise it is added to the entity's direction: angle_ 0.5 at
    // phi 1.0 gives 1.5.
    return fixedAngle_ == 1 ? angle_ : phi + angle_;
}

void CIntensiveLoading::Draw(Renderer& renderer, double scale) const {
    if (!GetEntity()) return;
    SetDrawColor(renderer);
    double x, y, phi;
    EntityPointAt(t_, x, y, phi);
    double tailX, tailY;
    DrawForceArrow(renderer, scale * x, scale * y, AngleAt(phi), std::min(scale, 2.0),
                   reversed_ == 1, oppositeSide_ != 0, tailX, tailY);
}

void CIntensiveLoading::ExportFig(std::string& out, double scale) const {
    if (!GetEntity()) return;
    double x, y, phi;
    EntityPointAt(t_, x, y, phi);
    double tipX, tipY;
    FigForceArrow(out, x, y, AngleAt(phi), reversed_, oppositeSide_, scale, tipX, tipY);
}

void CIntensiveLoading::WriteProject(std::string& out) const {
    // The 8 counts the values that follow: index, t, angle, fixed angle, reversed, value, weight
    // and side.
    AppendFormat(out, "%s 8\n", ConditionKinds::Keyword(GetKind()));
    AppendFormat(out, "   %d %24.12f %24.12f %d\n", EntityIndex(), t_, angle_, fixedAngle_);
    AppendFormat(out, "   %d %24.12f %24.12f %d\n", reversed_, value_, weight_,
                 oppositeSide_ ? 1 : 0);
}

int CIntensiveLoading::ReadProject(TokenReader& in) {
    int opposite = 0;
    // Reads the seven values after the entity index in written order, returning 2 on a failure;
    // fixedAngle_ and reversed_ are kept as read, and only 1 counts as set.
    if (!(in.ReadDouble(t_) && in.ReadDouble(angle_) && in.ReadInt(fixedAngle_) &&
          in.ReadInt(reversed_) && in.ReadDouble(value_) && in.ReadDouble(weight_) &&
          in.ReadInt(opposite)))
        return 2;
    oppositeSide_ = (opposite == 1) ? 1 : 0;
    return 0;
}

void CIntensiveLoading::SetParameter(int which, double value) {
    if (which == 1) t_ = value;
}

void CIntensiveLoading::SetRecord(const ConditionRecord& record) {
    if (record.kind != GetKind()) return;
    t_ = record.t0;
    value_ = record.startValue;
    weight_ = record.startWeight;
    angle_ = record.angle;
    reversed_ = record.reversed;
    fixedAngle_ = record.fixedAngle;
    oppositeSide_ = record.oppositeSide;
}

void CIntensiveLoading::GetRecord(ConditionRecord& record) const {
    record = ConditionRecord();
    record.kind = GetKind();
    record.t0 = t_;
    record.t1 = -1.0;
    record.startValue = value_;
    record.startWeight = weight_;
    record.angle = angle_;
    record.reversed = reversed_;
    record.fixedAngle = fixedAngle_;
    record.oppositeSide = oppositeSide_;
}

void CIntensiveLoading::ValueAt(double t, double& x, double& y) const {
    double px, py, phi;
    EntityPointAt(t, px, py, phi);
    // LoadComponents gets the raw angle and switches, not AngleAt's result.
    LoadComponents(value_, angle_, fixedAngle_, reversed_, phi, x, y);
}

int CIntensiveLoading::Edit(ConditionEditor& editor) { return editor.EditIntensiveLoading(*this); }

}  // namespace brisel::model
