/*
 * Builds the distributed-load condition dialog by stacking three CConditionDlg sections
 * vertically, with double gaps: the position grid for the loading value, the load direction in
 * degrees and the marker option. Finish completes it.
 */
#include "modeller/ui/DistributedLoadingDlg.h"

#include <wx/sizer.h>

#include "modeller/model/DistributedLoading.h"
#include "platform/gui/DialogLayout.h"

CDistributedLoadingDlg::CDistributedLoadingDlg(wxWindow* parent,
    brisel::model::CDistributedLoading& condition, CDisplacementview* view,
    brisel::model::CDomain* domain)
    : CConditionDlg(parent, condition, view, domain) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(PositionGrid("Loading Value"), 0, wxEXPAND);
    body->Add(LoadDirection("Direction", wxID_ANY, true, "degrees"), 0, wxEXPAND | wxTOP,
              2 * quarn::gui::kGap);
    body->Add(Marker("Draw marker on opposite side"), 0, wxTOP, 2 * quarn::gui::kGap);
    Finish(body);
}
