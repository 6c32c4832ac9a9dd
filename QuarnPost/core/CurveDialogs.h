// The section curve window's three settings dialogs without their windows: "Axis
// Properties", "Curve" and "Grid". Each holds a copy of the settings it edits, loaded by the
// curve window through its Set operations and read back through its Get operations after OK;
// their control tables, ranges and refusals follow the display settings dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/SettingsDialogs.h"

namespace quarn::post {

// The pen styles the curve window keeps as numbers: those of the viewer's other pens, and a
// null pen that draws nothing.
enum CurvePenStyle : int { kCurvePenSolid = 0, kCurvePenDash = 1, kCurvePenDot = 2, kCurvePenNull = 5 };

// The bits of an axis flag word.
enum AxisFlag : int {
    kAxisAutoMinimum = 1 << 0,
    kAxisAutoMaximum = 1 << 1,
    kAxisAutoMajor = 1 << 2,
    kAxisMajorTicks = 1 << 3,
    kAxisMajorGrid = 1 << 4,
    kAxisAutoMinor = 1 << 5,
    kAxisMinorTicks = 1 << 6,
    kAxisMinorGrid = 1 << 7,
    kAxisAutoTitle = 1 << 8,
};
constexpr int kAxisFlagBits = 9;

// One axis's group of "Axis Properties": a check box per flag bit and the edited values.
struct CurveAxisGroup {
    int checks[kAxisFlagBits] = {};  // by flag bit, 0 or 1
    double minimum = 0.0;
    double maximum = 0.0;
    int majorDivisions = 5;
    int minorDivisions = 10;
    std::string title;
};

// "Axis Properties".
class CurveAxisDlg : public SettingsDialog {
public:
    // The check box of each flag bit and the edits, x axis then y axis.
    static constexpr int kXChecks[kAxisFlagBits] = {1098, 1099, 1100, 1105, 1106, 1101, 1107, 1108, 1110};
    static constexpr int kYChecks[kAxisFlagBits] = {1109, 1111, 1112, 1117, 1118, 1113, 1119, 1120, 1121};
    static constexpr int kXMinimumEdit = 1103;
    static constexpr int kXMaximumEdit = 1102;
    static constexpr int kXMajorEdit = 1104;
    static constexpr int kXMinorEdit = 1068;
    static constexpr int kXTitleEdit = 1069;
    static constexpr int kYMinimumEdit = 1114;
    static constexpr int kYMaximumEdit = 1115;
    static constexpr int kYMajorEdit = 1116;
    static constexpr int kYMinorEdit = 1070;
    static constexpr int kYTitleEdit = 1071;

    int Template() const override { return IDD_CURVE_AXIS; }
    const char* Caption() const override { return "Axis Properties"; }
    const std::vector<SettingsControl>& Controls() const override;
    // Division counts in their ranges and limits that are numbers; a minimum above the
    // maximum is taken (the plot is mirrored).
    std::optional<SettingsRefusal> Validate() const override;

    void SetXAxisFlags(int flags) { SetFlags(x, flags); }
    void SetYAxisFlags(int flags) { SetFlags(y, flags); }
    // Minor marks and lines never show without the major ones: their boxes are cleared with
    // the major boxes before the word is packed.
    int GetXAxisFlags() { return GetFlags(x); }
    int GetYAxisFlags() { return GetFlags(y); }
    void SetXAxis(double minimum, double maximum, int majorDivisions, int minorDivisions, const std::string& title) {
        SetAxis(x, minimum, maximum, majorDivisions, minorDivisions, title);
    }
    void SetYAxis(double minimum, double maximum, int majorDivisions, int minorDivisions, const std::string& title) {
        SetAxis(y, minimum, maximum, majorDivisions, minorDivisions, title);
    }
    void GetXAxis(double& minimum, double& maximum, int& majorDivisions, int& minorDivisions, std::string& title) const {
        GetAxis(x, minimum, maximum, majorDivisions, minorDivisions, title);
    }
    void GetYAxis(double& minimum, double& maximum, int& majorDivisions, int& minorDivisions, std::string& title) const {
        GetAxis(y, minimum, maximum, majorDivisions, minorDivisions, title);
    }

    // The check box `control` of either group, or null.
    int* Check(int control);

    CurveAxisGroup x;
    CurveAxisGroup y;

private:
    static void SetFlags(CurveAxisGroup& g, int flags);
    static int GetFlags(CurveAxisGroup& g);
    static void SetAxis(CurveAxisGroup& g, double minimum, double maximum, int majorDivisions, int minorDivisions,
                        const std::string& title);
    static void GetAxis(const CurveAxisGroup& g, double& minimum, double& maximum, int& majorDivisions,
                        int& minorDivisions, std::string& title);
};

// A colour chooser opened on the colour: true with the chosen one in it, false on Cancel.
using ColorChooser = std::function<bool(ColorRef&)>;

// "Curve".
class CurveSettingDlg : public SettingsDialog {
public:
    static constexpr int kMarkerCountEdit = 1068;
    static constexpr int kTotalText = 1120;
    static constexpr int kLineStyleList = 1112;
    static constexpr int kLineColorSwatch = 1124;
    static constexpr int kLineColorButton = 1114;
    static constexpr int kLineWidthEdit = 1116;
    static constexpr int kMarkerStyleList = 1117;
    static constexpr int kMarkerSizeEdit = 1121;
    static constexpr int kMarkerColorSwatch = 1125;
    static constexpr int kMarkerColorButton = 1118;
    static constexpr int kFillCheck = 1119;

    int Template() const override { return IDD_CURVE_SETTING; }
    const char* Caption() const override { return "Curve"; }
    const std::vector<SettingsControl>& Controls() const override;
    ColorRef* Color(int control) override;
    // The line width and the marker size in their ranges; the marker count is the window's
    // to limit.
    std::optional<SettingsRefusal> Validate() const override;

    // Line style entries: "None" the null pen, then solid, dot and dash.
    static int StyleOfItem(int item, int fallback);
    static std::optional<int> ItemOfStyle(int style);

    // A style no entry names leaves the list where it was.
    void SetLine(int style, int width, ColorRef color);
    // A list entry outside the list leaves `style` as it was.
    void GetLine(int& style, int& width, ColorRef& color) const;
    void SetMarker(int style, int size, ColorRef color, int fill);
    void GetMarker(int& style, int& size, ColorRef& color, int& fill) const;
    // The count, and "N points in total." from the sample count.
    void SetMarkerCount(int count, int sampleCount);
    int GetMarkerCount() const { return markerCount; }

    // The colour buttons: the chooser opens on the current colour and OK stores its answer.
    // True when the colour changed (the swatch repaints at once); the focus goes back to OK
    // either way.
    bool OnLineColor(const ColorChooser& choose) { return Choose(lineColor, choose); }
    bool OnMarkerColor(const ColorChooser& choose) { return Choose(markerColor, choose); }
    // The colour a control is painted in: the swatches in theirs, none for the others.
    std::optional<ColorRef> OnCtlColor(int control) const;

    int markerCount = 0;
    std::string totalText = "( points in total)";
    int lineItem = 1;
    int lineWidth = 1;
    ColorRef lineColor = 0;
    int markerStyle = 0;
    int markerSize = 1;
    ColorRef markerColor = 0;
    int markerFill = 0;

private:
    static bool Choose(ColorRef& color, const ColorChooser& choose);
};

// "Grid".
class GridDlg : public SettingsDialog {
public:
    static constexpr int kMajorStyleList = 1126;
    static constexpr int kMajorWidthEdit = 1129;
    static constexpr int kMinorStyleList = 1130;
    static constexpr int kMinorWidthEdit = 1133;

    int Template() const override { return IDD_CURVE_GRID; }
    const char* Caption() const override { return "Grid"; }
    const std::vector<SettingsControl>& Controls() const override;
    std::optional<SettingsRefusal> Validate() const override;

    // Entries: solid, dot, dash.
    static int StyleOfItem(int item, int fallback);
    static std::optional<int> ItemOfStyle(int style);

    // A style no entry names leaves the list where it was; an entry outside the list leaves
    // the caller's style as it was.
    void SetMajorGrid(int style, int width) { Set(majorItem, majorWidth, style, width); }
    void SetMinorGrid(int style, int width) { Set(minorItem, minorWidth, style, width); }
    void GetMajorGrid(int& style, int& width) const { Get(majorItem, majorWidth, style, width); }
    void GetMinorGrid(int& style, int& width) const { Get(minorItem, minorWidth, style, width); }

    int majorItem = 0;
    int majorWidth = 1;
    int minorItem = 0;
    int minorWidth = 1;

private:
    static void Set(int& item, int& width, int style, int widthValue);
    static void Get(int item, int widthValue, int& style, int& width);
};

// Shows a curve dialog modally: true for OK (after its Validate accepted it), false for
// Cancel.
class CurveDialogRunner {
public:
    virtual ~CurveDialogRunner() = default;
    virtual bool Run(CurveAxisDlg& dlg) = 0;
    virtual bool Run(CurveSettingDlg& dlg) = 0;
    virtual bool Run(GridDlg& dlg) = 0;
};

}  // namespace quarn::post
