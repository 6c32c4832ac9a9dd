// The six display settings dialogs of the result view without their windows: the controls
// each shows (ids, labels, list entries, the ranges of its edits), the copy of the settings it
// edits, which controls its check boxes and radios enable, the pen-style lists read both
// ways, and the refusals at OK. The view's settings commands fill a dialog from its drawing
// object, let a runner show it, and on OK write it back and repaint.
//
// A window shows a dialog by these tables: it gives each edit a validator with the edit's
// range, shows the copy, forwards a click on a check box or radio by setting the copy's field
// and then asks IsEnabled of every control, and at OK reads the controls into the copy and
// keeps the dialog open while Validate gives a refusal (its message, then the focus on its
// control).
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/CommandIds.h"

namespace quarn::post {

class CQuarnPostView;
class ViewHost;

constexpr int kStaticControl = -1;  // labels and group boxes no code refers to

enum class ControlKind {
    Group,         // a group box's caption
    List,          // a drop-down list of fixed entries
    IntegerEdit,   // whole numbers from low to high
    RealEdit,      // finite numbers
    Check,
    Radio,
    Swatch,        // an empty static painted in its colour
    ColorButton,   // ">": the colour dialog for the swatch beside it
    FontButton,
    TextEdit,      // free text
    Text,          // a static text the dialog fills in
};

struct SettingsControl {
    int id = kStaticControl;
    ControlKind kind = ControlKind::Group;
    const char* label = "";             // the control's own text or the label beside it
    std::vector<const char*> items;     // a list's entries
    long low = INT_MIN;                 // an integer edit's range
    long high = INT_MAX;
    int members = 0;                    // a group box's: how many of the controls after it it holds
};

// Why OK is refused: the message for the box and the control that gets the focus.
struct SettingsRefusal {
    std::string message;
    int control = 0;
};

class SettingsDialog {
public:
    virtual ~SettingsDialog() = default;

    virtual int Template() const = 0;
    virtual const char* Caption() const = 0;
    // Every control in tab order.
    virtual const std::vector<SettingsControl>& Controls() const = 0;
    // By the copy's check boxes and radios as they are now.
    virtual bool IsEnabled(int control) const;
    // The colour of a swatch, reached by the swatch's id or its ">" button's; null for others.
    virtual ColorRef* Color(int /*control*/) { return nullptr; }
    virtual FontChoice* Font(int /*button*/) { return nullptr; }
    // The first edit, in tab order, whose value the settings cannot take; none when OK may
    // close the dialog.
    virtual std::optional<SettingsRefusal> Validate() const = 0;

    const SettingsControl* Find(int control) const;

protected:
    // The refusal of an integer edit outside its range in the control table.
    std::optional<SettingsRefusal> CheckInteger(int control, long value) const;
};

// "Color Ruler Settings".
class ColorRulerDlg : public SettingsDialog {
public:
    static constexpr int kStyleList = 1066;
    static constexpr int kModeList = 1067;
    static constexpr int kMinimumEdit = 1068;
    static constexpr int kMaximumEdit = 1074;
    static constexpr int kAutoScaleCheck = 1000;
    static constexpr int kMajorEdit = 1075;
    static constexpr int kMinorEdit = 1076;
    static constexpr int kLeftEdit = 1072;
    static constexpr int kTopEdit = 1071;
    static constexpr int kWidthEdit = 1070;
    static constexpr int kHeightEdit = 1069;
    static constexpr int kFrameCheck = 1077;
    static constexpr int kFontButton = 1073;

    int Template() const override { return IDD_COLOR_RULER; }
    const char* Caption() const override { return "Color Ruler Settings"; }
    const std::vector<SettingsControl>& Controls() const override;
    FontChoice* Font(int button) override { return button == kFontButton ? &labelFont : nullptr; }
    // With auto scale off: both limits finite and the minimum not above the maximum.
    std::optional<SettingsRefusal> Validate() const override;

    // With auto scale set, the limit edits show the auto range, whichever comes first.
    void SetAutoRange(double minimum, double maximum);
    void SetDisplay(int left, int top, int width, int height, int withFrame, const LogFont& font, ColorRef color);
    void GetDisplay(int& left, int& top, int& width, int& height, int& withFrame, LogFont& font,
                    ColorRef& color) const;
    void SetData(int style, int scaleMode, double minimum, double maximum, int autoScale, int majorCount,
                 int minorCount);
    // The limits are the auto range while auto scale is set, whatever the edits hold.
    void GetData(int& style, int& scaleMode, double& minimum, double& maximum, int& autoScale, int& majorCount,
                 int& minorCount) const;

    int style = 0;
    int scaleMode = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    int autoScale = 0;
    int majorCount = 10;
    int minorCount = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int withFrame = 0;
    FontChoice labelFont;
    double autoMinimum = 0.0;
    double autoMaximum = 0.0;
};

// "Vector Scale".
class VectorScaleDlg : public SettingsDialog {
public:
    static constexpr int kLocationXEdit = 1062;
    static constexpr int kLocationYEdit = 1063;
    static constexpr int kLengthEdit = 1034;
    static constexpr int kWidthEdit = 1061;
    static constexpr int kReferenceEdit = 1035;
    static constexpr int kAutoScaleCheck = 1000;
    static constexpr int kFontButton = 1064;

    int Template() const override { return IDD_VECTOR_SCALE; }
    const char* Caption() const override { return "Vector Scale"; }
    const std::vector<SettingsControl>& Controls() const override;
    FontChoice* Font(int button) override { return button == kFontButton ? &labelFont : nullptr; }
    // With auto scale off the reference value must be positive and finite: arrows of any
    // other reference cannot be drawn.
    std::optional<SettingsRefusal> Validate() const override;

    // With auto scale set, the reference edit shows the auto reference, whichever comes first.
    void SetAutoReference(double reference);
    void SetData(int locationX, int locationY, int scaleLength, int scaleWidth, double reference, int autoScale,
                 const LogFont& font, ColorRef color);
    // The reference is the auto reference while auto scale is set, whatever the edit holds.
    void GetData(int& locationX, int& locationY, int& scaleLength, int& scaleWidth, double& reference,
                 int& autoScale, LogFont& font, ColorRef& color) const;

    int locationX = 0;
    int locationY = 0;
    int scaleLength = 0;
    int scaleWidth = 0;
    double reference = 0.0;
    int autoScale = 0;
    FontChoice labelFont;
    double autoReference = 0.0;
};

// "Vector Arrow".
class VectorViewDlg : public SettingsDialog {
public:
    static constexpr int kStyleList = 1016;
    static constexpr int kWidthEdit = 1065;
    static constexpr int kFixedRadio = 1030;
    static constexpr int kProportionalRadio = 1031;
    static constexpr int kFixedEdit = 1037;
    static constexpr int kPercentEdit = 1038;
    static constexpr int kColorSwatch = 1092;
    static constexpr int kColorButton = 1093;

    enum HeadMode { kFixed = 0, kProportional = 1 };
    static constexpr int kDefaultFixedHead = 20;
    static constexpr int kDefaultPercentHead = 10;

    int Template() const override { return IDD_VECTOR_VIEW; }
    const char* Caption() const override { return "Vector Arrow"; }
    const std::vector<SettingsControl>& Controls() const override;
    bool IsEnabled(int control) const override;
    ColorRef* Color(int control) override;
    std::optional<SettingsRefusal> Validate() const override;

    // The style list's entries give the pen styles they name; a style no entry names opens
    // on "Solid line".
    static int StyleOfItem(int item);
    static int ItemOfStyle(int style);

    // A negative head length opens "Proportional (%)" on its percentage, any other "Fixed at"
    // on the length; the other edit keeps its default.
    void SetData(int lineStyle, int lineWidth, int headLength, ColorRef color);
    // The head length is minus the percentage for "Proportional (%)", else the fixed edit.
    void GetData(int& lineStyle, int& lineWidth, int& headLength, ColorRef& color) const;

    int styleItem = 0;
    int lineWidth = 1;
    int headMode = kFixed;
    int fixedHead = kDefaultFixedHead;
    int percentHead = kDefaultPercentHead;
    ColorRef color = 0;
};

// "Cell View".
class CellViewDlg : public SettingsDialog {
public:
    static constexpr int kShowEdgesCheck = 1054;
    static constexpr int kStyleList = 1048;
    static constexpr int kWidthEdit = 1049;
    static constexpr int kColorSwatch = 1086;
    static constexpr int kColorButton = 1087;
    static constexpr int kShowIdCheck = 1055;
    static constexpr int kFontButton = 1047;

    int Template() const override { return IDD_CELL_VIEW; }
    const char* Caption() const override { return "Cell View"; }
    const std::vector<SettingsControl>& Controls() const override;
    bool IsEnabled(int control) const override;
    ColorRef* Color(int control) override;
    FontChoice* Font(int button) override { return button == kFontButton ? &idFont : nullptr; }
    std::optional<SettingsRefusal> Validate() const override;

    // "Automatic" stands for a style no other entry names and gives a solid pen.
    static int StyleOfItem(int item);
    static int ItemOfStyle(int style);

    void SetData(int showEdges, int edgeStyle, int edgeWidth, ColorRef edgeColor, int showId, const LogFont& font,
                 ColorRef fontColor);
    void GetData(int& showEdges, int& edgeStyle, int& edgeWidth, ColorRef& edgeColor, int& showId, LogFont& font,
                 ColorRef& fontColor) const;

    int showEdges = 0;
    int styleItem = 0;
    int edgeWidth = 1;
    ColorRef edgeColor = 0;
    int showId = 0;
    FontChoice idFont;
};

// "Contour View".
class ContourViewDlg : public SettingsDialog {
public:
    static constexpr int kShowLinesCheck = 1058;
    static constexpr int kFillCheck = 1057;
    static constexpr int kStyleList = 1051;
    static constexpr int kWidthEdit = 1050;
    static constexpr int kColorSwatch = 1089;
    static constexpr int kColorButton = 1088;

    int Template() const override { return IDD_CONTOUR_VIEW; }
    const char* Caption() const override { return "Contour View"; }
    const std::vector<SettingsControl>& Controls() const override;
    bool IsEnabled(int control) const override;
    ColorRef* Color(int control) override;
    std::optional<SettingsRefusal> Validate() const override;

    // The style list's entries give the pen styles they name, "Automatic" a solid pen; a
    // style no other entry names opens on "Automatic".
    static int StyleOfItem(int item);
    static int ItemOfStyle(int style);

    void SetData(int showLines, int fillZones, int lineStyle, int lineWidth, ColorRef color);
    void GetData(int& showLines, int& fillZones, int& lineStyle, int& lineWidth, ColorRef& color) const;

    int showLines = 0;
    int fillZones = 0;
    int styleItem = 0;
    int lineWidth = 1;
    ColorRef color = 0;
};

// "Node View".
class NodeViewDlg : public SettingsDialog {
public:
    static constexpr int kShowSymbolCheck = 1045;
    static constexpr int kShapeList = 1039;
    static constexpr int kSizeEdit = 1042;
    static constexpr int kPenWidthEdit = 1022;
    static constexpr int kForegroundSwatch = 1090;
    static constexpr int kForegroundButton = 1091;
    static constexpr int kFillSwatch = 1092;
    static constexpr int kFillButton = 1093;
    static constexpr int kShowIdCheck = 1046;
    static constexpr int kOffsetXEdit = 1043;
    static constexpr int kOffsetYEdit = 1044;
    static constexpr int kFontButton = 1047;

    int Template() const override { return IDD_NODE_VIEW; }
    const char* Caption() const override { return "Node View"; }
    const std::vector<SettingsControl>& Controls() const override;
    bool IsEnabled(int control) const override;
    ColorRef* Color(int control) override;
    FontChoice* Font(int button) override { return button == kFontButton ? &idFont : nullptr; }
    std::optional<SettingsRefusal> Validate() const override;

    // The shape is the list entry's number.
    void SetData(int showSymbol, int shape, int size, int penWidth, ColorRef foreground, ColorRef fill, int showId,
                 int offsetX, int offsetY, const LogFont& font, ColorRef fontColor);
    void GetData(int& showSymbol, int& shape, int& size, int& penWidth, ColorRef& foreground, ColorRef& fill,
                 int& showId, int& offsetX, int& offsetY, LogFont& font, ColorRef& fontColor) const;

    int showSymbol = 0;
    int shape = 0;
    int size = 1;
    int penWidth = 1;
    ColorRef foreground = 0;
    ColorRef fill = 0;
    int showId = 0;
    int offsetX = 0;
    int offsetY = 0;
    FontChoice idFont;
};

// Shows a dialog modally: true for OK (after the dialog's Validate accepted it), false for
// Cancel. The window layer shows the real dialogs; tests answer from a script.
class SettingsDialogRunner {
public:
    virtual ~SettingsDialogRunner() = default;
    virtual bool Run(ColorRulerDlg& dlg) = 0;
    virtual bool Run(VectorScaleDlg& dlg) = 0;
    virtual bool Run(VectorViewDlg& dlg) = 0;
    virtual bool Run(CellViewDlg& dlg) = 0;
    virtual bool Run(ContourViewDlg& dlg) = 0;
    virtual bool Run(NodeViewDlg& dlg) = 0;
};

// The view's settings commands: the dialog is filled from the drawing object and run; on OK
// with settings it accepts, they go back into the object and the view repaints at once
// through `host`. Cancel changes nothing. Each returns whether the settings were applied.
bool OnColorRulerSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);
bool OnVectorScaleSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);
bool OnVectorViewSettings(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);
bool OnNodeViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);
bool OnCellViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);
bool OnContourViewProperties(CQuarnPostView& view, ViewHost& host, SettingsDialogRunner& runner);

}  // namespace quarn::post
