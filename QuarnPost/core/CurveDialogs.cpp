/*
 * Gives the control layouts, validation and value exchange of the section curve window's three
 * settings dialogs: axis properties, curve line and marker, and gridlines. Each Controls list is
 * built once into a static and read in tab order. Validate walks the edited values in that order
 * and returns the first refusal, naming the control to go back to. Set calls load a dialog's
 * fields from the curve's settings and Get calls read them back. Pen styles become list items and
 * back again through fixed tables whose order matches the list strings.
 */
#include "QuarnPost/core/CurveDialogs.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/NumberText.h"

namespace quarn::post {

namespace {

using K = ControlKind;

// Any nonzero masked bit becomes 1, so a check box holds only 0 or 1 whichever bit was tested.
int CheckState(int flag) { return flag != 0 ? 1 : 0; }

// The index into each table is the list item: item 2 of the line list, "Dot Line", is
// kCurvePenDot. The grid list has no "None" entry, so its items start at the solid pen.
constexpr std::array<int, 4> kLineStyles = {kCurvePenNull, kCurvePenSolid, kCurvePenDot, kCurvePenDash};
constexpr std::array<int, 3> kGridStyles = {kCurvePenSolid, kCurvePenDot, kCurvePenDash};

// An item outside the table, such as -1 for no selection, yields the caller's fallback instead of
// reading past the array.
template <std::size_t N>
int StyleOf(const std::array<int, N>& styles, int item, int fallback) {
    return item >= 0 && item < static_cast<int>(N) ? styles[static_cast<std::size_t>(item)] : fallback;
}

// A style missing from the table, such as the null pen for a grid, gives no item, and the callers
// then leave the selected item as it was.
template <std::size_t N>
std::optional<int> ItemOf(const std::array<int, N>& styles, int style) {
    for (std::size_t i = 0; i < N; ++i)
        if (styles[i] == style) return static_cast<int>(i);
    return std::nullopt;
}

// NaN and the infinities are refused; any finite value passes here.
std::optional<SettingsRefusal> CheckReal(int control, double value) {
    if (std::isfinite(value)) return std::nullopt;
    return SettingsRefusal{platform::EnterNumberText(), control};
}

// One axis group in tab order: each check box beside the value it makes automatic.
std::vector<SettingsControl> AxisGroup(const char* caption, const int (&checks)[kAxisFlagBits], int minimumEdit,
                                       int maximumEdit, int majorEdit, int minorEdit, int titleEdit) {
    // checks[k] is bit k of the axis flags. Bits 0-2 make the minimum, maximum and major divisions
    // automatic, 3-4 are the major ticks and gridlines, 5 makes the minor divisions automatic, 6-7
    // are the minor ticks and gridlines, and 8 is the title.
    return {
        {kStaticControl, K::Group, caption, {}, INT_MIN, INT_MAX, 20},
        {kStaticControl, K::Text, "Auto", {}},
        {checks[0], K::Check, "Mi&nimum:", {}},
        {minimumEdit, K::RealEdit, "", {}},
        {checks[1], K::Check, "Ma&ximum:", {}},
        {maximumEdit, K::RealEdit, "", {}},
        {checks[2], K::Check, "M&ajor divs:", {}},
        {majorEdit, K::IntegerEdit, "", {}, 1, 50},
        {checks[3], K::Check, "Tick mark", {}},
        {checks[4], K::Check, "Gridlines", {}},
        {checks[5], K::Check, "M&inor divs:", {}},
        {minorEdit, K::IntegerEdit, "", {}, 1, 10},
        {checks[6], K::Check, "Tick mark", {}},
        {checks[7], K::Check, "Gridlines", {}},
        {checks[8], K::Check, "Title:", {}},
        {titleEdit, K::TextEdit, "", {}},
    };
}

}  // namespace

// ---- Axis Properties ----

const std::vector<SettingsControl>& CurveAxisDlg::Controls() const {
    // Built on the first call and shared by every dialog afterwards; the Y group follows the X
    // group, so tab order runs through all of X first.
    static const std::vector<SettingsControl> controls = [] {
        std::vector<SettingsControl> all =
            AxisGroup("Value (X) Axis", kXChecks, kXMinimumEdit, kXMaximumEdit, kXMajorEdit, kXMinorEdit, kXTitleEdit);
        const std::vector<SettingsControl> yGroup =
            AxisGroup("Value (Y) Axis", kYChecks, kYMinimumEdit, kYMaximumEdit, kYMajorEdit, kYMinorEdit, kYTitleEdit);
        all.insert(all.end(), yGroup.begin(), yGroup.end());
        return all;
    }();
    return controls;
}

// Checks in tab order and stops at the first bad value, so the user is sent back to the earliest
// offending edit; the title edits are not checked.
std::optional<SettingsRefusal> CurveAxisDlg::Validate() const {
    if (auto r = CheckReal(kXMinimumEdit, x.minimum)) return r;
    if (auto r = CheckReal(kXMaximumEdit, x.maximum)) return r;
    if (auto r = CheckInteger(kXMajorEdit, x.majorDivisions)) return r;
    if (auto r = CheckInteger(kXMinorEdit, x.minorDivisions)) return r;
    if (auto r = CheckReal(kYMinimumEdit, y.minimum)) return r;
    if (auto r = CheckReal(kYMaximumEdit, y.maximum)) return r;
    if (auto r = CheckInteger(kYMajorEdit, y.majorDivisions)) return r;
    return CheckInteger(kYMinorEdit, y.minorDivisions);
}

// Maps a check box identifier to the int it toggles, or to null for any other control; X is tried
// before Y at each bit.
int* CurveAxisDlg::Check(int control) {
    for (int bit = 0; bit < kAxisFlagBits; ++bit) {
        if (kXChecks[bit] == control) return &x.checks[bit];
        if (kYChecks[bit] == control) return &y.checks[bit];
    }
    return nullptr;
}

void CurveAxisDlg::SetFlags(CurveAxisGroup& g, int flags) {
    // Bit k of flags sets checks[k]: flags 9 (binary 1001) turns on checks 0 and 3 and clears the
    // rest.
    for (int bit = 0; bit < kAxisFlagBits; ++bit) g.checks[bit] = CheckState(flags & (1 << bit));
}

int CurveAxisDlg::GetFlags(CurveAxisGroup& g) {
    // A minor tick or gridline stays only while its major one is on. With checks[3] = 0 and
    // checks[6] = 1, bit 6 is cleared, and the group itself is changed, not just the returned
    // flags.
    if (!g.checks[3]) g.checks[6] = 0;
    if (!g.checks[4]) g.checks[7] = 0;
    int flags = 0;
    for (int bit = 0; bit < kAxisFlagBits; ++bit)
        if (g.checks[bit]) flags |= 1 << bit;
    return flags;
}

void CurveAxisDlg::SetAxis(CurveAxisGroup& g, double minimum, double maximum, int majorDivisions, int minorDivisions,
                           const std::string& title) {
    g.minimum = minimum;
    g.maximum = maximum;
    g.majorDivisions = majorDivisions;
    g.minorDivisions = minorDivisions;
    g.title = title;
}

void CurveAxisDlg::GetAxis(const CurveAxisGroup& g, double& minimum, double& maximum, int& majorDivisions,
                           int& minorDivisions, std::string& title) {
    minimum = g.minimum;
    maximum = g.maximum;
    majorDivisions = g.majorDivisions;
    minorDivisions = g.minorDivisions;
    title = g.title;
}

// ---- Curve ----

const std::vector<SettingsControl>& CurveSettingDlg::Controls() const {
    static const std::vector<SettingsControl> controls = {
        {kMarkerCountEdit, K::IntegerEdit, "Number of sampling points:", {}},
        {kTotalText, K::Text, "( points in total)", {}},
        {kStaticControl, K::Group, "Line", {}, INT_MIN, INT_MAX, 4},
        {kLineStyleList, K::List, "Style:", {"None", "Solid Line", "Dot Line", "Dash Line"}},
        {kLineColorSwatch, K::Swatch, "Color:", {}},
        {kLineColorButton, K::ColorButton, ">", {}},
        {kLineWidthEdit, K::IntegerEdit, "Width:", {}, 1, 50},
        {kStaticControl, K::Group, "Marker", {}, INT_MIN, INT_MAX, 5},
        {kMarkerStyleList, K::List, "Style:", {"None", "Circle", "Square"}},
        {kMarkerSizeEdit, K::IntegerEdit, "Size:", {}, 1, 50},
        {kMarkerColorSwatch, K::Swatch, "Color:", {}},
        {kMarkerColorButton, K::ColorButton, ">", {}},
        {kFillCheck, K::Check, "Fill Inside", {}},
    };
    return controls;
}

ColorRef* CurveSettingDlg::Color(int control) {
    // The swatch and its button share one colour, so a click on either edits the value the swatch
    // shows.
    if (control == kLineColorSwatch || control == kLineColorButton) return &lineColor;
    if (control == kMarkerColorSwatch || control == kMarkerColorButton) return &markerColor;
    return nullptr;
}

std::optional<SettingsRefusal> CurveSettingDlg::Validate() const {
    if (auto r = CheckInteger(kLineWidthEdit, lineWidth)) return r;
    return CheckInteger(kMarkerSizeEdit, markerSize);
}

int CurveSettingDlg::StyleOfItem(int item, int fallback) { return StyleOf(kLineStyles, item, fallback); }
std::optional<int> CurveSettingDlg::ItemOfStyle(int style) { return ItemOf(kLineStyles, style); }

// A style with no list item leaves lineItem at its previous selection, while width and colour are
// always taken.
void CurveSettingDlg::SetLine(int style, int width, ColorRef color) {
    if (const auto item = ItemOfStyle(style)) lineItem = *item;
    lineWidth = width;
    lineColor = color;
}

void CurveSettingDlg::GetLine(int& style, int& width, ColorRef& color) const {
    // The incoming style is the fallback: when the selected item is outside the table, style is
    // returned unchanged.
    style = StyleOfItem(lineItem, style);
    width = lineWidth;
    color = lineColor;
}

void CurveSettingDlg::SetMarker(int style, int size, ColorRef color, int fill) {
    markerStyle = style;
    markerSize = size;
    markerColor = color;
    markerFill = fill;
}

void CurveSettingDlg::GetMarker(int& style, int& size, ColorRef& color, int& fill) const {
    style = markerStyle;
    size = markerSize;
    color = markerColor;
    fill = markerFill;
}

void CurveSettingDlg::SetMarkerCount(int count, int sampleCount) {
    markerCount = count;
    char text[48];
    // The sample count is formatted into the text shown beside the edit; 48 bytes hold this
    // sentence with any int.
    std::snprintf(text, sizeof text, "%d points in total.", sampleCount);
    totalText = text;
}

// Only the two swatches get a paint colour, the current line or marker colour, so they show each
// change; every other control gets nullopt.
std::optional<ColorRef> CurveSettingDlg::OnCtlColor(int control) const {
    if (control == kLineColorSwatch) return lineColor;
    if (control == kMarkerColorSwatch) return markerColor;
    return std::nullopt;
}

bool CurveSettingDlg::Choose(ColorRef& color, const ColorChooser& choose) {
    // The chooser edits a copy, which is written back only when a chooser exists and returns true,
    // so a cancelled choice leaves the colour as it was.
    ColorRef chosen = color;
    if (!choose || !choose(chosen)) return false;
    color = chosen;
    return true;
}

// ---- Grid ----

const std::vector<SettingsControl>& GridDlg::Controls() const {
    static const std::vector<SettingsControl> controls = {
        {kStaticControl, K::Group, "Major Gridlines", {}, INT_MIN, INT_MAX, 2},
        {kMajorStyleList, K::List, "Style:", {"Solid Line", "Dot Line", "Dash Line"}},
        {kMajorWidthEdit, K::IntegerEdit, "Width:", {}, 1, 50},
        {kStaticControl, K::Group, "Minor Gridlines", {}, INT_MIN, INT_MAX, 2},
        {kMinorStyleList, K::List, "Style:", {"Solid Line", "Dot Line", "Dash Line"}},
        {kMinorWidthEdit, K::IntegerEdit, "Width:", {}, 1, 50},
    };
    return controls;
}

std::optional<SettingsRefusal> GridDlg::Validate() const {
    if (auto r = CheckInteger(kMajorWidthEdit, majorWidth)) return r;
    return CheckInteger(kMinorWidthEdit, minorWidth);
}

int GridDlg::StyleOfItem(int item, int fallback) { return StyleOf(kGridStyles, item, fallback); }
std::optional<int> GridDlg::ItemOfStyle(int style) { return ItemOf(kGridStyles, style); }

// Serves the major and minor groups through its references; a style the grid table lacks, such as
// the null pen, keeps the current item.
void GridDlg::Set(int& item, int& width, int style, int widthValue) {
    if (const auto found = ItemOfStyle(style)) item = *found;
    width = widthValue;
}

void GridDlg::Get(int item, int widthValue, int& style, int& width) {
    // As in GetLine, style comes in as the fallback for an item outside the table.
    style = StyleOfItem(item, style);
    width = widthValue;
}

}  // namespace quarn::post
