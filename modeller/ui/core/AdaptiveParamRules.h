// The "Adaptive parameter" dialog without a window: its controls, the order in which OK
// checks and takes them, and the rule of each edit. The rules accept exactly what the
// ".pa" reader accepts, so a value the dialog lets through is never refused by a solver.
#pragma once

#include <array>

#include "platform/NumberText.h"

namespace brisel {

constexpr int IDD_ADAPTIVE_PARAMETER = 286;
constexpr int IDC_REFINE_FRACTION = 1026;    // "The number of refinement node %"
constexpr int IDC_INDICATOR_SDE = 1153;      // first of the radio group: m_nIndicator 0
constexpr int IDC_INDICATOR_UNIFORM = 1154;  // 1
constexpr int IDC_INDICATOR_AREA = 1290;     // 2
constexpr int IDC_SCALING_UPDATE = 1285;     // beside 1154
constexpr int IDC_UNREFINEMENT_SCALING = 1295;
constexpr int IDC_ALLOWABLE_ERROR = 1281;
constexpr int IDC_ALLOWABLE_STEPS = 1025;

// OK checks and takes the controls in this order; the first refused one keeps the dialog
// open with its message. The radio group stands for itself by its first button.
constexpr std::array<int, 6> kAdaptiveExchangeOrder = {
    IDC_ALLOWABLE_ERROR, IDC_ALLOWABLE_STEPS, IDC_REFINE_FRACTION,
    IDC_SCALING_UPDATE,  IDC_INDICATOR_SDE,   IDC_UNREFINEMENT_SCALING};

// The radio buttons in m_nIndicator order.
constexpr std::array<int, 3> kIndicatorButtons = {IDC_INDICATOR_SDE, IDC_INDICATOR_UNIFORM,
                                                  IDC_INDICATOR_AREA};

// Greater than 0 and less than 1.
quarn::platform::NumberRule RefineFractionRule();
// From 0 to 1: the scaling update value and the unrefinement scaling factor.
quarn::platform::NumberRule ScalingFactorRule();
// Greater than 0.
quarn::platform::NumberRule AllowableErrorRule();
// At least 1.
quarn::platform::IntegerRule AllowableStepsRule();

}  // namespace brisel
