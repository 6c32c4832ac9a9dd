/*
 * Keeps a displacement prescribed at parameter t_ of its entity and carries it through drawing,
 * figure export, the project text and the editor's record. Draw and ExportFig take the entity's
 * point and direction at t_, and both return at once without an entity.
 */
#include "modeller/model/IntensiveDisplacement.h"

#include <algorithm>

#include "modeller/model/ConditionEditor.h"
#include "modeller/model/ConditionSymbols.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"

namespace brisel::model {

CIntensiveDisplacement::CIntensiveDisplacement(CEntity* entity, double /*t*/)
    : CBoundaryCondition(entity) {}

int CIntensiveDisplacement::SetFlags(int bits) {
    // Only bit 0 is kept, and the answer is 1 whatever bits came in.
    oppositeSide_ = bits & 1;
    return 1;
}

int CIntensiveDisplacement::GetFlags() const { return oppositeSide_ == 1 ? 1 : 0; }

void CIntensiveDisplacement::Draw(Renderer& renderer, double scale) const {
    if (!GetEntity()) return;
    SetDrawColor(renderer);
    double x, y, phi;
    EntityPointAt(t_, x, y, phi);
    // The symbol grows with the zoom up to 1.5; negating the size is how the opposite side reaches
    // the symbol.
    double g = std::min(scale, 1.5);
    if (oppositeSide_) g = -g;
    double midX, midY;
    DrawDisplacementSymbol(renderer, scale * x, scale * y, phi, g, direction_, midX, midY);
}

void CIntensiveDisplacement::ExportFig(std::string& out, double scale) const {
    if (!GetEntity()) return;
    double x, y, phi;
    EntityPointAt(t_, x, y, phi);
    // Directions 0, 1, 3 and 4 count as line-drawn, and any other sends true in that slot; unlike
    // Draw, coordinates stay in model units with the scale passed beside them.
    const bool lines = direction_ == 0 || direction_ == 1 || direction_ == 3 || direction_ == 4;
    double midX, midY;
    FigDisplacementSymbol(out, x, y, phi, oppositeSide_, !lines, scale, midX, midY);
}

void CIntensiveDisplacement::WriteProject(std::string& out) const {
    // The 7 counts the values that follow: entity index, t, angle, direction, value, weight and
    // side.
    AppendFormat(out, "%s 7\n", ConditionKinds::Keyword(GetKind()));
    AppendFormat(out, "   %d %24.12f %24.12f %d\n", EntityIndex(), t_, angle_, direction_);
    AppendFormat(out, "   %24.12f %24.12f %d\n", value_, weight_, oppositeSide_ ? 1 : 0);
}

int CIntensiveDisplacement::ReadProject(TokenReader& in) {
    int opposite = 0;
    // Reads the six values after the entity index in written order; a failure returns 2 with the
    // fields read so far already replaced.
    if (!(in.ReadDouble(t_) && in.ReadDouble(angle_) && in.ReadInt(direction_) &&
          in.ReadDouble(value_) && in.ReadDouble(weight_) && in.ReadInt(opposite)))
        return 2;
    // Any side value other than 1 reads as 0.
    oppositeSide_ = (opposite == 1) ? 1 : 0;
    return 0;
}

void CIntensiveDisplacement::SetParameter(int which, double value) {
    if (which == 1) t_ = value;
}

void CIntensiveDisplacement::SetRecord(const ConditionRecord& record) {
    if (record.kind != GetKind()) return;
    t_ = record.t0;
    direction_ = record.direction;
    value_ = record.startValue;
    weight_ = record.startWeight;
    angle_ = record.angle;
    oppositeSide_ = record.oppositeSide;
}

void CIntensiveDisplacement::GetRecord(ConditionRecord& record) const {
    record = ConditionRecord();
    record.kind = GetKind();
    record.t0 = t_;
    // The condition sits at one parameter only, so t1 gets -1.0.
    record.t1 = -1.0;
    record.direction = direction_;
    record.startValue = value_;
    record.startWeight = weight_;
    record.angle = angle_;
    record.oppositeSide = oppositeSide_;
}

void CIntensiveDisplacement::ValueAt(double t, double& x, double& y) const {
    double px, py, phi;
    EntityPointAt(t, px, py, phi);
    // Only the direction phi at t is used; the point itself and weight_ take no part.
    DisplacementComponents(value_, direction_, angle_, phi, x, y);
}

int CIntensiveDisplacement::Edit(ConditionEditor& editor) {
    return editor.EditIntensiveDisplacement(*this);
}

}  // namespace brisel::model
