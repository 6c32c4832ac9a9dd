/*
 * Builds the point-force dialog's body from the condition dialog's shared parts: the position
 * grid, the load direction box and the marker option. They are stacked vertically with double gaps
 * and the sizer is passed to Finish.
 */
#include "modeller/ui/IntensiveForceDlg.h"

#include <wx/sizer.h>

#include "modeller/model/IntensiveLoading.h"
#include "platform/gui/DialogLayout.h"

CIntensiveForceDlg::CIntensiveForceDlg(wxWindow* parent,
    brisel::model::CIntensiveLoading& condition, CDisplacementview* view,
    brisel::model::CDomain* domain)
    : CConditionDlg(parent, condition, view, domain) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(PositionGrid("Loading Value"), 0, wxEXPAND);
    body->Add(LoadDirection(" Direction ", 1262, false, "degrees."), 0, wxEXPAND | wxTOP,
              2 * quarn::gui::kGap);
    body->Add(Marker("Draw marker on opposite side"), 0, wxTOP, 2 * quarn::gui::kGap);
    Finish(body);
}
