// The dialog of a distributed load along a span of an entity: where the span starts and ends,
// its values and discrete weights, whether it pushes or pulls, its angle and the marker side.
#pragma once

#include "modeller/ui/ConditionDlg.h"

namespace brisel::model {
class CDistributedLoading;
}  // namespace brisel::model

class CDistributedLoadingDlg : public CConditionDlg {
public:
    CDistributedLoadingDlg(wxWindow* parent, brisel::model::CDistributedLoading& condition,
                           CDisplacementview* view, brisel::model::CDomain* domain);
};
