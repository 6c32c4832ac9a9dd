// A prescribed displacement at one parameter of the entity (kind 3).
#pragma once

#include "modeller/model/BoundaryCondition.h"

namespace brisel::model {

// Drawing, export and value queries evaluate the entity at t_ (ValueAt at its own t) and pass
// direction_, value_ and angle_ to the shared symbol and component helpers.
class CIntensiveDisplacement : public CBoundaryCondition {
public:
    // The position arrives later, through SetParameter or SetRecord.
    CIntensiveDisplacement(CEntity* entity, double t);

    int GetKind() const override { return ConditionKinds::kIntensiveDisplacement; }
    int SetFlags(int bits) override;
    int GetFlags() const override;
    void Draw(Renderer& renderer, double scale) const override;
    void ExportFig(std::string& out, double scale) const override;
    void WriteProject(std::string& out) const override;
    int ReadProject(TokenReader& in) override;
    void SetParameter(int which, double value) override;
    void SetRecord(const ConditionRecord& record) override;
    void GetRecord(ConditionRecord& record) const override;
    void ValueAt(double t, double& x, double& y) const override;
    int Edit(ConditionEditor& editor) override;

private:
    double t_ = 0.0;
    // The default 2 lies outside the directions 0, 1, 3 and 4 that ExportFig treats as line-drawn.
    int direction_ = 2;
    double value_ = 0.0;
    double weight_ = -1.0;
    double angle_ = 0.0;
    // 0 or 1 after SetFlags or ReadProject; SetRecord copies the record's value unchanged.
    int oppositeSide_ = 0;
};

}  // namespace brisel::model
