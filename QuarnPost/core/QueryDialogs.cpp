/*
 * Control tables and OK checks of the three query dialogs, and the program's one pair of find
 * numbers. Each table is a function-local static, built at the first call and shared by every
 * dialog of its kind.
 */
#include "QuarnPost/core/QueryDialogs.h"

#include <cmath>

namespace quarn::post {

const std::vector<SettingsControl>& FindNodeDlg::Controls() const {
    static const std::vector<SettingsControl> controls = {
        {kNodeIdEdit, ControlKind::IntegerEdit, "Node ID:", {}, INT_MIN, INT_MAX, 0},
    };
    return controls;
}

const std::vector<SettingsControl>& FindCellDlg::Controls() const {
    static const std::vector<SettingsControl> controls = {
        {kCellIdEdit, ControlKind::IntegerEdit, "Cell ID:", {}, INT_MIN, INT_MAX, 0},
    };
    return controls;
}

const std::vector<SettingsControl>& ZoomAtDlg::Controls() const {
    static const std::vector<SettingsControl> controls = {
        {kFactorEdit, ControlKind::RealEdit, "Magnification factor:", {}, INT_MIN, INT_MAX, 0},
    };
    return controls;
}

// Only NaN and the infinities are refused, with the factor edit named as the control the refusal
// concerns; any finite factor passes here.
std::optional<SettingsRefusal> ZoomAtDlg::Validate() const {
    if (!std::isfinite(factor)) return SettingsRefusal{"Please enter a number.", kFactorEdit};
    return std::nullopt;
}

// Made at the first call and kept until the program ends; every call answers the same pair.
FindIds& ProgramFindIds() {
    static FindIds ids;
    return ids;
}

}  // namespace quarn::post
