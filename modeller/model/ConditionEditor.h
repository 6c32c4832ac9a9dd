// Where a condition's Edit operation meets the window code: the modeller's windows supply an
// editor that runs each kind's dialog modally on the condition and returns 1 for OK, 0 for
// Cancel.
#pragma once

namespace brisel::model {

class CDistributedDisplacement;
class CDistributedLoading;
class CIntensiveDisplacement;
class CIntensiveLoading;

class ConditionEditor {
public:
    virtual ~ConditionEditor() = default;
    virtual int EditDistributedDisplacement(CDistributedDisplacement& condition) = 0;
    virtual int EditDistributedLoading(CDistributedLoading& condition) = 0;
    virtual int EditIntensiveDisplacement(CIntensiveDisplacement& condition) = 0;
    virtual int EditIntensiveLoading(CIntensiveLoading& condition) = 0;
};

}  // namespace brisel::model
