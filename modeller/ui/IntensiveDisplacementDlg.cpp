/*
 * Builds the prescribed-displacement dialog's body from the condition dialog's shared parts: the
 * position grid, the direction held and the marker option. They are stacked vertically with double
 * gaps and the sizer is handed to Finish.
 */
#include "modeller/ui/IntensiveDisplacementDlg.h"

#include <wx/sizer.h>

#include "modeller/model/IntensiveDisplacement.h"
#include "platform/gui/DialogLayout.h"

CIntensiveDisplacementDlg::CIntensiveDisplacementDlg(wxWindow* parent,
    brisel::model::CIntensiveDisplacement& condition, CDisplacementview* view,
    brisel::model::CDomain* domain)
    : CConditionDlg(parent, condition, view, domain) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(PositionGrid("Displacement"), 0, wxEXPAND);
    body->Add(DisplacementDirection("Degree"), 0, wxEXPAND | wxTOP, 2 * quarn::gui::kGap);
    body->Add(Marker("Draw marker on opposite side."), 0, wxTOP, 2 * quarn::gui::kGap);
    Finish(body);
}
