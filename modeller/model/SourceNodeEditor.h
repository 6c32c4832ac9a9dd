// Where a seed node's Edit operation meets the window code: the modeller's windows run the
// seed-node dialog on the four values and return true for OK.
#pragma once

namespace brisel::model {

class SourceNodeEditor {
public:
    virtual ~SourceNodeEditor() = default;
    virtual bool EditSourceNode(double& x, double& y, double& weight, double& effectRadius) = 0;
};

}  // namespace brisel::model
