// The window side of a condition's Edit: runs the condition's dialog modally over a parent
// window, with the drawing view that shows the changes and the domain whose mesh a moved
// span or weight makes stale.
#pragma once

#include "modeller/model/ConditionEditor.h"

class CDisplacementview;
class CSplitterView;
class wxWindow;

namespace brisel::model {
class CDomain;
}  // namespace brisel::model

namespace quarn::gui {
struct HarnessStep;
}  // namespace quarn::gui

class CConditionDialogEditor : public brisel::model::ConditionEditor {
public:
    // view and domain may be null.
    CConditionDialogEditor(wxWindow* parent, CDisplacementview* view,
                           brisel::model::CDomain* domain);

    int EditDistributedDisplacement(brisel::model::CDistributedDisplacement& condition) override;
    int EditDistributedLoading(brisel::model::CDistributedLoading& condition) override;
    int EditIntensiveDisplacement(brisel::model::CIntensiveDisplacement& condition) override;
    int EditIntensiveLoading(brisel::model::CIntensiveLoading& condition) override;

private:
    wxWindow* m_parent;
    CDisplacementview* m_view;
    brisel::model::CDomain* m_domain;
};

// The test harness's condition steps on the active project window:
//   condition:E,C      runs the Edit of condition C (from 0) of entity E (from 0), as the
//                      entity dialog's "Edit condition" does; the step does not wait for it
//   conditions:PATH    every condition as "condition.E.C=kind t0 t1 direction startValue
//                      endValue startWeight endWeight angle reversed fixedAngle
//                      oppositeSide", numbers in their shortest exact text, then the
//                      result of the last Edit as "condition.result=1|0"
// False for any other step, or when the window, entity or condition is missing.
bool RunConditionStep(const quarn::gui::HarnessStep& step, CSplitterView* window);
