// A point force at one parameter of the entity (kind 4).
#pragma once

#include "modeller/model/BoundaryCondition.h"

namespace brisel::model {

class CIntensiveLoading : public CBoundaryCondition {
public:
    CIntensiveLoading(CEntity* entity, double t);

    // Every instance reports the same kind constant, whatever its parameters or flags.
    int GetKind() const override { return ConditionKinds::kIntensiveLoading; }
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
    double AngleAt(double phi) const;

    // Has no in-class default, unlike the fields below, so its value comes from the constructor.
    double t_;
    // A fresh loading starts with value 1, weight −1, angle 0 and all three integer switches at 0
    // until a record or project data sets them.
    double value_ = 1.0;
    double weight_ = -1.0;
    double angle_ = 0.0;
    int reversed_ = 0;
    int fixedAngle_ = 0;
    int oppositeSide_ = 0;
};

}  // namespace brisel::model
