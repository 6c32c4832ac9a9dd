// A prescribed displacement over a span of the entity, varying linearly from its start value
// to its end value (kind 1).
#pragma once

#include "modeller/model/BoundaryCondition.h"

namespace brisel::model {

class CDistributedDisplacement : public CBoundaryCondition {
public:
    // The span arrives later, through SetParameter or SetRecord.
    CDistributedDisplacement(CEntity* entity, double t0, double t1);

    int GetKind() const override { return ConditionKinds::kDistributedDisplacement; }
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
    double t0_ = 0.0;
    double t1_ = 0.0;
    int direction_ = 2;
    double startValue_ = 0.0;
    double endValue_ = 0.0;
    double startWeight_ = -1.0;
    double endWeight_ = -1.0;
    double angle_ = 0.0;
    int oppositeSide_ = 0;
};

}  // namespace brisel::model
