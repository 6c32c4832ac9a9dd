// The viewer's query dialogs (Find Node, Find Cell, Zoom At) and step dialogs (Step to Show,
// Animation Settings) as windows, worked with real input through the harness on a probe:
// what each shows when it opens, what OK and Cancel hand back, the refusals that keep it
// open, the enabling its radios and check boxes drive, and the frame list's buttons.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/DialogProbeSupport.h"

using namespace quarn_test;

namespace {

class StepDialogWindows : public DialogProbeGui {};

TEST_F(StepDialogWindows, EachDialogOpensOnTheValuesItWasGiven) {
    const std::vector<OpeningRow> cases = {
        {"find-node", 193, {{"control.1130.text", "7"}, {"control.1130.enabled", "1"}}},
        {"find-cell", 194, {{"control.1131.text", "12"}}},
        {"zoom-at", 168, {{"control.1078.text", "2.5"}}},
        // Code -2: the refinement radio with 2, the increment edit greyed at 1.
        {"step-refinement", 196,
         {{"control.1151.checked", "1"}, {"control.1156.checked", "0"}, {"control.1158.text", "2"},
          {"control.1159.text", "1"}, {"control.1151.text", "Show mesh refinement step"},
          {"control.1156.text", "Show load increment step"}}},
        {"step-increment", 196,
         {{"control.1156.checked", "1"}, {"control.1159.text", "1"}, {"control.1158.text", "1"}}},
        // No step shown: both edits at 0, the increment one taking the input.
        {"step-none", 196, {{"control.1156.checked", "1"}, {"control.1158.text", "0"}, {"control.1159.text", "0"}}},
        // The view's defaults: the data file, increment steps, automatic after 100 ms.
        {"animation", 135,
         {{"control.1013.checked", "1"}, {"control.1014.checked", "0"}, {"control.1000.checked", "0"},
          {"control.1001.checked", "1"}, {"control.1160.checked", "0"}, {"control.1161.checked", "1"},
          {"control.1002.text", "100"}, {"control.1007.items", ""}, {"control.1013.text", "&Present QuarnPost data file"},
          {"control.1014.text", "&Image frames (*.bmp)"}, {"control.1000.text", "&Show refinement steps"},
          {"control.1001.text", "Sho&w increment steps"}, {"control.1008.text", "&Add"},
          {"control.1009.text", "&Remove"}, {"control.1010.text", "Move &Up"}, {"control.1011.text", "Move &Down"},
          {"control.1160.text", "&On mouse click"}, {"control.1161.text", "Auto&matically after (ms)"}}},
        {"animation-images", 135,
         {{"control.1014.checked", "1"}, {"control.1000.checked", "1"}, {"control.1001.checked", "1"},
          {"control.1160.checked", "1"}, {"control.1002.text", "250"}}},
    };
    std::vector<ProbeRow> rows;
    for (const OpeningRow& c : cases) rows.push_back({c.preset, {}});
    ExpectOpenings(cases, ControlsAfter(rows));
}

TEST_F(StepDialogWindows, OkHandsBackWhatWasEnteredAndCancelTheOpeningValue) {
    // Each row: preset, steps, the reading after them and OK, after them and Cancel.
    const std::vector<OkCancelRow> cases = {
        {"find-node", {"type:1130:42"}, "42", "7"},
        // Any integer closes the dialog: the view judges the number.
        {"find-node", {"type:1130:0"}, "0", "7"},
        {"find-cell", {"type:1131:3"}, "3", "12"},
        {"zoom-at", {"type:1078:0.125"}, "0.125", "2.5"},
        {"zoom-at", {}, "2.5", "2.5"},
        {"step-refinement", {"type:1158:3"}, "-3", "-2"},
        {"step-refinement", {"check:1156:1", "type:1159:2"}, "2", "-2"},
        {"step-increment", {"type:1159:2"}, "2", "1"},
        {"step-none", {"check:1151:1", "type:1158:1"}, "-1", "0"},
        {"animation", {}, "0 1 2 100", "0 1 2 100"},
        // A negative delay comes back as 0.
        {"animation", {"type:1002:-50"}, "0 1 2 0", "0 1 2 100"},
        {"animation", {"check:1001:0"}, "0 1 0 100", "0 1 2 100"},
        {"animation", {"check:1000:1", "check:1160:1"}, "0 0 3 100", "0 1 2 100"},
        {"animation", {"check:1014:1"}, "1 1 2 100", "0 1 2 100"},
        {"animation-images", {"check:1013:1", "check:1000:0", "check:1161:1", "type:1002:40"}, "0 1 2 40",
         "1 0 3 250"},
    };
    ExpectOkAndCancel(cases);
}

TEST_F(StepDialogWindows, RefusedTextKeepsTheDialogOpenWithTheFocusOnItsEdit) {
    ExpectRefused({
        {"zoom-at", "1078", "abc", "Please enter a number."},
        // Beyond the largest double: no factor the view could draw with.
        {"zoom-at", "1078", "1e400", "Please enter a number."},
        {"find-node", "1130", "1.5", "Please enter an integer."},
        {"find-cell", "1131", "x", "Please enter an integer."},
        {"animation", "1002", "abc", "Please enter an integer."},
        // Refused by the dialog once the edit reads: step 4 of 3 would reach the loaders.
        {"step-refinement", "1158", "4", "Please enter an integer between 1 and 3."},
        {"step-refinement", "1158", "0", "Please enter an integer between 1 and 3."},
        {"step-increment", "1159", "3", "Please enter an integer between 1 and 2."},
    });
}

TEST_F(StepDialogWindows, AStepRefusedOnceIsTakenWhenCorrected) {
    RunProbe("step-refinement", Join(Open("step-refinement"), {"type:1158:4", "click:1", "type:1158:3", "click:1",
                                                              "dump:" + File("ok.txt")}));
    const State ok = ReadState(File("ok.txt"));
    EXPECT_EQ(ok.at("message"), "Probe\tPlease enter an integer between 1 and 3.");  // once only
    EXPECT_EQ(ok.at("probe.result"), "1");
    EXPECT_EQ(ok.at("probe.data"), "-3");
}

TEST_F(StepDialogWindows, EnablingFollowsTheRadiosAndTheStepsStored) {
    struct Case {
        std::string preset;
        std::vector<std::string> clicks;
        std::vector<int> enabled;
        std::vector<int> disabled;
    } cases[] = {
        {"step-refinement", {}, {1151, 1156, 1158, 1155}, {1159, 1157}},
        {"step-refinement", {"check:1156:1"}, {1159, 1157}, {1158, 1155}},
        {"step-refinement", {"check:1156:1", "check:1151:1"}, {1158, 1155}, {1159, 1157}},
        // A kind without steps cannot be chosen.
        {"step-increment", {}, {1156, 1159, 1157}, {1151, 1158, 1155}},
        {"step-none", {}, {1151, 1156, 1159, 1157}, {1158, 1155}},
        {"animation", {}, {1013, 1014, 1000, 1001, 1160, 1161, 1002}, {1007, 1008, 1009, 1010, 1011}},
        {"animation", {"check:1014:1"}, {1007, 1008, 1009, 1010, 1011, 1002}, {1000, 1001}},
        {"animation", {"check:1160:1"}, {1000, 1001}, {1002, 1007}},
        {"animation-images", {}, {1007, 1008, 1009, 1010, 1011}, {1000, 1001, 1002}},
        {"animation-images", {"check:1013:1", "check:1161:1"}, {1000, 1001, 1002}, {1007, 1008, 1009, 1010, 1011}},
    };
    std::vector<ProbeRow> rows;
    for (const Case& c : cases) rows.push_back({c.preset, c.clicks});
    const std::vector<State> shown = ControlsAfter(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        std::string clicks;
        for (const std::string& click : c.clicks) clicks += click + " ";
        SCOPED_TRACE(c.preset + " " + clicks);
        ASSERT_EQ(shown[i].count("dialog.title"), 1u);
        ExpectEnabling(shown[i], c.enabled, c.disabled);
    }
}

TEST_F(StepDialogWindows, SpinsStepTheirEditWithinTheStepsStored) {
    // A click at a spin's centre lands on its upper arrow.
    struct Case {
        std::string preset;
        std::vector<std::string> steps;
        std::string edit;
        std::string text;  // the edit after the steps
        std::string data;  // after OK
    } cases[] = {
        {"step-refinement", {"click:1155"}, "1158", "3", "-3"},
        // The range ends at the number of refinement steps.
        {"step-refinement", {"click:1155", "click:1155"}, "1158", "3", "-3"},
        // A typed number is where the spin goes on from.
        {"step-refinement", {"type:1158:1", "click:1155"}, "1158", "2", "-2"},
        {"step-increment", {"click:1157", "click:1157"}, "1159", "2", "2"},
    };
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({cases[i].preset, Join(Join(Open(cases[i].preset), cases[i].steps),
                                              {"controls:" + RowFile(i, "spin.txt"), "click:1",
                                               "dump:" + RowFile(i, "ok.txt")})});
    RunRows("gui_step_probe", rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string steps;
        for (const std::string& step : c.steps) steps += step + " ";
        SCOPED_TRACE(c.preset + " " + steps);
        const State spin = ReadState(RowFile(i, "spin.txt"));
        const State ok = ReadState(RowFile(i, "ok.txt"));
        ASSERT_EQ(spin.count("control." + c.edit + ".text") + ok.count("probe.result"), 2u);
        EXPECT_EQ(spin.at("control." + c.edit + ".text"), c.text);
        EXPECT_EQ(ok.at("probe.result"), "1");
        EXPECT_EQ(ok.at("probe.data"), c.data);
    }
}

TEST_F(StepDialogWindows, TheFrameListsButtonsWorkTheListAndOkHandsItBack) {
    struct Case {
        std::vector<std::string> steps;  // after image frames were chosen
        std::string items;               // the list's entries, '\t' between them
        std::string selection;
    } cases[] = {
        // Each Add asks for one file and puts it after the selected entry.
        {{"file:a.bmp", "click:1008", "file:b.bmp", "click:1008"}, "a.bmp\tb.bmp", "1"},
        {{"file:a.bmp", "click:1008", "file:b.bmp", "click:1008", "click:1010"}, "b.bmp\ta.bmp", "0"},
        {{"file:a.bmp", "click:1008", "file:b.bmp", "click:1008", "click:1010", "click:1009"}, "a.bmp", "0"},
        // A chosen entry: the new file goes after it; Move Down carries the selection.
        {{"file:a.bmp", "click:1008", "file:b.bmp", "click:1008", "choose:1007:0", "file:c.bmp", "click:1008",
          "click:1011"},
         "a.bmp\tb.bmp\tc.bmp", "2"},
        // A chooser left with Cancel adds nothing.
        {{"file:a.bmp", "click:1008", "click:1008"}, "a.bmp", "0"},
    };
    std::vector<ProbeRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({"animation", Join(Join(Open("animation"), Join({"check:1014:1"}, cases[i].steps)),
                                          {"controls:" + RowFile(i, "list.txt"), "click:1",
                                           "dump:" + RowFile(i, "ok.txt"), "post:33000", "dialog:Animation Settings",
                                           "click:2", "dump:" + RowFile(i, "cancel.txt")})});
    RunRows("gui_step_probe", rows);
    // The run logs every chooser it was shown: each Add shows one.
    std::size_t choosers = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string steps;
        for (const std::string& step : c.steps) {
            steps += step + " ";
            if (step == "click:1008") ++choosers;
        }
        SCOPED_TRACE(steps);
        const State list = ReadState(RowFile(i, "list.txt"));
        ASSERT_EQ(list.count("control.1007.items"), 1u);
        EXPECT_EQ(list.at("control.1007.items"), c.items);
        EXPECT_EQ(list.at("control.1007.selection"), c.selection);
        EXPECT_EQ(list.at("dialog.clipped"), "0");
        const State ok = ReadState(RowFile(i, "ok.txt"));
        EXPECT_EQ(ok.at("probe.result"), "1");
        EXPECT_EQ(ok.at("probe.data"), "1 1 2 100");
        EXPECT_EQ(ok.at("probe.frames"), c.items);
        EXPECT_EQ(ok.at("probe.selected"), c.selection);
        std::istringstream shown(ok.at("dialog"));
        std::size_t lines = 0;
        for (std::string line; std::getline(shown, line); ++lines) {
            EXPECT_EQ(line.substr(0, 5), "open\t") << line;
            EXPECT_NE(line.find("*.bmp"), std::string::npos) << line;
        }
        EXPECT_EQ(lines, choosers);
        // Reopened and cancelled: the list stays as OK left it.
        const State cancel = ReadState(RowFile(i, "cancel.txt"));
        EXPECT_EQ(cancel.at("probe.result"), "0");
        EXPECT_EQ(cancel.at("probe.frames"), c.items);
    }
}

TEST_F(StepDialogWindows, CancelledListEditsLeaveTheFramesAsTheyWere) {
    RunProbe("animation-images", Join(Open("animation-images"),
                                      {"file:a.bmp", "click:1008", "file:b.bmp", "click:1008", "click:2",
                                       "dump:" + File("cancel.txt")}));
    const State cancel = ReadState(File("cancel.txt"));
    EXPECT_EQ(cancel.at("probe.result"), "0");
    EXPECT_EQ(cancel.at("probe.frames"), "");
    EXPECT_EQ(cancel.at("probe.selected"), "-1");
    EXPECT_EQ(cancel.at("probe.data"), "1 0 3 250");
}

}  // namespace
