// A seed node placed by the user: the mesher inserts it into the background mesh and lowers
// the weight of the interior nodes around it, growing exponentially with the distance
// measured in effect radii.
#pragma once

#include <string>

#include "modeller/model/Node.h"

namespace brisel::model {

class SourceNodeEditor;

class CSourceNode : public CNode {
public:
    CSourceNode(double x, double y, double weight, double effectRadius);

    double GetEffectRadius() const { return effectRadius_; }
    // Runs the editor on the position, weight and effect radius; on OK takes them over.
    bool Edit(SourceNodeEditor& editor);

    void ExportFig(std::string& out, double scale) const override;
    // The node's "SourceNode" section of the project file.
    void WriteProject(std::string& out) const;

private:
    double effectRadius_;
};

}  // namespace brisel::model
