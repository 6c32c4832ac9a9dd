/*
 * Builds the prescribed-displacement condition dialog by stacking three CConditionDlg sections
 * vertically, with a double gap between them: the position grid, the direction in degrees and the
 * marker option. Finish then completes the dialog.
 */
#include "modeller/ui/DistributedDisplacementDlg.h"

#include <wx/sizer.h>

#include "modeller/model/DistributedDisplacement.h"
#include "platform/gui/DialogLayout.h"

CDistributedDisplacementDlg::CDistributedDisplacementDlg(wxWindow* parent,
    brisel::model::CDistributedDisplacement& condition, CDisplacementview* view,
    brisel::model::CDomain* domain)
    : CConditionDlg(parent, condition, view, domain) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(PositionGrid("Displacement"), 0, wxEXPAND);
    body->Add(DisplacementDirection("Degree"), 0, wxEXPAND | wxTOP, 2 * quarn::gui::kGap);
    body->Add(Marker("Draw marker on the opposite side."), 0, wxTOP, 2 * quarn::gui::kGap);
    Finish(body);
}
