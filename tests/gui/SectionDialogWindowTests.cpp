// The section dialog and the section curve window's three dialogs (Axis Properties, Curve,
// Grid) as windows, worked with real input through the harness on a probe: what each shows
// when it opens, what OK and Cancel hand back, the refusals that keep it open, the controls
// the check boxes leave enabled, and the curve dialog's swatches and colour buttons.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/DialogProbeSupport.h"

using namespace quarn_test;

namespace {

class SectionDialogWindows : public DialogProbeGui {};

TEST_F(SectionDialogWindows, EachDialogOpensOnTheValuesItWasGiven) {
    const std::vector<OpeningRow> cases = {
        {"section", 185,
         {{"control.1095.text", "1.5"}, {"control.1096.text", "-2"}, {"control.1097.text", "10.25"},
          {"control.1068.text", "0.1"}, {"control.1094.checked", "1"}, {"control.1094.text", "&Show section line"}}},
        // x: automatic minimum, both tick marks; y: both grid lines, automatic title.
        {"curve-axis", 188,
         {{"control.1098.checked", "1"}, {"control.1099.checked", "0"}, {"control.1100.checked", "0"},
          {"control.1105.checked", "1"}, {"control.1106.checked", "0"}, {"control.1101.checked", "0"},
          {"control.1107.checked", "1"}, {"control.1108.checked", "0"}, {"control.1110.checked", "0"},
          {"control.1109.checked", "0"}, {"control.1117.checked", "0"}, {"control.1118.checked", "1"},
          {"control.1119.checked", "0"}, {"control.1120.checked", "1"}, {"control.1121.checked", "1"},
          {"control.1103.text", "0"}, {"control.1102.text", "12.5"}, {"control.1104.text", "5"},
          {"control.1068.text", "2"}, {"control.1069.text", "Distance"}, {"control.1114.text", "-3.25"},
          {"control.1115.text", "4"}, {"control.1116.text", "8"}, {"control.1070.text", "4"},
          {"control.1071.text", "Stress sxx"}, {"control.1098.text", "Mi&nimum:"},
          {"control.1111.text", "Ma&ximum:"}, {"control.1100.text", "M&ajor divs:"},
          {"control.1113.text", "M&inor divs:"}, {"control.1117.text", "Tick mark"},
          {"control.1108.text", "Gridlines"}, {"control.1121.text", "Title:"}}},
        // The filled-in text replaces the placeholder with the sample count.
        {"curve-setting", 189,
         {{"control.1068.text", "10"}, {"control.1120.text", "37 points in total."},
          {"control.1112.items", "None\tSolid Line\tDot Line\tDash Line"}, {"control.1112.selection", "2"},
          {"control.1116.text", "2"}, {"control.1117.items", "None\tCircle\tSquare"},
          {"control.1117.selection", "1"}, {"control.1121.text", "6"}, {"control.1119.checked", "1"},
          {"control.1119.text", "Fill Inside"}, {"control.1114.text", ">"}, {"control.1118.text", ">"}}},
        {"curve-grid", 191,
         {{"control.1126.items", "Solid Line\tDot Line\tDash Line"}, {"control.1126.selection", "0"},
          {"control.1129.text", "2"}, {"control.1130.items", "Solid Line\tDot Line\tDash Line"},
          {"control.1130.selection", "1"}, {"control.1133.text", "1"}}},
    };
    std::vector<ProbeRow> rows;
    for (const OpeningRow& c : cases) rows.push_back({c.preset, {}});
    ExpectOpenings(cases, ControlsAfter(rows));
}

TEST_F(SectionDialogWindows, OkHandsBackWhatWasEnteredAndCancelTheOpeningValues) {
    // The curve window's reading of each dialog, as the probe writes it:
    //   section: SX SY EX EY SHOW
    //   curve-axis: XFLAGS YFLAGS | XMIN XMAX XMAJOR XMINOR | YMIN YMAX YMAJOR YMINOR
    //   curve-setting: LINESTYLE WIDTH COLOR | MARKERSTYLE SIZE COLOR FILL | COUNT
    //   curve-grid: MAJORSTYLE WIDTH MINORSTYLE WIDTH
    // with pen styles 0 solid, 1 dash, 2 dot, 5 none.
    const std::string axisOpened = "73 400 | 0 12.5 5 2 | -3.25 4 8 4";
    const std::string curveOpened = "2 2 FF0000 | 1 6 0000FF 1 | 10";
    // Each row: preset, steps, the reading after them and OK, after them and Cancel.
    const std::vector<OkCancelRow> cases = {
        {"section", {}, "1.5 -2 10.25 0.1 1", "1.5 -2 10.25 0.1 1"},
        {"section", {"type:1095:-7.5", "type:1068:1e-3"}, "-7.5 -2 10.25 0.001 1", "1.5 -2 10.25 0.1 1"},
        {"section", {"type:1096:3", "type:1097:0", "check:1094:0"}, "1.5 3 0 0.1 0", "1.5 -2 10.25 0.1 1"},
        {"curve-axis", {}, axisOpened, axisOpened},
        // Minor marks never show without major ones: clearing the major box clears bit 6 too.
        {"curve-axis", {"check:1105:0"}, "1 400 | 0 12.5 5 2 | -3.25 4 8 4", axisOpened},
        // ...and minor grid lines not without major ones (bit 7 needs bit 4).
        {"curve-axis", {"check:1118:0"}, "73 256 | 0 12.5 5 2 | -3.25 4 8 4", axisOpened},
        {"curve-axis", {"check:1098:0", "check:1100:1", "check:1121:0", "check:1109:1"},
         "76 145 | 0 12.5 5 2 | -3.25 4 8 4", axisOpened},
        // A minimum above the maximum is taken: the plot is mirrored.
        {"curve-axis", {"type:1103:20", "type:1104:50", "type:1068:10"}, "73 400 | 20 12.5 50 10 | -3.25 4 8 4",
         axisOpened},
        {"curve-axis", {"type:1114:1e-6", "type:1115:-4", "type:1116:1", "type:1070:1"},
         "73 400 | 0 12.5 5 2 | 1e-06 -4 1 1", axisOpened},
        {"curve-setting", {}, curveOpened, curveOpened},
        // "None" gives the null pen.
        {"curve-setting", {"choose:1112:0"}, "5 2 FF0000 | 1 6 0000FF 1 | 10", curveOpened},
        {"curve-setting", {"choose:1112:3", "type:1116:50"}, "1 50 FF0000 | 1 6 0000FF 1 | 10", curveOpened},
        {"curve-setting", {"choose:1117:2", "type:1121:1", "check:1119:0"}, "2 2 FF0000 | 2 1 0000FF 0 | 10",
         curveOpened},
        // The dialog takes any marker count; the curve window cuts it to the samples.
        {"curve-setting", {"type:1068:99"}, "2 2 FF0000 | 1 6 0000FF 1 | 99", curveOpened},
        {"curve-setting", {"type:1068:-4"}, "2 2 FF0000 | 1 6 0000FF 1 | -4", curveOpened},
        // A chosen colour is the dialog's at once; Cancel afterwards takes it back.
        {"curve-setting", {"colour:00FF80", "click:1114"}, "2 2 00FF80 | 1 6 0000FF 1 | 10", curveOpened},
        {"curve-setting", {"colour:123456", "click:1118"}, "2 2 FF0000 | 1 6 123456 1 | 10", curveOpened},
        {"curve-grid", {}, "0 2 2 1", "0 2 2 1"},
        {"curve-grid", {"choose:1126:2", "type:1129:50"}, "1 50 2 1", "0 2 2 1"},
        {"curve-grid", {"choose:1130:0", "type:1133:7"}, "0 2 0 7", "0 2 2 1"},
    };
    ExpectOkAndCancel(cases);
}

TEST_F(SectionDialogWindows, TheAxisTitlesComeBackAsTyped) {
    struct Case {
        std::vector<std::string> steps;
        std::string titles;  // x, then y, after OK
    } cases[] = {
        {{}, "Distance\tStress sxx"},
        {{"type:1069:Arc length (mm)"}, "Arc length (mm)\tStress sxx"},
        {{"type:1071:sxx / MPa (mean)"}, "Distance\tsxx / MPa (mean)"},
    };
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({"curve-axis", Join(Join(Open("curve-axis"), cases[i].steps),
                                           {"click:1", "dump:" + RowFile(i, "ok.txt"), "post:33000",
                                            "dialog:Axis Properties", "type:1069:Cancelled", "click:2",
                                            "dump:" + RowFile(i, "cancel.txt")})});
    RunRows("gui_step_probe", rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(Describe(cases[i].steps));
        const State ok = ReadState(RowFile(i, "ok.txt")), cancel = ReadState(RowFile(i, "cancel.txt"));
        ASSERT_EQ(ok.count("probe.titles") + cancel.count("probe.titles"), 2u);
        EXPECT_EQ(ok.at("probe.titles"), cases[i].titles);
        // Reopened on what OK handed back; the title typed before Cancel is dropped.
        EXPECT_EQ(cancel.at("probe.titles"), cases[i].titles);
    }
}

TEST_F(SectionDialogWindows, RefusedTextKeepsTheDialogOpenWithTheFocusOnItsEdit) {
    ExpectRefused({
        {"section", "1095", "abc", "Please enter a number."},
        // Numbers beyond the doubles and non-numbers give no line to sample along.
        {"section", "1068", "1e400", "Please enter a number."},
        {"section", "1096", "nan", "Please enter a number."},
        {"section", "1097", "-inf", "Please enter a number."},
        {"curve-axis", "1103", "abc", "Please enter a number."},
        {"curve-axis", "1115", "1e400", "Please enter a number."},
        {"curve-axis", "1104", "0", "Please enter an integer between 1 and 50."},
        {"curve-axis", "1116", "51", "Please enter an integer between 1 and 50."},
        {"curve-axis", "1068", "11", "Please enter an integer between 1 and 10."},
        {"curve-axis", "1070", "0", "Please enter an integer between 1 and 10."},
        {"curve-axis", "1104", "2.5", "Please enter an integer."},
        {"curve-setting", "1116", "0", "Please enter an integer between 1 and 50."},
        {"curve-setting", "1121", "51", "Please enter an integer between 1 and 50."},
        {"curve-setting", "1068", "x", "Please enter an integer."},
        {"curve-grid", "1129", "0", "Please enter an integer between 1 and 50."},
        {"curve-grid", "1133", "51", "Please enter an integer between 1 and 50."},
    });
}

TEST_F(SectionDialogWindows, ARefusedValueIsTakenWhenCorrected) {
    RunProbe("curve-axis", Join(Open("curve-axis"), {"type:1104:51", "click:1", "type:1104:50", "click:1",
                                                     "dump:" + File("ok.txt")}));
    const State ok = ReadState(File("ok.txt"));
    EXPECT_EQ(ok.at("message"), "Probe\tPlease enter an integer between 1 and 50.");  // once only
    EXPECT_EQ(ok.at("probe.result"), "1");
    EXPECT_EQ(ok.at("probe.data"), "73 400 | 0 12.5 50 2 | -3.25 4 8 4");
}

TEST_F(SectionDialogWindows, CheckBoxesGreyNothing) {
    // An automatic value's edit stays open: the curve window only ignores it while the box
    // is ticked. The section line's box only says whether the line is drawn.
    const std::vector<int> axisEdits = {1103, 1102, 1104, 1068, 1069, 1114, 1115, 1116, 1070, 1071};
    struct Case {
        std::string preset;
        std::vector<std::string> clicks;
        std::vector<int> enabled;
    } cases[] = {
        {"section", {}, {1095, 1096, 1097, 1068, 1094}},
        {"section", {"check:1094:0"}, {1095, 1096, 1097, 1068, 1094}},
        {"curve-axis", {}, axisEdits},
        {"curve-axis",
         {"check:1099:1", "check:1100:1", "check:1101:1", "check:1110:1", "check:1109:1", "check:1111:1",
          "check:1112:1", "check:1113:1"},
         axisEdits},
        {"curve-axis", {"check:1105:0", "check:1120:0"}, {1107, 1108, 1119, 1120}},
        {"curve-setting", {"check:1119:0", "choose:1112:0", "choose:1117:0"},
         {1068, 1112, 1114, 1116, 1117, 1121, 1118, 1119}},
    };
    std::vector<ProbeRow> rows;
    for (const Case& c : cases) rows.push_back({c.preset, c.clicks});
    const std::vector<State> shown = ControlsAfter(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.preset + " " + Describe(c.clicks));
        const State& controls = shown[i];
        ASSERT_EQ(controls.count("dialog.title"), 1u);
        for (int id : c.enabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "1") << id;
    }
}

TEST_F(SectionDialogWindows, CurveSwatchesShowTheirColourAndTakeTheChosenOne) {
    // The line swatch is given a new colour; the marker one is offered a colour and Cancel
    // (no scripted answer). One picture a run: a second screenshot of the same dialog may
    // show it as the first did.
    RunProbe("curve-setting", Join(Open("curve-setting"), {"dialog-screenshot:" + File("open.bmp"), "click:2"}));
    RunProbe("curve-setting",
             Join(Open("curve-setting"), {"colour:804020", "click:1114", "click:1118",
                                          "controls:" + File("chosen.txt"), "dialog-screenshot:" + File("chosen.bmp"),
                                          "click:1", "dump:" + File("ok.txt")}));
    const State chosen = ReadState(File("chosen.txt"));
    EXPECT_EQ(chosen.at("dialog.focus"), "1");  // the keyboard is back on OK either way
    const auto pixel = [&](const std::string& image, int id) {
        const brisel::RgbImage picture = ReadImage(File(image));
        // The client area sits at the bottom of the picture, centred, below any title bar.
        const auto [clientWidth, clientHeight] = Pair(chosen, "dialog.client");
        std::istringstream rect(chosen.at("control." + std::to_string(id) + ".rect"));
        int x = 0, y = 0, width = 0, height = 0;
        rect >> x >> y >> width >> height;
        const int left = (picture.width - clientWidth) / 2;
        const int top = picture.height - clientHeight - left;
        const int row = top + y + height / 2;
        return PixelFromBottom(picture, left + x + width / 2, picture.height - 1 - row);
    };
    EXPECT_EQ(pixel("open.bmp", 1124), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel("open.bmp", 1125), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel("chosen.bmp", 1124), (Rgb{0x80, 0x40, 0x20}));
    EXPECT_EQ(pixel("chosen.bmp", 1125), (Rgb{0, 0, 255}));
    EXPECT_EQ(ReadState(File("ok.txt")).at("probe.data"), "2 2 804020 | 1 6 0000FF 1 | 10");
}

}  // namespace
