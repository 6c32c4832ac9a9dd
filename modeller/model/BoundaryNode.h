// A node on a boundary loop, placed at a relative parameter of its segment's entity.
#pragma once

#include <vector>

#include "modeller/model/Node.h"

namespace brisel::model {

class CBoundaryCondition;

class CBoundaryNode : public CNode {
public:
    CBoundaryNode(double x, double y, double t);

    // The own weight when it is set (not negative), otherwise the computed node weight.
    double GetWeight() const override;

    void SetOwnWeight(double w) { ownWeight_ = w; }
    double GetOwnWeight() const { return ownWeight_; }

    // 0 at the entity's start, 1 at its end, whatever the direction of the loop.
    void SetParameter(double t) { parameter_ = t; }
    double GetParameter() const { return parameter_; }

    // Conditions of the segment's entity whose span covers the node (not owned).
    void AddCondition(CBoundaryCondition* condition);
    const std::vector<CBoundaryCondition*>& GetConditions() const { return conditions_; }
    void ClearConditions() { conditions_.clear(); }

    // Set once a linked condition gave the node a positive weight.
    void SetInfluenced(bool influenced) { influenced_ = influenced; }
    bool IsInfluenced() const { return influenced_; }

    void Draw(Renderer& renderer, double scale, int flags) const override;
    void ExportFig(std::string& out, double scale) const override;

private:
    double parameter_;
    std::vector<CBoundaryCondition*> conditions_;
    double ownWeight_ = -1.0;
    bool influenced_ = false;
};

}  // namespace brisel::model
