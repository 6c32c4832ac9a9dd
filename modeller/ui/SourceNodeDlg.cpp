/*
 * Builds the Source Node form from brisel::SourceNodeFields, tying row i to the i-th of x, y,
 * weight and effect radius. EditSourceNode copies the values in, shows the dialog, and copies them
 * back only on OK.
 */
#include "modeller/ui/SourceNodeDlg.h"

#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

CSourceNodeDlg::CSourceNodeDlg(wxWindow* parent) : wxDialog(parent, IDD, "Source Node") {
    PrepareDialog(this);
    FormGrid grid(this);
    // The fields are matched to these targets by position, so the fields list must give x, y,
    // weight and radius in this order, with at most four entries.
    double* values[] = {&m_dX, &m_dY, &m_dWeight, &m_dEffectRadius};
    const auto& fields = brisel::SourceNodeFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        grid.NumberRow(fields[i].label, fields[i].control, values[i], fields[i].rule);
    FinishDialog(this, grid.Sizer(), ButtonRow(this));
}

bool CSourceNodeDialogEditor::EditSourceNode(double& x, double& y, double& weight,
                                             double& effectRadius) {
    CSourceNodeDlg dialog(m_parent);
    dialog.m_dX = x;
    dialog.m_dY = y;
    dialog.m_dWeight = weight;
    dialog.m_dEffectRadius = effectRadius;
    // On Cancel the caller's values are left untouched and false is returned.
    if (dialog.ShowModal() != kIdOk)
        return false;
    x = dialog.m_dX;
    y = dialog.m_dY;
    weight = dialog.m_dWeight;
    effectRadius = dialog.m_dEffectRadius;
    return true;
}
