// The display settings dialogs without windows: their refusals, which controls their check
// boxes and radios enable, the pen-style lists read both ways, and the view's settings
// commands filling a dialog from its drawing object and writing it back on OK only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SettingsDialogs.h"
#include "QuarnPost/core/ViewHost.h"

using namespace quarn::post;

namespace {

// Non-finite inputs for the refusal table: a NaN or infinite ruler limit is refused as "not a
// number", while an infinite vector reference is refused as "not greater than 0".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Answers each dialog by a script: the script edits the dialog and says OK (true) or Cancel.
struct ScriptedRunner : SettingsDialogRunner {
    // Each script defaults to saying OK without edits, so a test replaces only the scripts it
    // cares about; the first test runs all six commands on these defaults.
    std::function<bool(ColorRulerDlg&)> ruler = [](ColorRulerDlg&) { return true; };
    std::function<bool(VectorScaleDlg&)> scale = [](VectorScaleDlg&) { return true; };
    std::function<bool(VectorViewDlg&)> arrow = [](VectorViewDlg&) { return true; };
    std::function<bool(CellViewDlg&)> cell = [](CellViewDlg&) { return true; };
    std::function<bool(ContourViewDlg&)> contour = [](ContourViewDlg&) { return true; };
    std::function<bool(NodeViewDlg&)> node = [](NodeViewDlg&) { return true; };
    // Counts every Run call across all six overloads, cancelled ones included; one pass over
    // kCommands adds 6.
    int runs = 0;

    // The comma operator bumps the count before the script runs, so a script that returns false is
    // still counted.
    bool Run(ColorRulerDlg& d) override { return ++runs, ruler(d); }
    bool Run(VectorScaleDlg& d) override { return ++runs, scale(d); }
    bool Run(VectorViewDlg& d) override { return ++runs, arrow(d); }
    bool Run(CellViewDlg& d) override { return ++runs, cell(d); }
    bool Run(ContourViewDlg& d) override { return ++runs, contour(d); }
    bool Run(NodeViewDlg& d) override { return ++runs, node(d); }
};

// Members are built in declaration order, so docHost must come before doc, and doc and host before
// view, since each is handed to the next one's constructor.
struct ViewFixture {
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    ScriptedRunner runner;
};

// Weight and italic are fixed, so two fonts from this helper differ only by height and face. Equal
// arguments give equal LogFonts, which the font checks compare against.
LogFont Font(int height, const char* face) {
    LogFont f;
    f.height = height;
    f.weight = 700;
    f.italic = true;
    f.faceName = face;
    return f;
}

// Every setting of the six dialogs as its drawing objects hold it, to compare before and after.
struct Settings {
    // Index layout follows the getter calls below. cellInts holds show flags in [0..1], edge style
    // and width in [2..3] and contour flags in [4..5]. nodeInts holds shape, size, background and
    // pen in [0..3], show flags in [4..5] and ID offsets in [6..7].
    int rulerInts[5] = {};
    double rulerRange[2] = {};
    int rulerDisplay[5] = {};
    LogFont rulerFont;
    ColorRef rulerColor = 0;
    int scaleInts[5] = {};
    double reference = 0.0;
    LogFont scaleFont;
    ColorRef scaleColor = 0;
    int arrowInts[3] = {};
    ColorRef arrowColor = 0;
    int cellInts[6] = {};
    ColorRef cellColors[3] = {};
    LogFont cellFont;
    int nodeInts[8] = {};
    ColorRef nodeColors[3] = {};
    LogFont nodeFont;

    // Reads every getter once into the arrays; the short pointer aliases only shorten the
    // out-parameter lists.
    explicit Settings(const CQuarnPostView& v) {
        int* r = rulerInts;
        v.Ruler.GetScale(r[0], r[1], r[2], r[3], r[4], rulerRange[0], rulerRange[1]);
        int* d = rulerDisplay;
        v.Ruler.GetDisplay(d[0], d[1], d[2], d[3], d[4], rulerFont, rulerColor);
        int* s = scaleInts;
        v.Arrows.GetScale(s[0], s[1], s[2], s[3], s[4], reference, scaleFont, scaleColor);
        v.Arrows.GetArrowStyle(arrowInts[0], arrowInts[1], arrowInts[2], arrowColor);
        int* c = cellInts;
        v.CellPainter.GetShowFlags(c[0], c[1]);
        v.CellPainter.GetEdgeStyle(c[2], c[3], cellColors[0]);
        v.CellPainter.GetContourFlags(c[4], c[5]);
        int contourStyle = 0, contourWidth = 0;
        v.CellPainter.GetContourLineStyle(contourStyle, contourWidth, cellColors[1]);
        v.CellPainter.GetIdFont(cellFont, cellColors[2]);
        int* n = nodeInts;
        v.NodePainter.GetSymbol(n[0], n[1], n[2], n[3], nodeColors[0], nodeColors[1]);
        v.NodePainter.GetShowFlags(n[4], n[5]);
        v.NodePainter.GetIdFont(n[6], n[7], nodeFont, nodeColors[2]);
    }
};

// Int and colour arrays are compared bytewise over their whole size, doubles with ==, and fonts
// with their own operator==.
bool operator==(const Settings& a, const Settings& b) {
    return std::memcmp(a.rulerInts, b.rulerInts, sizeof a.rulerInts) == 0 &&
           a.rulerRange[0] == b.rulerRange[0] && a.rulerRange[1] == b.rulerRange[1] &&
           std::memcmp(a.rulerDisplay, b.rulerDisplay, sizeof a.rulerDisplay) == 0 && a.rulerFont == b.rulerFont &&
           a.rulerColor == b.rulerColor && std::memcmp(a.scaleInts, b.scaleInts, sizeof a.scaleInts) == 0 &&
           a.reference == b.reference && a.scaleFont == b.scaleFont && a.scaleColor == b.scaleColor &&
           std::memcmp(a.arrowInts, b.arrowInts, sizeof a.arrowInts) == 0 && a.arrowColor == b.arrowColor &&
           std::memcmp(a.cellInts, b.cellInts, sizeof a.cellInts) == 0 &&
           std::memcmp(a.cellColors, b.cellColors, sizeof a.cellColors) == 0 && a.cellFont == b.cellFont &&
           std::memcmp(a.nodeInts, b.nodeInts, sizeof a.nodeInts) == 0 &&
           std::memcmp(a.nodeColors, b.nodeColors, sizeof a.nodeColors) == 0 && a.nodeFont == b.nodeFont;
}

// Settings away from every default, each one a value of its own.
void SetDistinctSettings(CQuarnPostView& v) {
    // The auto range (-3.5, 7.25) differs from the typed limits 0.5 and 9.5, so a dialog that
    // showed or returned the wrong pair would show up in the comparisons.
    v.Ruler.SetAutoRange(-3.5, 7.25);
    v.Ruler.SetScale(0, ColorRuler::kLeapedColor, ColorRuler::kLogarithmic, 7, 3, 0.5, 9.5);
    v.Ruler.SetDisplay(11, 12, 13, 14, 1, Font(15, "Ruler"), Rgb(1, 2, 3));
    v.Arrows.SetAutoReference(4.5);
    v.Arrows.SetScale(0, 21, 22, 23, 24, 2.75, Font(25, "Legend"), Rgb(4, 5, 6));
    v.Arrows.SetArrowStyle(17, 2, 3, Rgb(7, 8, 9));
    v.CellPainter.SetShowFlags(1, 1);
    v.CellPainter.SetEdgeStyle(3, 4, Rgb(10, 11, 12));
    v.CellPainter.SetIdFont(Font(16, "Cell"), Rgb(13, 14, 15));
    v.CellPainter.SetContourFlags(1, 0);
    v.CellPainter.SetContourLineStyle(2, 6, Rgb(16, 17, 18));
    // Background 1 and the foreground colour are checked later: no node control edits them, yet OK
    // must return them unchanged.
    v.NodePainter.SetSymbol(PostNode::kSquare, 9, 1, 2, Rgb(19, 20, 21), Rgb(22, 23, 24));
    v.NodePainter.SetShowFlags(1, 1);
    // A negative X offset keeps the ID offsets distinct from every other integer set here.
    v.NodePainter.SetIdFont(-4, 5, Font(17, "Node"), Rgb(25, 26, 27));
}

using Command = bool (*)(CQuarnPostView&, ViewHost&, SettingsDialogRunner&);
// Each command fills its dialog from the view, runs it through the runner and reports true only
// when the dialog was accepted and written back. The two tests that loop over this array expect
// that a false return leaves no repaint.
const Command kCommands[] = {OnColorRulerSettings,  OnVectorScaleSettings,   OnVectorViewSettings,
                             OnNodeViewProperties, OnCellViewProperties, OnContourViewProperties};

// Every field makes a full round trip from the drawing object through the dialog and back. Each
// accepted command must add exactly one repaint.
TEST(ViewerSettingsDialogs, OkWithoutChangesKeepsEverySettingAndRepaintsOnce) {
    ViewFixture f;
    SetDistinctSettings(f.view);
    const Settings before(f.view);
    for (Command command : kCommands) {
        const int repaints = f.host.repaints;
        EXPECT_TRUE(command(f.view, f.host, f.runner));
        EXPECT_EQ(f.host.repaints, repaints + 1);
    }
    EXPECT_EQ(f.runner.runs, 6);
    EXPECT_TRUE(Settings(f.view) == before);
}

// The scripts use comma expressions that edit fields and then yield the Cancel or OK result.
TEST(ViewerSettingsDialogs, CancelOrARefusedDialogChangesNothing) {
    ViewFixture f;
    SetDistinctSettings(f.view);
    const Settings before(f.view);
    // Every field edited, then Cancel.
    f.runner.ruler = [](ColorRulerDlg& d) { return d.majorCount = 2, d.minimum = -1, d.withFrame = 0, false; };
    f.runner.scale = [](VectorScaleDlg& d) { return d.reference = 9, d.locationX = 0, false; };
    f.runner.arrow = [](VectorViewDlg& d) { return d.lineWidth = 9, d.headMode = VectorViewDlg::kProportional, false; };
    f.runner.cell = [](CellViewDlg& d) { return d.showEdges = 0, d.edgeColor = 0, false; };
    f.runner.contour = [](ContourViewDlg& d) { return d.fillZones = 1, d.lineWidth = 2, false; };
    f.runner.node = [](NodeViewDlg& d) { return d.shape = 0, d.idFont.color = 0, false; };
    // Cancel must discard every edit, so each command returns false.
    for (Command command : kCommands) EXPECT_FALSE(command(f.view, f.host, f.runner));
    // OK from a runner that skipped validation: the values the drawing cannot take stay out.
    f.runner.ruler = [](ColorRulerDlg& d) { return d.minimum = 20, d.maximum = 10, true; };
    f.runner.scale = [](VectorScaleDlg& d) { return d.reference = 0, true; };
    f.runner.arrow = [](VectorViewDlg& d) { return d.lineWidth = 0, true; };
    f.runner.cell = [](CellViewDlg& d) { return d.edgeWidth = 51, true; };
    f.runner.contour = [](ContourViewDlg& d) { return d.lineWidth = 0, true; };
    f.runner.node = [](NodeViewDlg& d) { return d.size = 101, true; };
    // The commands validate after OK themselves, so a runner that skips validation still cannot
    // write refused values.
    for (Command command : kCommands) EXPECT_FALSE(command(f.view, f.host, f.runner));
    // Neither a Cancel nor a refusal repaints.
    EXPECT_EQ(f.host.repaints, 0);
    EXPECT_TRUE(Settings(f.view) == before);
}

TEST(ViewerSettingsDialogs, OkWritesEachDialogIntoItsDrawingObject) {
    ViewFixture f;
    SetDistinctSettings(f.view);
    f.runner.ruler = [](ColorRulerDlg& d) {
        // The dialog opens on the values SetDistinctSettings stored: leaped-colour style and typed
        // minimum 0.5.
        EXPECT_EQ(d.style, ColorRuler::kLeapedColor);
        EXPECT_EQ(d.minimum, 0.5);
        d.majorCount = 4;
        d.minorCount = 2;
        d.minimum = -2.0;
        d.maximum = 6.0;
        d.height = 300;
        *d.Font(ColorRulerDlg::kFontButton) = FontChoice{Font(30, "Chosen"), Rgb(200, 0, 0)};
        return true;
    };
    ASSERT_TRUE(OnColorRulerSettings(f.view, f.host, f.runner));
    // Counts and range take effect at once: the levels follow.
    EXPECT_EQ(f.view.Ruler.LevelCount(), 8);
    EXPECT_EQ(f.view.Ruler.Minimum(), -2.0);
    EXPECT_EQ(f.view.Ruler.Levels().back(), 6.0);
    // The dialog's height lands in the ruler's size as cy.
    EXPECT_EQ(f.view.Ruler.GetSize().cy, 300);
    int left, top, width, height, frame;
    LogFont font;
    ColorRef color;
    f.view.Ruler.GetDisplay(left, top, width, height, frame, font, color);
    EXPECT_EQ(font, Font(30, "Chosen"));
    EXPECT_EQ(color, Rgb(200, 0, 0));

    f.runner.node = [](NodeViewDlg& d) {
        d.shape = PostNode::kCircle;
        // 100 is the largest node size Validate accepts; 101 is refused in the table below.
        d.size = 100;
        *d.Color(NodeViewDlg::kFillButton) = Rgb(1, 1, 1);
        d.offsetX = 8;
        d.showId = 0;
        return true;
    };
    ASSERT_TRUE(OnNodeViewProperties(f.view, f.host, f.runner));
    int shape, size, background, pen, showSymbol, showId, dx, dy;
    ColorRef fg, fill;
    f.view.NodePainter.GetSymbol(shape, size, background, pen, fg, fill);
    f.view.NodePainter.GetShowFlags(showSymbol, showId);
    f.view.NodePainter.GetIdFont(dx, dy, font, color);
    EXPECT_EQ(shape, PostNode::kCircle);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(background, 1);  // no control shows it; it goes back as it came
    EXPECT_EQ(fill, Rgb(1, 1, 1));
    // The foreground was never edited and keeps the colour SetDistinctSettings gave it.
    EXPECT_EQ(fg, Rgb(19, 20, 21));
    EXPECT_EQ(showId, 0);
    EXPECT_EQ(dx, 8);
    // One repaint from each of the two accepted commands.
    EXPECT_EQ(f.host.repaints, 2);
}

TEST(ViewerSettingsDialogs, AutoScaleShowsAndReturnsTheAutoValues) {
    ViewFixture f;
    // Auto scale shows the value range, so the dialog must open on 2 and 8.
    f.view.Ruler.SetValueRange(2.0, 8.0);  // auto scale is on from the start
    f.runner.ruler = [](ColorRulerDlg& d) {
        EXPECT_EQ(d.autoScale, 1);
        EXPECT_EQ(d.minimum, 2.0);
        EXPECT_EQ(d.maximum, 8.0);
        // Validate skips the limits under auto scale, and the command does not write them back.
        d.minimum = 100.0;  // ignored, and not refused either
        d.maximum = -5.0;
        return true;
    };
    ASSERT_TRUE(OnColorRulerSettings(f.view, f.host, f.runner));
    EXPECT_EQ(f.view.Ruler.Minimum(), 2.0);
    EXPECT_EQ(f.view.Ruler.Maximum(), 8.0);

    // Switched off, the typed limits count.
    f.runner.ruler = [](ColorRulerDlg& d) { return d.autoScale = 0, d.minimum = 1.0, d.maximum = 3.0, true; };
    ASSERT_TRUE(OnColorRulerSettings(f.view, f.host, f.runner));
    EXPECT_EQ(f.view.Ruler.Minimum(), 1.0);
    EXPECT_EQ(f.view.Ruler.Maximum(), 3.0);

    // The auto range reaches the edits whichever of its setters comes first.
    ColorRulerDlg late;
    late.SetData(0, 0, 1.0, 3.0, 1, 10, 1);
    // The auto range arrives after SetData's 1.0 and 3.0, yet the limit edits end on -1 and 4.
    late.SetAutoRange(-1.0, 4.0);
    EXPECT_EQ(late.minimum, -1.0);
    EXPECT_EQ(late.maximum, 4.0);

    // The arrow scale's auto mode is on here, since the typed reference below is ignored.
    f.view.Arrows.SetReferenceValue(3.5);
    f.runner.scale = [](VectorScaleDlg& d) {
        EXPECT_EQ(d.reference, 3.5);
        // Outside auto scale, a reference of 0 is refused (see the refusal table); here it is
        // neither refused nor stored.
        d.reference = 0.0;  // ignored under auto scale
        return true;
    };
    ASSERT_TRUE(OnVectorScaleSettings(f.view, f.host, f.runner));
    EXPECT_EQ(f.view.Arrows.ReferenceValue(), 3.5);
    // With auto scale off, the typed 0.25 is stored.
    f.runner.scale = [](VectorScaleDlg& d) { return d.autoScale = 0, d.reference = 0.25, true; };
    ASSERT_TRUE(OnVectorScaleSettings(f.view, f.host, f.runner));
    EXPECT_EQ(f.view.Arrows.ReferenceValue(), 0.25);
}

TEST(ViewerSettingsDialogs, RefusalsNameTheMessageAndTheControl) {
    const std::string between1And50 = "Please enter an integer between 1 and 50.";
    // Bounds the table pins: major 1..50, minor 1..10, finite limits with minimum no greater than
    // maximum unless auto scale, and a finite reference above 0 unless auto scale. Percent is
    // 0..100 only in proportional mode, a fixed head length is unchecked, widths and pen are
    // 1..50, and node size is 1..100.
    const struct {
        const char* what;
        std::function<std::optional<SettingsRefusal>()> validate;
        std::string message;  // empty: accepted
        // Ignored when the message is empty.
        int control;
    } cases[] = {
        {"major 0", [] { ColorRulerDlg d; d.majorCount = 0; return d.Validate(); }, between1And50,
         ColorRulerDlg::kMajorEdit},
        {"major 51", [] { ColorRulerDlg d; d.majorCount = 51; return d.Validate(); }, between1And50,
         ColorRulerDlg::kMajorEdit},
        {"major 50, minor 10", [] { ColorRulerDlg d; d.majorCount = 50; d.minorCount = 10; return d.Validate(); },
         "", 0},
        {"minor 11", [] { ColorRulerDlg d; d.minorCount = 11; return d.Validate(); },
         "Please enter an integer between 1 and 10.", ColorRulerDlg::kMinorEdit},
        {"minimum above maximum", [] { ColorRulerDlg d; d.minimum = 2; d.maximum = 1; return d.Validate(); },
         "Please enter a minimum no greater than the maximum.", ColorRulerDlg::kMinimumEdit},
        {"equal limits", [] { ColorRulerDlg d; d.minimum = d.maximum = 1; return d.Validate(); }, "", 0},
        {"minimum NaN", [] { ColorRulerDlg d; d.minimum = kNaN; return d.Validate(); }, "Please enter a number.",
         ColorRulerDlg::kMinimumEdit},
        {"maximum infinite", [] { ColorRulerDlg d; d.maximum = kInf; return d.Validate(); },
         "Please enter a number.", ColorRulerDlg::kMaximumEdit},
        {"auto scale, limits reversed and NaN",
         [] { ColorRulerDlg d; d.autoScale = 1; d.minimum = kNaN; d.maximum = -1; return d.Validate(); }, "", 0},
        {"reference 0", [] { VectorScaleDlg d; d.reference = 0; return d.Validate(); },
         "Please enter a number greater than 0.", VectorScaleDlg::kReferenceEdit},
        {"reference negative", [] { VectorScaleDlg d; d.reference = -1; return d.Validate(); },
         "Please enter a number greater than 0.", VectorScaleDlg::kReferenceEdit},
        {"reference infinite", [] { VectorScaleDlg d; d.reference = kInf; return d.Validate(); },
         "Please enter a number greater than 0.", VectorScaleDlg::kReferenceEdit},
        {"reference 0 under auto scale", [] { VectorScaleDlg d; d.autoScale = 1; return d.Validate(); }, "", 0},
        {"arrow width 0", [] { VectorViewDlg d; d.lineWidth = 0; return d.Validate(); }, between1And50,
         VectorViewDlg::kWidthEdit},
        {"percent 101", [] { VectorViewDlg d; d.headMode = 1; d.percentHead = 101; return d.Validate(); },
         "Please enter an integer between 0 and 100.", VectorViewDlg::kPercentEdit},
        {"percent 101 while fixed", [] { VectorViewDlg d; d.percentHead = 101; return d.Validate(); }, "", 0},
        {"fixed -5", [] { VectorViewDlg d; d.fixedHead = -5; return d.Validate(); }, "", 0},
        {"cell width 0", [] { CellViewDlg d; d.edgeWidth = 0; return d.Validate(); }, between1And50,
         CellViewDlg::kWidthEdit},
        {"contour width 51", [] { ContourViewDlg d; d.lineWidth = 51; return d.Validate(); }, between1And50,
         ContourViewDlg::kWidthEdit},
        {"node size 101", [] { NodeViewDlg d; d.size = 101; return d.Validate(); },
         "Please enter an integer between 1 and 100.", NodeViewDlg::kSizeEdit},
        {"node size 100", [] { NodeViewDlg d; d.size = 100; return d.Validate(); }, "", 0},
        {"node pen 0", [] { NodeViewDlg d; d.penWidth = 0; return d.Validate(); }, between1And50,
         NodeViewDlg::kPenWidthEdit},
    };
    for (const auto& c : cases) {
        // Labels any failure in this iteration with the case's name.
        SCOPED_TRACE(c.what);
        const auto refusal = c.validate();
        if (c.message.empty()) {
            // gtest evaluates the streamed text only when the expectation fails, which is when a
            // refusal exists, so the dereference only runs on a present value.
            EXPECT_FALSE(refusal) << refusal->message;
        } else {
            // A missing refusal ends the whole test here, before the fields are read.
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_EQ(refusal->control, c.control);
        }
    }
}

TEST(ViewerSettingsDialogs, ChecksAndRadiosEnableTheirGroups) {
    // Collects IsEnabled for each id in order, so a group's states compare as one vector.
    const auto enabled = [](const SettingsDialog& d, std::vector<int> ids) {
        std::vector<bool> states;
        for (int id : ids) states.push_back(d.IsEnabled(id));
        return states;
    };
    using V = std::vector<bool>;

    NodeViewDlg node;
    node.SetData(1, 0, 2, 1, 0, 0, 1, 2, 2, LogFont{}, 0);
    const std::vector<int> symbolGroup = {1039, 1090, 1091, 1092, 1093, 1042, 1022};
    const std::vector<int> idGroup = {1043, 1044, 1047};
    // After SetData both the symbol group and the ID group start enabled.
    EXPECT_EQ(enabled(node, symbolGroup), V(7, true));
    EXPECT_EQ(enabled(node, idGroup), V(3, true));
    node.showId = 0;  // "Show &node ID" unchecked: offsets and font button go at once
    EXPECT_EQ(enabled(node, idGroup), V(3, false));
    EXPECT_EQ(enabled(node, symbolGroup), V(7, true));
    node.showSymbol = 0;
    EXPECT_EQ(enabled(node, symbolGroup), V(7, false));
    // The show-ID check sits outside the symbol group, so hiding the symbol leaves it usable.
    EXPECT_TRUE(node.IsEnabled(NodeViewDlg::kShowIdCheck));

    CellViewDlg cell;
    cell.SetData(0, 0, 1, 0, 1, LogFont{}, 0);
    // Edges off and ID on: the four edge controls are disabled and the ID font control stays
    // enabled.
    EXPECT_EQ(enabled(cell, {1048, 1049, 1086, 1087, 1047}), (V{false, false, false, false, true}));
    cell.showEdges = 1;
    cell.showId = 0;
    // Flipping both checks swaps every state, so each group follows only its own check.
    EXPECT_EQ(enabled(cell, {1048, 1049, 1086, 1087, 1047}), (V{true, true, true, true, false}));

    ContourViewDlg contour;
    contour.SetData(0, 1, 0, 1, 0);
    // Lines off disables the four line controls; the fifth id is not governed by that check.
    EXPECT_EQ(enabled(contour, {1051, 1050, 1089, 1088, 1057}), (V{false, false, false, false, true}));
    contour.showLines = 1;
    EXPECT_EQ(enabled(contour, {1051, 1050, 1089, 1088}), V(4, true));

    // A negative head length opens on its percentage, the fixed edit on its default, disabled.
    VectorViewDlg arrow;
    // A head length of -25 is read as 25 percent. The fixed edit falls back to 20.
    arrow.SetData(0, 1, -25, 0);
    EXPECT_EQ(arrow.headMode, VectorViewDlg::kProportional);
    EXPECT_EQ(arrow.percentHead, 25);
    EXPECT_EQ(arrow.fixedHead, 20);
    // The first id follows fixed mode and the second follows proportional mode, as the swap below
    // confirms.
    EXPECT_EQ(enabled(arrow, {1037, 1038}), (V{false, true}));
    arrow.headMode = VectorViewDlg::kFixed;
    EXPECT_EQ(enabled(arrow, {1037, 1038}), (V{true, false}));
    int style, width, head;
    ColorRef color;
    // In fixed mode GetData returns the fixed edit, here the default 20.
    arrow.GetData(style, width, head, color);
    EXPECT_EQ(head, 20);
    // A fixed length typed negative is stored so, and then reads as a percentage.
    arrow.fixedHead = -5;
    arrow.GetData(style, width, head, color);
    // The fixed value goes out unchanged, sign included.
    EXPECT_EQ(head, -5);
    // Reloading -5 takes the proportional path, giving 5 percent and resetting the fixed edit to
    // 20.
    arrow.SetData(0, 1, head, 0);
    EXPECT_EQ(arrow.headMode, VectorViewDlg::kProportional);
    EXPECT_EQ(arrow.percentHead, 5);
    EXPECT_EQ(arrow.fixedHead, 20);
    // A head length of 0 counts as fixed, and the percentage opens on its default 10.
    arrow.SetData(0, 1, 0, 0);
    EXPECT_EQ(arrow.headMode, VectorViewDlg::kFixed);
    EXPECT_EQ(arrow.percentHead, 10);
}

// The pen style an entry's text names.
int NamedStyle(const std::string& entry) {
    static const std::map<std::string, int> styles = {
        {"Automatic", 0}, {"Solid line", 0},  {"Dash line", 1},    {"Dashed line", 1},
        {"Dot line", 2},  {"Dashdot line", 3},
    };
    return styles.at(entry);
}

TEST(ViewerSettingsDialogs, PenListsGiveAndSelectTheStylesTheyName) {
    struct List {
        const char* name;
        const SettingsDialog& dlg;
        int control;
        // Item index to pen style, as the dialog converts on OK.
        int (*styleOfItem)(int);
        // Pen style to item index, as the dialog opens.
        int (*itemOfStyle)(int);
        int fallbackItem;  // opened on for a style no entry names
    };
    const VectorViewDlg arrow;
    const CellViewDlg cell;
    const ContourViewDlg contour;
    const List lists[] = {
        {"Vector Arrow", arrow, VectorViewDlg::kStyleList, VectorViewDlg::StyleOfItem, VectorViewDlg::ItemOfStyle, 0},
        {"Cell View", cell, CellViewDlg::kStyleList, CellViewDlg::StyleOfItem, CellViewDlg::ItemOfStyle, 0},
        {"Contour View", contour, ContourViewDlg::kStyleList, ContourViewDlg::StyleOfItem,
         ContourViewDlg::ItemOfStyle, 0},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        // Find returns null for an id the dialog does not hold.
        const SettingsControl* entry = list.dlg.Find(list.control);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->kind, ControlKind::List);
        const auto& items = entry->items;
        // Every entry's stored style must agree with what its text names.
        for (int item = 0; item < static_cast<int>(items.size()); ++item)
            EXPECT_EQ(list.styleOfItem(item), NamedStyle(items[item])) << items[item];
        // Styles -1 and 5 have no entry, so they must land on the fallback.
        for (int style = -1; style <= 5; ++style) {
            // The entry other than "Automatic" that names the style, else the fallback.
            int expected = list.fallbackItem;
            for (int item = 0; item < static_cast<int>(items.size()); ++item)
                if (std::string(items[item]) != "Automatic" && NamedStyle(items[item]) == style) expected = item;
            EXPECT_EQ(list.itemOfStyle(style), expected) << style;
        }
    }
    // Solid opens on "Solid line" where there is an "Automatic" entry before it.
    EXPECT_STREQ(cell.Find(CellViewDlg::kStyleList)->items[CellViewDlg::ItemOfStyle(0)], "Solid line");
    EXPECT_STREQ(contour.Find(ContourViewDlg::kStyleList)->items[ContourViewDlg::ItemOfStyle(0)], "Solid line");
    // Dash-dot has no Vector Arrow or Contour View entry: it opens on the list's first.
    EXPECT_EQ(VectorViewDlg::ItemOfStyle(3), 0);
    EXPECT_EQ(ContourViewDlg::ItemOfStyle(3), 0);

    // Through the commands: a style 5 edge opens on "Automatic" and OK stores a solid pen;
    // the arrow's "Dot line" draws dots.
    ViewFixture f;
    // Style 5 has no entry, so the list opens on item 0. OK maps that item back to style 0.
    f.view.CellPainter.SetEdgeStyle(5, 1, 0);
    f.runner.cell = [](CellViewDlg& d) {
        EXPECT_EQ(d.styleItem, 0);
        return true;
    };
    ASSERT_TRUE(OnCellViewProperties(f.view, f.host, f.runner));
    int style, width, head;
    ColorRef color;
    f.view.CellPainter.GetEdgeStyle(style, width, color);
    EXPECT_EQ(style, 0);
    // Item 1 in the arrow list maps to style 2.
    f.runner.arrow = [](VectorViewDlg& d) { return d.styleItem = 1, true; };
    ASSERT_TRUE(OnVectorViewSettings(f.view, f.host, f.runner));
    // GetArrowStyle returns the head length first, matching SetArrowStyle's order, so style lands
    // in the second argument.
    f.view.Arrows.GetArrowStyle(head, style, width, color);
    EXPECT_EQ(style, 2);
}

TEST(ViewerSettingsDialogs, ControlTablesCarryTheIdsSwatchesAndFonts) {
    const ColorRulerDlg ruler;
    const VectorScaleDlg scale;
    const VectorViewDlg arrow;
    const CellViewDlg cell;
    const ContourViewDlg contour;
    const NodeViewDlg node;
    const struct {
        const SettingsDialog& dlg;
        int templateId;
        const char* caption;
    } dialogs[] = {
        {ruler, 148, "Color Ruler Settings"}, {scale, 142, "Vector Scale"}, {arrow, 146, "Vector Arrow"},
        {cell, 136, "Cell View"},              {contour, 144, "Contour View"}, {node, 139, "Node View"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.caption);
        EXPECT_EQ(d.dlg.Template(), d.templateId);
        EXPECT_STREQ(d.dlg.Caption(), d.caption);
        std::vector<int> ids;
        for (const auto& c : d.dlg.Controls()) {
            // Static controls all share kStaticControl, so they are left out of the uniqueness
            // check.
            if (c.id == kStaticControl) continue;
            EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 0) << c.id;
            ids.push_back(c.id);
            // Color and Font are reached through a non-const reference; the pointers they return
            // are only compared here.
            auto& dlg = const_cast<SettingsDialog&>(d.dlg);
            // Each swatch and its ">" reach one colour; every font button has its font.
            const bool colored = c.kind == ControlKind::Swatch || c.kind == ControlKind::ColorButton;
            // A colour pointer must exist exactly for swatches and colour buttons, and a font
            // pointer exactly for font buttons.
            EXPECT_EQ(dlg.Color(c.id) != nullptr, colored) << c.id;
            EXPECT_EQ(dlg.Font(c.id) != nullptr, c.kind == ControlKind::FontButton) << c.id;
        }
    }
    NodeViewDlg n;
    // A swatch and its button return the same pointer, so editing one shows in the other.
    EXPECT_EQ(n.Color(NodeViewDlg::kForegroundSwatch), n.Color(NodeViewDlg::kForegroundButton));
    EXPECT_EQ(n.Color(NodeViewDlg::kFillSwatch), n.Color(NodeViewDlg::kFillButton));
    EXPECT_NE(n.Color(NodeViewDlg::kFillSwatch), n.Color(NodeViewDlg::kForegroundSwatch));
    ContourViewDlg c;
    // Both contour colour controls point at the dialog's single color member.
    EXPECT_EQ(c.Color(1089), &c.color);
    EXPECT_EQ(c.Color(1088), &c.color);
}

}  // namespace
