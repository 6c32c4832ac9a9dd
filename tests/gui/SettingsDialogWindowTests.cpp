// The viewer's six display settings dialogs as windows, worked with real input through the
// harness on a probe: what each shows when it opens, what OK and Cancel hand back, the
// refusals that keep it open, the enabling its check boxes and radios drive, and the view's
// settings commands writing the accepted values into the drawing objects.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/DialogProbeSupport.h"

using namespace quarn_test;

namespace {

const std::map<std::string, std::string> kCaptions = {
    {"ruler", "Color Ruler Settings"}, {"ruler-auto", "Color Ruler Settings"},
    {"scale", "Vector Scale"},         {"arrow", "Vector Arrow"},
    {"arrow-percent", "Vector Arrow"}, {"cell", "Cell View"},
    {"cell-odd", "Cell View"},         {"contour", "Contour View"},
    {"node", "Node View"},             {"node-hidden", "Node View"},
};

// The font every preset opens with, as the probe writes it.
const std::string kPresetFont = "-13 700 1 \"DejaVu Sans\" 112233";

class SettingsDialogWindows : public DialogProbeGui {
protected:
    // Runs the probe on a preset; the run must end cleanly.
    void RunProbe(const std::string& preset, const std::vector<std::string>& steps) {
        DialogProbeGui::RunRows("gui_settings_probe", {{preset, steps}});
    }
    // Runs the probe once through a table, each row on a fresh copy of its preset.
    void RunRows(const std::vector<ProbeRow>& rows) { DialogProbeGui::RunRows("gui_settings_probe", rows); }
    // The steps that open the preset's dialog through the runner.
    static std::vector<std::string> Open(const std::string& preset) {
        return {"post:33000", "dialog:" + kCaptions.at(preset)};
    }
    struct OkCase {
        std::string preset;
        std::vector<std::string> steps;
        std::string data;  // GetData after OK
    };
    // Each case's steps, then OK: the runner answers OK and GetData gives `data`.
    void CheckOk(const std::vector<OkCase>& cases) {
        std::vector<ProbeRow> rows;
        for (std::size_t i = 0; i < cases.size(); ++i)
            rows.push_back({cases[i].preset, Join(Join(Open(cases[i].preset), cases[i].steps),
                                                  {"click:1", "dump:" + RowFile(i, "ok.txt")})});
        RunRows(rows);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const OkCase& c = cases[i];
            SCOPED_TRACE(c.preset + " " + c.data);
            const State ok = ReadState(RowFile(i, "ok.txt"));
            ASSERT_EQ(ok.count("probe.result"), 1u);
            EXPECT_EQ(ok.at("probe.result"), "1");
            EXPECT_EQ(ok.at("probe.data"), c.data);
            EXPECT_EQ(ok.at("window"), "Probe frame\t0");
        }
    }
    // The text typed into the edit and OK: the message is logged, the dialog stays open with
    // the focus on the edit, and Escape then hands back the opening values.
    void CheckRefusals(const std::vector<RefusalRow>& rows) {
        ExpectRefused(rows, "gui_settings_probe", kCaptions);
    }
};

TEST_F(SettingsDialogWindows, EachDialogShowsItsTableAndOpensOnItsValues) {
    const std::vector<OpeningRow> cases = {
        {"ruler", 148,
         {{"control.1066.items", "Line only\tLeaped color\tSmooth color"}, {"control.1066.selection", "1"},
          {"control.1067.items", "Linear\tLogrithmatic"}, {"control.1068.text", "0.25"},
          {"control.1074.text", "7.5"}, {"control.1000.checked", "0"}, {"control.1075.text", "10"},
          {"control.1076.text", "2"}, {"control.1072.text", "10"}, {"control.1071.text", "20"},
          {"control.1070.text", "30"}, {"control.1069.text", "200"}, {"control.1077.checked", "1"},
          {"control.1073.text", "Mar&k Label Font"}}},
        // With auto scale the limits show the auto range.
        {"ruler-auto", 148,
         {{"control.1068.text", "-1.5"}, {"control.1074.text", "2.5"}, {"control.1000.checked", "1"}}},
        {"scale", 142,
         {{"control.1062.text", "5"}, {"control.1063.text", "6"}, {"control.1034.text", "80"},
          {"control.1061.text", "4"}, {"control.1035.text", "2.5"}, {"control.1000.checked", "0"},
          {"control.1064.text", "La&bel Font"}}},
        // The arrow's dot pen (2) is the "Dot line" entry.
        {"arrow", 146,
         {{"control.1016.items", "Solid line\tDot line\tDashed line"}, {"control.1016.selection", "0"},
          {"control.1065.text", "2"}, {"control.1030.checked", "1"}, {"control.1037.text", "15"},
          {"control.1031.checked", "0"}, {"control.1038.text", "10"}, {"control.1093.text", ">"}}},
        {"arrow-percent", 146,
         {{"control.1016.selection", "1"}, {"control.1031.checked", "1"}, {"control.1038.text", "25"},
          {"control.1030.checked", "0"}, {"control.1037.text", "20"}}},
        {"cell", 136,
         {{"control.1054.checked", "1"},
          {"control.1048.items", "Automatic\tSolid line\tDash line\tDot line\tDashdot line"},
          {"control.1048.selection", "2"}, {"control.1049.text", "2"}, {"control.1055.checked", "1"},
          {"control.1047.text", "Set &Font..."}}},
        // A pen style no entry names opens on "Automatic".
        {"cell-odd", 136, {{"control.1048.selection", "0"}}},
        // The contour's dot pen (2) is the "Dot line" entry.
        {"contour", 144,
         {{"control.1058.checked", "1"}, {"control.1057.checked", "0"},
          {"control.1051.items", "Automatic\tSolid line\tDashed line\tDot line"},
          {"control.1051.selection", "3"}, {"control.1050.text", "3"}}},
        {"node", 139,
         {{"control.1045.checked", "1"}, {"control.1039.items", "None\tCircle\tSquare"},
          {"control.1039.selection", "1"}, {"control.1042.text", "6"}, {"control.1022.text", "2"},
          {"control.1046.checked", "1"}, {"control.1043.text", "3"}, {"control.1044.text", "-4"},
          {"control.1047.text", "F&ont..."}}},
    };
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < cases.size(); ++i)
        rows.push_back({cases[i].preset, Join(Open(cases[i].preset), {"controls:" + RowFile(i, "open.txt"), "click:2"})});
    RunRows(rows);
    if (HasFatalFailure())
        return;
    std::vector<State> opened;
    for (std::size_t i = 0; i < cases.size(); ++i) opened.push_back(ReadState(RowFile(i, "open.txt")));
    ExpectOpenings(cases, opened, kCaptions);
}

TEST_F(SettingsDialogWindows, OkHandsBackWhatWasEnteredInTheLegendAndArrowDialogs) {
    CheckOk({
        {"ruler",
         {"choose:1066:2", "choose:1067:1", "type:1068:-2", "type:1074:9.5", "type:1075:50", "type:1076:1",
          "type:1072:-1", "type:1071:2", "type:1070:3", "type:1069:0", "check:1077:0",
          "font:Serif,10,FF0000", "click:1073"},
         "2 1 -2 9.5 0 50 1 -1 2 3 0 0 -13 400 0 \"Serif\" FF0000"},
        // With auto scale checked the typed limits are ignored: the auto range comes back.
        {"ruler-auto", {"type:1068:-100", "type:1074:100"},
         "2 1 -1.5 2.5 1 10 2 10 20 30 200 0 " + kPresetFont},
        // Unchecking auto scale hands back the edits.
        {"ruler-auto", {"check:1000:0", "type:1068:-100", "type:1074:100"},
         "2 1 -100 100 0 10 2 10 20 30 200 0 " + kPresetFont},
        {"scale",
         {"type:1062:-7", "type:1063:8", "type:1034:90", "type:1061:5", "type:1035:0.125",
          "font:Serif,12,00FF00", "click:1064"},
         "-7 8 90 5 0.125 0 -16 400 0 \"Serif\" 00FF00"},
        {"scale", {"type:1035:0", "check:1000:1"}, "5 6 80 4 3.5 1 " + kPresetFont},
        // "Dot line" is the dot pen, 2; a negative fixed length is kept as typed.
        {"arrow", {"choose:1016:1", "type:1065:50", "type:1037:-5", "colour:00FF80", "click:1093"},
         "2 50 -5 00FF80"},
        {"arrow", {"choose:1016:2", "check:1031:1", "type:1038:0"}, "1 2 0 0A141E"},
        // Back to "Fixed at": its default length; the percent edit, now disabled, is not read.
        {"arrow-percent", {"type:1038:500", "check:1030:1"}, "2 3 20 0A141E"},
    });
}

TEST_F(SettingsDialogWindows, OkHandsBackWhatWasEnteredInTheCellContourAndNodeDialogs) {
    CheckOk({
        {"cell", {"choose:1048:4", "type:1049:7", "check:1055:0", "colour:804020", "click:1087"},
         "1 3 7 804020 0 " + kPresetFont},
        {"cell", {"choose:1048:0", "font:Mono,9,0000FF", "click:1047"},
         "1 0 2 0000FF 1 -12 400 0 \"Mono\" 0000FF"},
        // "Automatic" opened for an odd style stores a solid pen.
        {"cell-odd", {}, "1 0 2 0000FF 1 " + kPresetFont},
        // "Dashed line" is the dash pen, 1.
        {"contour", {"check:1057:1", "choose:1051:2", "type:1050:9", "colour:010203", "click:1088"},
         "1 1 1 9 010203"},
        {"contour", {"choose:1051:0", "check:1058:0"}, "0 0 0 3 FF0000"},
        {"node",
         {"choose:1039:2", "type:1042:100", "type:1022:50", "colour:112233", "click:1091", "colour:445566",
          "click:1093", "type:1043:-1", "type:1044:2", "font:Serif,12,00FF00", "click:1047"},
         "1 2 100 50 112233 445566 1 -1 2 -16 400 0 \"Serif\" 00FF00"},
        {"node-hidden", {"check:1045:1", "check:1046:1", "choose:1039:0"},
         "1 0 6 2 00FF00 0000FF 1 3 -4 " + kPresetFont},
    });
}

TEST_F(SettingsDialogWindows, UntouchedOkAndCancelGiveBackTheOpeningValues) {
    // What Cancel follows: clicks that change the copy at once, and colour changes.
    const std::map<std::string, std::vector<std::string>> edits = {
        {"ruler", {"check:1000:1", "check:1077:0", "type:1068:3", "font:Serif,10,FF0000", "click:1073"}},
        {"scale", {"check:1000:1", "type:1062:99"}},
        {"arrow", {"check:1031:1", "type:1038:50", "colour:00FF80", "click:1093"}},
        {"arrow-percent", {"check:1030:1"}},
        {"cell", {"colour:804020", "click:1087", "check:1054:0", "check:1055:0"}},
        {"contour", {"colour:804020", "click:1088", "check:1058:0", "check:1057:1"}},
        {"node",
         {"colour:804020", "click:1091", "colour:804020", "click:1093", "check:1045:0", "check:1046:0"}},
    };
    std::vector<ProbeRow> rows;
    for (const auto& [preset, steps] : edits) {
        const std::size_t i = rows.size();
        rows.push_back({preset, Join(Join(Join({"dump:" + RowFile(i, "before.txt")}, Open(preset)),
                                          {"click:1", "dump:" + RowFile(i, "ok.txt")}),
                                     Join(Join(Open(preset), steps), {"click:2", "dump:" + RowFile(i, "cancel.txt")}))});
    }
    RunRows(rows);
    std::size_t i = 0;
    for (const auto& [preset, steps] : edits) {
        SCOPED_TRACE(preset);
        const State before = ReadState(RowFile(i, "before.txt"));
        const State ok = ReadState(RowFile(i, "ok.txt"));
        const State cancel = ReadState(RowFile(i, "cancel.txt"));
        ++i;
        ASSERT_EQ(before.count("probe.data") + ok.count("probe.result") + cancel.count("probe.result"), 3u);
        EXPECT_EQ(ok.at("probe.result"), "1");
        EXPECT_EQ(ok.at("probe.data"), before.at("probe.data"));
        EXPECT_EQ(cancel.at("probe.result"), "0");
        EXPECT_EQ(cancel.at("probe.data"), before.at("probe.data"));
    }
}

TEST_F(SettingsDialogWindows, SwatchesShowTheirColourAndTakeTheChosenOne) {
    // The node dialog's two swatches; the foreground one is given a new colour, the fill one
    // is offered a colour and Cancel (no scripted answer).
    // One picture a run: a second screenshot of the same dialog may show it as the first did.
    RunProbe("node", Join(Open("node"), {"dialog-screenshot:" + File("open.bmp"), "click:2"}));
    RunProbe("node", Join(Open("node"), {"colour:804020", "click:1091",
                                         "click:1093", "controls:" + File("chosen.txt"),
                                         "dialog-screenshot:" + File("chosen.bmp"), "click:1",
                                         "dump:" + File("ok.txt")}));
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
    EXPECT_EQ(pixel("open.bmp", 1090), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel("open.bmp", 1092), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel("chosen.bmp", 1090), (Rgb{0x80, 0x40, 0x20}));
    EXPECT_EQ(pixel("chosen.bmp", 1092), (Rgb{0, 0, 255}));
    EXPECT_EQ(ReadState(File("ok.txt")).at("probe.data"),
              "1 1 6 2 804020 0000FF 1 3 -4 " + kPresetFont);
}

TEST_F(SettingsDialogWindows, RefusedValuesKeepTheRulerAndScaleDialogsOpen) {
    CheckRefusals({
        {"ruler", "1075", "0", "Please enter an integer between 1 and 50."},
        {"ruler", "1075", "51", "Please enter an integer between 1 and 50."},
        {"ruler", "1076", "11", "Please enter an integer between 1 and 10."},
        {"ruler", "1068", "abc", "Please enter a number."},
        {"ruler", "1072", "1.5", "Please enter an integer."},
        // Refused by the dialog's own rules once the edits read.
        {"ruler", "1068", "9", "Please enter a minimum no greater than the maximum."},
        {"scale", "1035", "0", "Please enter a number greater than 0."},
    });
}

TEST_F(SettingsDialogWindows, RefusedValuesKeepTheArrowCellContourAndNodeDialogsOpen) {
    CheckRefusals({
        {"arrow", "1065", "0", "Please enter an integer between 1 and 50."},
        {"arrow-percent", "1038", "101", "Please enter an integer between 0 and 100."},
        {"cell", "1049", "0", "Please enter an integer between 1 and 50."},
        {"contour", "1050", "51", "Please enter an integer between 1 and 50."},
        {"node", "1042", "101", "Please enter an integer between 1 and 100."},
        {"node", "1022", "0", "Please enter an integer between 1 and 50."},
        {"node", "1043", "x", "Please enter an integer."},
    });
}

TEST_F(SettingsDialogWindows, EnablingFollowsTheCheckBoxesAndRadios) {
    struct Case {
        std::string preset;
        std::vector<std::string> clicks;
        std::vector<int> enabled;
        std::vector<int> disabled;
    } cases[] = {
        {"node", {}, {1039, 1042, 1022, 1090, 1091, 1092, 1093, 1043, 1044, 1047}, {}},
        {"node", {"check:1046:0"}, {1039, 1042, 1022, 1090, 1091, 1092, 1093, 1045, 1046}, {1043, 1044, 1047}},
        {"node", {"check:1045:0"}, {1043, 1044, 1047}, {1039, 1042, 1022, 1090, 1091, 1092, 1093}},
        {"node-hidden", {}, {1045, 1046}, {1039, 1042, 1022, 1090, 1091, 1092, 1093, 1043, 1044, 1047}},
        {"node-hidden", {"check:1045:1", "check:1046:1"},
         {1039, 1042, 1022, 1090, 1091, 1092, 1093, 1043, 1044, 1047}, {}},
        {"cell", {"check:1054:0"}, {1055, 1047}, {1048, 1049, 1086, 1087}},
        {"cell", {"check:1055:0"}, {1048, 1049, 1086, 1087}, {1047}},
        {"contour", {"check:1058:0"}, {1057}, {1051, 1050, 1089, 1088}},
        {"contour", {"check:1058:0", "check:1058:1"}, {1051, 1050, 1089, 1088}, {}},
        {"arrow", {}, {1037}, {1038}},
        {"arrow", {"check:1031:1"}, {1038}, {1037}},
        {"arrow-percent", {}, {1038}, {1037}},
        {"arrow-percent", {"check:1030:1"}, {1037}, {1038}},
    };
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({cases[i].preset, Join(Join(Open(cases[i].preset), cases[i].clicks),
                                              {"controls:" + RowFile(i, "controls.txt"), "click:2"})});
    RunRows(rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string clicks;
        for (const std::string& click : c.clicks) clicks += click + " ";
        SCOPED_TRACE(c.preset + " " + clicks);
        const State controls = ReadState(RowFile(i, "controls.txt"));
        ASSERT_EQ(controls.count("dialog.title"), 1u);
        for (int id : c.enabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "1") << id;
        for (int id : c.disabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "0") << id;
    }
}

TEST_F(SettingsDialogWindows, TheViewsCommandsWriteAcceptedSettingsIntoTheDrawingObjects) {
    struct Case {
        std::string preset;
        std::vector<std::string> steps;
        std::string key;    // the one settings line that changes
        int field;          // its value that changes, counted from 0
        std::string value;
    } cases[] = {
        {"ruler", {"type:1075:17"}, "settings.ruler.scale", 3, "17"},
        {"scale", {"type:1061:9"}, "settings.vector.scale", 4, "9"},
        {"arrow", {"type:1065:7"}, "settings.vector.arrow", 2, "7"},
        {"cell", {"check:1054:1", "type:1049:6"}, "settings.cell.view", 3, "6"},
        {"contour", {"check:1057:0"}, "settings.contour.view", 1, "0"},
        {"node", {"check:1045:1", "type:1042:12"}, "settings.node.view", 3, "12"},
    };
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string word; in >> word;) out.push_back(word);
        return out;
    };
    // Each row's preset comes with a fresh view, so OK starts from what Cancel started from.
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string caption = kCaptions.at(c.preset);
        rows.push_back({c.preset, Join(Join({"dump:" + RowFile(i, "before.txt"), "post:33001", "dialog:" + caption},
                                            c.steps),
                                       {"click:2", "dump:" + RowFile(i, "cancel.txt")})});
        rows.push_back({c.preset, Join(Join({"post:33001", "dialog:" + caption}, c.steps),
                                       {"click:1", "dump:" + RowFile(i, "ok.txt")})});
    }
    RunRows(rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.preset);
        const State before = ReadState(RowFile(i, "before.txt"));
        const State cancel = ReadState(RowFile(i, "cancel.txt"));
        const State ok = ReadState(RowFile(i, "ok.txt"));
        ASSERT_EQ(cancel.count("probe.result") + ok.count("probe.result"), 2u);
        EXPECT_EQ(cancel.at("probe.result"), "0");
        EXPECT_EQ(cancel.at("probe.repaints"), "0");
        EXPECT_EQ(ok.at("probe.result"), "1");
        EXPECT_EQ(ok.at("probe.repaints"), "1");
        for (const auto& [key, value] : before) {
            if (key.rfind("settings.", 0) != 0) continue;
            EXPECT_EQ(cancel.at(key), value) << key;
            std::vector<std::string> expected = fields(value);
            if (key == c.key) {
                ASSERT_GT(expected.size(), static_cast<std::size_t>(c.field));
                expected[static_cast<std::size_t>(c.field)] = c.value;
            }
            EXPECT_EQ(fields(ok.at(key)), expected) << key;
        }
        EXPECT_EQ(before.count(c.key), 1u);
    }
}

}  // namespace
