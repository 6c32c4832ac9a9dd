// The dialog of a prescribed displacement along a span of an entity: where the span starts
// and ends, its values and discrete weights, the direction it holds and the marker side.
#pragma once

#include "modeller/ui/ConditionDlg.h"

namespace brisel::model {
class CDistributedDisplacement;
}  // namespace brisel::model

class CDistributedDisplacementDlg : public CConditionDlg {
public:
    CDistributedDisplacementDlg(wxWindow* parent, brisel::model::CDistributedDisplacement& condition,
                                CDisplacementview* view, brisel::model::CDomain* domain);
};
