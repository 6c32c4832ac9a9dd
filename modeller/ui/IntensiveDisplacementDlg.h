// The dialog of a prescribed displacement at one point of an entity: where it sits, its value
// and discrete weight, the direction it holds and the marker side.
#pragma once

#include "modeller/ui/ConditionDlg.h"

namespace brisel::model {
class CIntensiveDisplacement;
}  // namespace brisel::model

class CIntensiveDisplacementDlg : public CConditionDlg {
public:
    CIntensiveDisplacementDlg(wxWindow* parent, brisel::model::CIntensiveDisplacement& condition,
                              CDisplacementview* view, brisel::model::CDomain* domain);
};
