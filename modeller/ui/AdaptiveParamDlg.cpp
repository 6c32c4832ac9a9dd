/*
 * Builds two group boxes of label/edit rows, each edit tied to one member through a range rule.
 * Three radio buttons for the indicator choice have no validator and are moved to and from
 * m_nIndicator by hand. The first-column cells of both boxes are collected while the rows are
 * built and widened together at the end, so the edits of both boxes start at the same x. OK runs
 * Validate, then TransferDataFromWindow.
 */
#include "modeller/ui/AdaptiveParamDlg.h"

#include <algorithm>
#include <vector>

#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modeller/ui/core/AdaptiveParamRules.h"
#include "platform/gui/DialogLayout.h"

using namespace brisel;

namespace {

// The radio buttons stand indented under their heading.
constexpr int kIndent = 2 * quarn::gui::kGap;

// A first-column control and how far it is indented, so the indent counts toward the shared width.
struct FirstColumnCell {
    wxWindow* window;
    int indent;
};

// The edits of both group boxes line up: every first column is as wide as the widest.
void AlignFirstColumns(const std::vector<FirstColumnCell>& cells) {
    // With an indent of 10, a label 200 wide and a button 195 wide give a width of 205. The label
    // gets a minimum of 205 and the button 195, so both right edges meet at 205.
    int width = 0;
    for (const FirstColumnCell& cell : cells)
        width = std::max(width, cell.window->GetBestSize().x + cell.indent);
    for (const FirstColumnCell& cell : cells)
        cell.window->SetMinSize(wxSize(width - cell.indent, -1));
}

}  // namespace

CAdaptiveParamDlg::CAdaptiveParamDlg(wxWindow* parent)
    : wxDialog(parent, IDD_ADAPTIVE_PARAMETER, "Adaptive parameter") {
    quarn::gui::PrepareDialog(this);

    wxStaticBoxSizer* refinement = quarn::gui::GroupBox(this, "Refinement");
    wxWindow* box = refinement->GetStaticBox();
    quarn::gui::FormGrid grid(box);
    std::vector<FirstColumnCell> firstColumn;
    firstColumn.push_back({grid.Label("The number of refinement node %"), 0});
    grid.NumberEdit(IDC_REFINE_FRACTION, &m_dRefineFraction, RefineFractionRule());
    firstColumn.push_back({grid.Label("Update of Scaling factor of refinement nodes"), 0});
    // An empty cell beside the heading keeps each row a first-column cell followed by a second, as
    // beside each radio button except the uniform one.
    grid.Add(nullptr);
    const char* choices[] = {"Calculation based on SDE error indicator",
                             "Uniform value for nodes [0-1]",
                             "Calculation from surrounding element area "};
    for (std::size_t i = 0; i < kIndicatorButtons.size(); ++i) {
        // wxRB_GROUP on the first button starts a group, so the three buttons exclude one another.
        auto* button = new wxRadioButton(box, kIndicatorButtons[i], choices[i],
                                         wxDefaultPosition, wxDefaultSize,
                                         i == 0 ? wxRB_GROUP : 0);
        grid.Sizer()->Add(button, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kIndent);
        firstColumn.push_back({button, kIndent});
        if (kIndicatorButtons[i] == IDC_INDICATOR_UNIFORM)
            grid.NumberEdit(IDC_SCALING_UPDATE, &m_dScalingUpdate, ScalingFactorRule());
        else
            grid.Add(nullptr);
    }
    firstColumn.push_back({grid.Label("Unrefinement nodes scaling factor "), 0});
    grid.NumberEdit(IDC_UNREFINEMENT_SCALING, &m_dUnrefinementScaling, ScalingFactorRule());
    refinement->Add(grid.Sizer(), 1, wxEXPAND | wxALL, quarn::gui::kGap);

    wxStaticBoxSizer* stop = quarn::gui::GroupBox(this, "Stop ");
    quarn::gui::FormGrid stopGrid(stop->GetStaticBox());
    firstColumn.push_back({stopGrid.Label("The allowable global error"), 0});
    stopGrid.NumberEdit(IDC_ALLOWABLE_ERROR, &m_dAllowableError, AllowableErrorRule());
    firstColumn.push_back({stopGrid.Label("The allowable number of steps"), 0});
    stopGrid.IntegerEdit(IDC_ALLOWABLE_STEPS, &m_nAllowableSteps, AllowableStepsRule());
    stop->Add(stopGrid.Sizer(), 1, wxEXPAND | wxALL, quarn::gui::kGap);
    // Runs once both grids are filled, so the widest cell of either box sets the width.
    AlignFirstColumns(firstColumn);

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(refinement, 0, wxEXPAND);
    body->Add(stop, 0, wxEXPAND | wxTOP, 2 * quarn::gui::kGap);
    quarn::gui::FinishDialog(this, body, quarn::gui::ButtonRow(this));
}

bool CAdaptiveParamDlg::TransferDataToWindow() {
    // The radio buttons have no validator, so they are set here; -1 turns all of them off.
    for (std::size_t i = 0; i < kIndicatorButtons.size(); ++i)
        if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(kIndicatorButtons[i])))
            button->SetValue(m_nIndicator == int(i));
    return wxDialog::TransferDataToWindow();
}

// The edits are checked one by one in the exchange order, so the first refusal is the one
// that order meets first.
bool CAdaptiveParamDlg::Validate() {
    // A control that is missing or has no validator, such as a radio button, is passed over.
    for (int id : kAdaptiveExchangeOrder) {
        wxWindow* control = FindWindow(id);
        wxValidator* validator = control ? control->GetValidator() : nullptr;
        if (validator && !validator->Validate(this))
            return false;
    }
    return true;
}

bool CAdaptiveParamDlg::TransferDataFromWindow() {
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // Read only after every edit has transferred; it stays -1 when no button is on.
    m_nIndicator = -1;
    for (std::size_t i = 0; i < kIndicatorButtons.size(); ++i)
        if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(kIndicatorButtons[i]));
            button && button->GetValue())
            m_nIndicator = int(i);
    return true;
}
