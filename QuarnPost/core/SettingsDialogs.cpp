/*
 * Holds the six settings dialogs' control tables, enable rules and range checks, copies settings
 * into and out of each dialog, and defines the view commands that drive them. Each command reads
 * settings from one drawing object of the view and loads them with SetData. For the ruler and the
 * vector scale, the auto range or auto reference goes in first. The runner then shows the dialog.
 * Only when Run returns true and Validate refuses nothing does the command read the dialog back
 * with GetData, write it into the same object and repaint. Pen styles pass between list entries
 * and pen numbers through small style tables, so a list's order need not match the pen numbering.
 */
#include "QuarnPost/core/SettingsDialogs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"
#include "platform/NumberText.h"

namespace quarn::post {

namespace {

using K = ControlKind;

// Turns any nonzero flag into 1, so a dialog's check-box copy only ever holds 0 or 1. For example,
// 5 and -1 both become 1, and GetData hands back 1.
int CheckState(int flag) { return flag != 0 ? 1 : 0; }

// The entry whose style is `style` in a list of entry styles; `fallback` when none is.
template <std::size_t N>
int ItemOf(const std::array<int, N>& styles, int style, int firstNamed, int fallback) {
    // The search starts at firstNamed so that a leading entry sharing its style with a later one
    // is skipped. With kCellEdgeStyles and firstNamed 1, style 0 finds item 1, "Solid", not item
    // 0, "Automatic". The first match wins.
    for (std::size_t i = firstNamed; i < N; ++i)
        if (styles[i] == style) return static_cast<int>(i);
    // Reached when no searched entry holds the style. For example, style 3 looked up in
    // kArrowStyles gives fallback 0, "Solid line".
    return fallback;
}

// Maps a list item back to its pen style. An item outside the table, such as -1 for no selection,
// gives 0, the solid pen.
template <std::size_t N>
int StyleOf(const std::array<int, N>& styles, int item) {
    return item >= 0 && item < static_cast<int>(N) ? styles[static_cast<std::size_t>(item)] : 0;
}

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot.
constexpr std::array<int, 3> kArrowStyles = {0, 2, 1};          // Solid, Dot, Dashed
// Entries 0 ("Automatic") and 1 both give style 0. A solid pen opens on "Solid line" because
// ItemOf skips entry 0. Any style outside 0..3 opens on "Automatic" and comes back as 0.
constexpr std::array<int, 5> kCellEdgeStyles = {0, 0, 1, 2, 3};  // Automatic, Solid, Dash, Dot, Dashdot
// Same layout for contours, but with no dash-dot entry. Style 3 matches nothing from item 1 on, so
// it opens on "Automatic" and GetData returns 0 for it.
constexpr std::array<int, 4> kContourStyles = {0, 0, 1, 2};     // Automatic, Solid, Dashed, Dot

}  // namespace

// ---- common ----

bool SettingsDialog::IsEnabled(int) const { return true; }

// Linear search of the dialog's static table, and the first control with the id wins. Asking for
// kStaticControl returns the first group box, and an id absent from the table gives null.
const SettingsControl* SettingsDialog::Find(int control) const {
    const auto& controls = Controls();
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [control](const SettingsControl& c) { return c.id == control; });
    return it == controls.end() ? nullptr : &*it;
}

std::optional<SettingsRefusal> SettingsDialog::CheckInteger(int control, long value) const {
    const SettingsControl* entry = Find(control);
    if (entry == nullptr || (value >= entry->low && value <= entry->high)) return std::nullopt;
    return SettingsRefusal{platform::EnterIntegerBetweenText(entry->low, entry->high), control};
}

// ---- Color Ruler Settings ----

const std::vector<SettingsControl>& ColorRulerDlg::Controls() const {
    // Built once on the first call and shared by every ColorRulerDlg. Entries without bounds take
    // SettingsControl's defaults, so only the major and minor counts are range-checked.
    static const std::vector<SettingsControl> controls = {
        {kStyleList, K::List, "&Style :", {"Line only", "Leaped color", "Smooth color"}},
        {kModeList, K::List, "&Mode :", {"Linear", "Logrithmatic"}},
        {kMinimumEdit, K::RealEdit, "mi&n", {}},
        {kMaximumEdit, K::RealEdit, "m&ax", {}},
        {kAutoScaleCheck, K::Check, "A&uto scale", {}},
        {kMajorEdit, K::IntegerEdit, "maj&or", {}, 1, 50},
        {kMinorEdit, K::IntegerEdit, "mino&r", {}, 1, 10},
        {kLeftEdit, K::IntegerEdit, "&left", {}},
        {kTopEdit, K::IntegerEdit, "&top", {}},
        {kWidthEdit, K::IntegerEdit, "wi&dth", {}},
        {kHeightEdit, K::IntegerEdit, "&height", {}},
        {kFrameCheck, K::Check, "With fram&e", {}},
        {kFontButton, K::FontButton, "Mar&k Label Font", {}},
    };
    return controls;
}

std::optional<SettingsRefusal> ColorRulerDlg::Validate() const {
    // The limits are checked only with auto scale off, since GetData then returns the auto range
    // and ignores the edits. The first failure in tab order is returned: minimum finite, maximum
    // finite, minimum not above maximum, then the major count in 1..50 and the minor count in
    // 1..10.
    if (!autoScale) {
        if (!std::isfinite(minimum)) return SettingsRefusal{platform::EnterNumberText(), kMinimumEdit};
        if (!std::isfinite(maximum)) return SettingsRefusal{platform::EnterNumberText(), kMaximumEdit};
        // Equal limits pass. A minimum of 5 with a maximum of 3 is refused, with the focus on the
        // minimum edit.
        if (minimum > maximum)
            return SettingsRefusal{"Please enter a minimum no greater than the maximum.", kMinimumEdit};
    }
    if (auto refusal = CheckInteger(kMajorEdit, majorCount)) return refusal;
    return CheckInteger(kMinorEdit, minorCount);
}

// The auto range is stored even with auto scale off, so ticking auto scale in the dialog still has
// it for GetData.
void ColorRulerDlg::SetAutoRange(double minimumValue, double maximumValue) {
    autoMinimum = minimumValue;
    autoMaximum = maximumValue;
    if (autoScale) {
        minimum = autoMinimum;
        maximum = autoMaximum;
    }
}

void ColorRulerDlg::SetDisplay(int leftValue, int topValue, int widthValue, int heightValue, int withFrameValue,
                               const LogFont& font, ColorRef color) {
    left = leftValue;
    top = topValue;
    width = widthValue;
    height = heightValue;
    withFrame = CheckState(withFrameValue);
    labelFont = FontChoice{font, color};
}

void ColorRulerDlg::GetDisplay(int& leftValue, int& topValue, int& widthValue, int& heightValue,
                               int& withFrameValue, LogFont& font, ColorRef& color) const {
    leftValue = left;
    topValue = top;
    widthValue = width;
    heightValue = height;
    withFrameValue = withFrame;
    font = labelFont.font;
    color = labelFont.color;
}

void ColorRulerDlg::SetData(int styleValue, int scaleModeValue, double minimumValue, double maximumValue,
                            int autoScaleValue, int majorCountValue, int minorCountValue) {
    style = styleValue;
    scaleMode = scaleModeValue;
    autoScale = CheckState(autoScaleValue);
    // With auto scale set, the passed limits are dropped for the stored auto range. If
    // SetAutoRange has not run yet, they stay at its defaults of 0 until it does.
    minimum = autoScale ? autoMinimum : minimumValue;
    maximum = autoScale ? autoMaximum : maximumValue;
    majorCount = majorCountValue;
    minorCount = minorCountValue;
}

void ColorRulerDlg::GetData(int& styleValue, int& scaleModeValue, double& minimumValue, double& maximumValue,
                            int& autoScaleValue, int& majorCountValue, int& minorCountValue) const {
    styleValue = style;
    scaleModeValue = scaleMode;
    minimumValue = autoScale ? autoMinimum : minimum;
    maximumValue = autoScale ? autoMaximum : maximum;
    autoScaleValue = autoScale;
    majorCountValue = majorCount;
    minorCountValue = minorCount;
}

// ---- Vector Scale ----

const std::vector<SettingsControl>& VectorScaleDlg::Controls() const {
    // The group box's 2 covers the x and y edits after it. Those edits, and the length and width
    // edits, carry no bounds and are never refused.
    static const std::vector<SettingsControl> controls = {
        {kStaticControl, K::Group, "&Location :", {}, INT_MIN, INT_MAX, 2},
        {kLocationXEdit, K::IntegerEdit, "x:", {}},
        {kLocationYEdit, K::IntegerEdit, "y:", {}},
        {kLengthEdit, K::IntegerEdit, "&Scale length :", {}},
        {kWidthEdit, K::IntegerEdit, "Scale &width :", {}},
        {kReferenceEdit, K::RealEdit, "&Reference value :", {}},
        {kAutoScaleCheck, K::Check, "Auto scale", {}},
        {kFontButton, K::FontButton, "La&bel Font", {}},
    };
    return controls;
}

std::optional<SettingsRefusal> VectorScaleDlg::Validate() const {
    // Only the reference is checked, and only with auto scale off. The test and the message come
    // from PositiveNumber, so they describe the same rule.
    if (!autoScale && !platform::PositiveNumber().Accepts(reference))
        return SettingsRefusal{platform::PositiveNumber().refusal, kReferenceEdit};
    return std::nullopt;
}

void VectorScaleDlg::SetAutoReference(double value) {
    // Also replaces the current reference when auto scale is already set, so calling this before
    // or after SetData leaves the edit on the auto reference.
    autoReference = value;
    if (autoScale) reference = autoReference;
}

void VectorScaleDlg::SetData(int locationXValue, int locationYValue, int scaleLengthValue, int scaleWidthValue,
                             double referenceValue, int autoScaleValue, const LogFont& font, ColorRef color) {
    locationX = locationXValue;
    locationY = locationYValue;
    scaleLength = scaleLengthValue;
    scaleWidth = scaleWidthValue;
    autoScale = CheckState(autoScaleValue);
    reference = autoScale ? autoReference : referenceValue;
    labelFont = FontChoice{font, color};
}

void VectorScaleDlg::GetData(int& locationXValue, int& locationYValue, int& scaleLengthValue, int& scaleWidthValue,
                             double& referenceValue, int& autoScaleValue, LogFont& font, ColorRef& color) const {
    locationXValue = locationX;
    locationYValue = locationY;
    scaleLengthValue = scaleLength;
    scaleWidthValue = scaleWidth;
    referenceValue = autoScale ? autoReference : reference;
    autoScaleValue = autoScale;
    font = labelFont.font;
    color = labelFont.color;
}

// ---- Vector Arrow ----

const std::vector<SettingsControl>& VectorViewDlg::Controls() const {
    // The fixed edit has no bounds, so any int is kept. The percent edit's 0..100 is checked only
    // in proportional mode.
    static const std::vector<SettingsControl> controls = {
        {kStyleList, K::List, "S&tyle : ", {"Solid line", "Dot line", "Dashed line"}},
        {kWidthEdit, K::IntegerEdit, "W&idth :", {}, 1, 50},
        {kFixedRadio, K::Radio, "&Fixed at", {}},
        {kFixedEdit, K::IntegerEdit, "", {}},
        {kProportionalRadio, K::Radio, "&Proportional (%)", {}},
        {kPercentEdit, K::IntegerEdit, "", {}, 0, 100},
        {kColorSwatch, K::Swatch, "&Color :", {}},
        {kColorButton, K::ColorButton, ">", {}},
    };
    return controls;
}

bool VectorViewDlg::IsEnabled(int control) const {
    // Exactly one head-length edit is enabled, the one matching headMode. The window asks again
    // after a radio click changes headMode.
    if (control == kFixedEdit) return headMode == kFixed;
    if (control == kPercentEdit) return headMode == kProportional;
    return true;
}

ColorRef* VectorViewDlg::Color(int control) {
    // The swatch and its ">" button both reach the same field, so a colour picked through the
    // button is what the swatch paints and what GetData returns.
    return control == kColorSwatch || control == kColorButton ? &color : nullptr;
}

std::optional<SettingsRefusal> VectorViewDlg::Validate() const {
    // Width is checked first. With both width and percent out of range, the refusal and the focus
    // go to the width edit.
    if (auto refusal = CheckInteger(kWidthEdit, lineWidth)) return refusal;
    // Only the chosen head length is stored; the other edit is disabled and never read.
    if (headMode == kProportional) return CheckInteger(kPercentEdit, percentHead);
    return std::nullopt;
}

// kArrowStyles lists Dot before Dashed, so item 1 gives style 2 and item 2 gives style 1.
int VectorViewDlg::StyleOfItem(int item) { return StyleOf(kArrowStyles, item); }
int VectorViewDlg::ItemOfStyle(int style) { return ItemOf(kArrowStyles, style, 0, 0); }

void VectorViewDlg::SetData(int lineStyle, int lineWidthValue, int headLength, ColorRef colorValue) {
    styleItem = ItemOfStyle(lineStyle);
    lineWidth = lineWidthValue;
    // Both edits start at their defaults, then only the one for the mode is overwritten. A length
    // of 30 opens "Fixed at" 30 with the percent edit at 10. A length of -25 opens "Proportional
    // (%)" at 25 with the fixed edit at 20.
    fixedHead = kDefaultFixedHead;
    percentHead = kDefaultPercentHead;
    if (headLength < 0) {
        // The INT_MIN case sets INT_MAX, which the 0..100 check in Validate refuses, so such a
        // length cannot pass OK unchanged.
        headMode = kProportional;
        // The most negative int has no positive counterpart; it stays out of the percent range.
        percentHead = headLength == INT_MIN ? INT_MAX : -headLength;
    } else {
        headMode = kFixed;
        fixedHead = headLength;
    }
    color = colorValue;
}

void VectorViewDlg::GetData(int& lineStyle, int& lineWidthValue, int& headLength, ColorRef& colorValue) const {
    lineStyle = StyleOfItem(styleItem);
    lineWidthValue = lineWidth;
    // A proportional 25 gives -25, the signed form SetData reads back. In fixed mode the fixed
    // edit's value is returned as it stands.
    headLength = headMode == kProportional ? -percentHead : fixedHead;
    colorValue = color;
}

// ---- Cell View ----

const std::vector<SettingsControl>& CellViewDlg::Controls() const {
    // Only the width edit has bounds, and the five list entries line up one to one with
    // kCellEdgeStyles.
    static const std::vector<SettingsControl> controls = {
        {kShowEdgesCheck, K::Check, "&Show cell edge", {}},
        {kStyleList, K::List, "&Line style :", {"Automatic", "Solid line", "Dash line", "Dot line", "Dashdot line"}},
        {kWidthEdit, K::IntegerEdit, "Line &width :", {}, 1, 50},
        {kColorSwatch, K::Swatch, "Line &color :", {}},
        {kColorButton, K::ColorButton, ">", {}},
        {kShowIdCheck, K::Check, "S&how cell ID", {}},
        {kFontButton, K::FontButton, "Set &Font...", {}},
    };
    return controls;
}

bool CellViewDlg::IsEnabled(int control) const {
    // Style, width and both colour controls follow "Show cell edge", and the font button follows
    // "Show cell ID". The two check boxes themselves stay enabled.
    switch (control) {
        case kStyleList:
        case kWidthEdit:
        case kColorSwatch:
        case kColorButton:
            return showEdges != 0;
        case kFontButton:
            return showId != 0;
        default:
            return true;
    }
}

ColorRef* CellViewDlg::Color(int control) {
    return control == kColorSwatch || control == kColorButton ? &edgeColor : nullptr;
}

// Width is checked against 1..50 even when edges are hidden and the width edit is disabled.
std::optional<SettingsRefusal> CellViewDlg::Validate() const { return CheckInteger(kWidthEdit, edgeWidth); }

int CellViewDlg::StyleOfItem(int item) { return StyleOf(kCellEdgeStyles, item); }
int CellViewDlg::ItemOfStyle(int style) { return ItemOf(kCellEdgeStyles, style, 1, 0); }

void CellViewDlg::SetData(int showEdgesValue, int edgeStyle, int edgeWidthValue, ColorRef edgeColorValue,
                          int showIdValue, const LogFont& font, ColorRef fontColor) {
    showEdges = CheckState(showEdgesValue);
    styleItem = ItemOfStyle(edgeStyle);
    edgeWidth = edgeWidthValue;
    edgeColor = edgeColorValue;
    showId = CheckState(showIdValue);
    idFont = FontChoice{font, fontColor};
}

void CellViewDlg::GetData(int& showEdgesValue, int& edgeStyle, int& edgeWidthValue, ColorRef& edgeColorValue,
                          int& showIdValue, LogFont& font, ColorRef& fontColor) const {
    showEdgesValue = showEdges;
    edgeStyle = StyleOfItem(styleItem);
    edgeWidthValue = edgeWidth;
    edgeColorValue = edgeColor;
    showIdValue = showId;
    font = idFont.font;
    fontColor = idFont.color;
}

// ---- Contour View ----

const std::vector<SettingsControl>& ContourViewDlg::Controls() const {
    // The fill check box controls nothing else; only the line controls depend on "Show contour
    // line".
    static const std::vector<SettingsControl> controls = {
        {kShowLinesCheck, K::Check, "&Show contour line", {}},
        {kFillCheck, K::Check, "&Fill contour zone", {}},
        {kStyleList, K::List, "S&tyle :", {"Automatic", "Solid line", "Dashed line", "Dot line"}},
        {kWidthEdit, K::IntegerEdit, "&Width :", {}, 1, 50},
        {kColorSwatch, K::Swatch, "&Color : ", {}},
        {kColorButton, K::ColorButton, ">", {}},
    };
    return controls;
}

bool ContourViewDlg::IsEnabled(int control) const {
    // Only showLines matters, so zones can be filled while lines are hidden.
    switch (control) {
        case kStyleList:
        case kWidthEdit:
        case kColorSwatch:
        case kColorButton:
            return showLines != 0;
        default:
            return true;
    }
}

ColorRef* ContourViewDlg::Color(int control) {
    return control == kColorSwatch || control == kColorButton ? &color : nullptr;
}

// As with cell edges, the width is checked whether or not its edit is enabled.
std::optional<SettingsRefusal> ContourViewDlg::Validate() const { return CheckInteger(kWidthEdit, lineWidth); }

int ContourViewDlg::StyleOfItem(int item) { return StyleOf(kContourStyles, item); }
int ContourViewDlg::ItemOfStyle(int style) { return ItemOf(kContourStyles, style, 1, 0); }

void ContourViewDlg::SetData(int showLinesValue, int fillZonesValue, int lineStyle, int lineWidthValue,
                             ColorRef colorValue) {
    showLines = CheckState(showLinesValue);
    fillZones = CheckState(fillZonesValue);
    styleItem = ItemOfStyle(lineStyle);
    lineWidth = lineWidthValue;
    color = colorValue;
}

void ContourViewDlg::GetData(int& showLinesValue, int& fillZonesValue, int& lineStyle, int& lineWidthValue,
                             ColorRef& colorValue) const {
    showLinesValue = showLines;
    fillZonesValue = fillZones;
    lineStyle = StyleOfItem(styleItem);
    lineWidthValue = lineWidth;
    colorValue = color;
}

// ---- Node View ----

const std::vector<SettingsControl>& NodeViewDlg::Controls() const {
    // Size is limited to 1..100 and pen width to 1..50. The offset edits under the group box and
    // the shape list are not range-checked.
    static const std::vector<SettingsControl> controls = {
        {kShowSymbolCheck, K::Check, "S&how node symbol", {}},
        {kShapeList, K::List, "&Shape :", {"None", "Circle", "Square"}},
        {kSizeEdit, K::IntegerEdit, "Si&ze (in pixel) :", {}, 1, 100},
        {kPenWidthEdit, K::IntegerEdit, "&Line width (in pixel) :", {}, 1, 50},
        {kForegroundSwatch, K::Swatch, "&Foreground color :", {}},
        {kForegroundButton, K::ColorButton, ">", {}},
        {kFillSwatch, K::Swatch, "&Fill color :", {}},
        {kFillButton, K::ColorButton, ">", {}},
        {kShowIdCheck, K::Check, "Show &node ID", {}},
        {kStaticControl, K::Group, "&Distance from nodal position (in pixel)", {}, INT_MIN, INT_MAX, 2},
        {kOffsetXEdit, K::IntegerEdit, "x :", {}},
        {kOffsetYEdit, K::IntegerEdit, "y :", {}},
        {kFontButton, K::FontButton, "F&ont...", {}},
    };
    return controls;
}

bool NodeViewDlg::IsEnabled(int control) const {
    // Shape, size, pen width and both colour pairs follow showSymbol. The ID offsets and the font
    // button follow showId.
    switch (control) {
        case kShapeList:
        case kSizeEdit:
        case kPenWidthEdit:
        case kForegroundSwatch:
        case kForegroundButton:
        case kFillSwatch:
        case kFillButton:
            return showSymbol != 0;
        case kOffsetXEdit:
        case kOffsetYEdit:
        case kFontButton:
            return showId != 0;
        default:
            return true;
    }
}

ColorRef* NodeViewDlg::Color(int control) {
    // Two swatch-and-button pairs, each pair reaching its own field.
    if (control == kForegroundSwatch || control == kForegroundButton) return &foreground;
    if (control == kFillSwatch || control == kFillButton) return &fill;
    return nullptr;
}

std::optional<SettingsRefusal> NodeViewDlg::Validate() const {
    // Size is checked first, then pen width. The offsets are never refused.
    if (auto refusal = CheckInteger(kSizeEdit, size)) return refusal;
    return CheckInteger(kPenWidthEdit, penWidth);
}

void NodeViewDlg::SetData(int showSymbolValue, int shapeValue, int sizeValue, int penWidthValue,
                          ColorRef foregroundValue, ColorRef fillValue, int showIdValue, int offsetXValue,
                          int offsetYValue, const LogFont& font, ColorRef fontColor) {
    showSymbol = CheckState(showSymbolValue);
    // Kept as the list index with no table between, unlike the pen-style lists.
    shape = shapeValue;
    size = sizeValue;
    penWidth = penWidthValue;
    foreground = foregroundValue;
    fill = fillValue;
    showId = CheckState(showIdValue);
    offsetX = offsetXValue;
    offsetY = offsetYValue;
    idFont = FontChoice{font, fontColor};
}

void NodeViewDlg::GetData(int& showSymbolValue, int& shapeValue, int& sizeValue, int& penWidthValue,
                          ColorRef& foregroundValue, ColorRef& fillValue, int& showIdValue, int& offsetXValue,
                          int& offsetYValue, LogFont& font, ColorRef& fontColor) const {
    showSymbolValue = showSymbol;
    shapeValue = shape;
    sizeValue = size;
    penWidthValue = penWidth;
    foregroundValue = foreground;
    fillValue = fill;
    showIdValue = showId;
    offsetXValue = offsetX;
    offsetYValue = offsetY;
    font = idFont.font;
    fontColor = idFont.color;
}

// ---- the view's commands ----

namespace {

// Runs the dialog; true when OK closed it with settings it accepts.
template <class Dialog>
bool Accepted(SettingsDialogRunner& runner, Dialog& dlg) {
    // Validate is asked again after Run, so a runner that returns true with refused values still
    // leads to nothing being applied. The negation is true only for an empty optional.
    return runner.Run(dlg) && !dlg.Validate();
}

}  // namespace

bool OnColorRulerSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    ColorRuler& ruler = view.Ruler;
    ColorRulerDlg dlg;
    double autoMinimum = 0.0, autoMaximum = 0.0;
    // The auto range goes into the dialog before SetData, so with auto scale on the limit edits
    // show it from the start.
    ruler.GetAutoRange(autoMinimum, autoMaximum);
    dlg.SetAutoRange(autoMinimum, autoMaximum);
    int left = 0, top = 0, width = 0, height = 0, withFrame = 0;
    LogFont font;
    ColorRef color = 0;
    ruler.GetDisplay(left, top, width, height, withFrame, font, color);
    dlg.SetDisplay(left, top, width, height, withFrame, font, color);
    int autoScale = 0, style = 0, scaleMode = 0, majorCount = 0, minorCount = 0;
    double minimum = 0.0, maximum = 0.0;
    ruler.GetScale(autoScale, style, scaleMode, majorCount, minorCount, minimum, maximum);
    dlg.SetData(style, scaleMode, minimum, maximum, autoScale, majorCount, minorCount);
    if (!Accepted(runner, dlg)) return false;

    // Location and size are read before SetDisplay overwrites them, so the old placement can be
    // compared with the dialog's.
    const PixelPoint place = ruler.GetLocation();
    const Size size = ruler.GetSize();
    dlg.GetDisplay(left, top, width, height, withFrame, font, color);
    // A ruler the user has placed stays where it is when the window changes its size.
    if (!(place == PixelPoint{left, top}) || size.cx != width || size.cy != height) view.HoldHome();
    // The display settings go in before the scale, each from the dialog's own copy.
    ruler.SetDisplay(left, top, width, height, withFrame, font, color);
    dlg.GetData(style, scaleMode, minimum, maximum, autoScale, majorCount, minorCount);
    ruler.SetScale(autoScale, style, scaleMode, majorCount, minorCount, minimum, maximum);
    host.RepaintNow();
    return true;
}

bool OnVectorScaleSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    ArrowScale& arrows = view.Arrows;
    VectorScaleDlg dlg;
    dlg.SetAutoReference(arrows.GetAutoReference());
    int autoScale = 0, x = 0, y = 0, length = 0, width = 0;
    double reference = 0.0;
    LogFont font;
    ColorRef color = 0;
    arrows.GetScale(autoScale, x, y, length, width, reference, font, color);
    dlg.SetData(x, y, length, width, reference, autoScale, font, color);
    if (!Accepted(runner, dlg)) return false;

    const PixelPoint place = arrows.GetLocation();
    dlg.GetData(x, y, length, width, reference, autoScale, font, color);
    // Only a moved location holds the scale in place. A changed length or width does not.
    if (!(place == PixelPoint{x, y})) view.HoldHome();
    arrows.SetScale(autoScale, x, y, length, width, reference, font, color);
    host.RepaintNow();
    return true;
}

bool OnVectorViewSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    ArrowScale& arrows = view.Arrows;
    VectorViewDlg dlg;
    int headLength = 0, style = 0, width = 0;
    ColorRef color = 0;
    // No auto value is involved here; the head length travels in its signed form, negative for a
    // percentage.
    arrows.GetArrowStyle(headLength, style, width, color);
    dlg.SetData(style, width, headLength, color);
    if (!Accepted(runner, dlg)) return false;

    dlg.GetData(style, width, headLength, color);
    arrows.SetArrowStyle(headLength, style, width, color);
    host.RepaintNow();
    return true;
}

bool OnNodeViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    PostNode& painter = view.NodePainter;
    NodeViewDlg dlg;
    int shape = 0, size = 0, backgroundFlag = 0, penWidth = 0;
    ColorRef foreground = 0, fill = 0;
    painter.GetSymbol(shape, size, backgroundFlag, penWidth, foreground, fill);
    int offsetX = 0, offsetY = 0;
    LogFont font;
    ColorRef fontColor = 0;
    painter.GetIdFont(offsetX, offsetY, font, fontColor);
    int showSymbol = 0, showId = 0;
    // All three getters run before SetData, so the dialog opens on one consistent set of node
    // settings.
    painter.GetShowFlags(showSymbol, showId);
    dlg.SetData(showSymbol, shape, size, penWidth, foreground, fill, showId, offsetX, offsetY, font, fontColor);
    if (!Accepted(runner, dlg)) return false;

    dlg.GetData(showSymbol, shape, size, penWidth, foreground, fill, showId, offsetX, offsetY, font, fontColor);
    // The background flag has no control; it goes back as it came.
    painter.SetSymbol(shape, size, backgroundFlag, penWidth, foreground, fill);
    painter.SetIdFont(offsetX, offsetY, font, fontColor);
    painter.SetShowFlags(showSymbol, showId);
    host.RepaintNow();
    return true;
}

bool OnCellViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    // Shares CellPainter with the contour command. Each command writes back only its own settings:
    // flags, edge style and ID font here.
    PostCell& painter = view.CellPainter;
    CellViewDlg dlg;
    int showEdges = 0, showId = 0, style = 0, width = 0;
    ColorRef color = 0, fontColor = 0;
    LogFont font;
    painter.GetShowFlags(showEdges, showId);
    painter.GetEdgeStyle(style, width, color);
    painter.GetIdFont(font, fontColor);
    dlg.SetData(showEdges, style, width, color, showId, font, fontColor);
    if (!Accepted(runner, dlg)) return false;

    dlg.GetData(showEdges, style, width, color, showId, font, fontColor);
    painter.SetShowFlags(showEdges, showId);
    painter.SetEdgeStyle(style, width, color);
    painter.SetIdFont(font, fontColor);
    host.RepaintNow();
    return true;
}

bool OnContourViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner) {
    // Same painter as the cell command, but only the contour flags and contour line style are read
    // and written.
    PostCell& painter = view.CellPainter;
    ContourViewDlg dlg;
    int showLines = 0, fillZones = 0, style = 0, width = 0;
    ColorRef color = 0;
    painter.GetContourFlags(showLines, fillZones);
    painter.GetContourLineStyle(style, width, color);
    dlg.SetData(showLines, fillZones, style, width, color);
    if (!Accepted(runner, dlg)) return false;

    dlg.GetData(showLines, fillZones, style, width, color);
    painter.SetContourFlags(showLines, fillZones);
    painter.SetContourLineStyle(style, width, color);
    host.RepaintNow();
    return true;
}

}  // namespace quarn::post
