// The dialog of a point force on an entity: where it sits, its value and discrete weight,
// whether it pushes or pulls, its angle and the marker side.
#pragma once

#include "modeller/ui/ConditionDlg.h"

namespace brisel::model {
class CIntensiveLoading;
}  // namespace brisel::model

class CIntensiveForceDlg : public CConditionDlg {
public:
    CIntensiveForceDlg(wxWindow* parent, brisel::model::CIntensiveLoading& condition,
                       CDisplacementview* view, brisel::model::CDomain* domain);
};
