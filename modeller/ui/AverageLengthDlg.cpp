/*
 * Shows one number row, the first of AverageLengthFields; its label, control id and range rule
 * bind the edit to m_dAverageLength.
 */
#include "modeller/ui/AverageLengthDlg.h"

#include "modeller/ui/core/SmallDialogs.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

CAverageLengthDlg::CAverageLengthDlg(wxWindow* parent) : wxDialog(parent, IDD, "Dialog") {
    PrepareDialog(this);
    FormGrid grid(this);
    const brisel::NumberFieldSpec& field = brisel::AverageLengthFields().front();
    grid.NumberRow(field.label, field.control, &m_dAverageLength, field.rule);
    FinishDialog(this, grid.Sizer(), ButtonRow(this));
}
