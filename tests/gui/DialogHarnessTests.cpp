// The dialog layer and the harness's dialog steps on a probe dialog with every kind of
// control: real keys and clicks reach each control, validators keep untouched values and
// refuse bad ones, groups of rows show and hide with the dialog fitted to them.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

// Fixture whose two runners start the gui_dialog_probe program with each test's steps.
class DialogHarness : public BriselGui {
protected:
    // Runs the probe with the steps after the dialog is open; the run must end cleanly.
    void RunProbe(std::vector<std::string> steps) {
        // Every run first posts command 33000, which the probe's frame binds to opening its
        // dialog, then waits for the dialog captioned Probe, so the caller's steps act on an open
        // dialog.
        steps.insert(steps.begin(), {"post:33000", "dialog:Probe"});
        const RunResult result = RunProbeRaw(steps);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // A run that exits with 0 still fails if the sanitizer's leak report appears anywhere in
        // its output.
        EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
    }
    // Hands back the result without asserting, so tests that expect a failed run can check its
    // exit code and output themselves.
    RunResult RunProbeRaw(const std::vector<std::string>& steps) {
        std::vector<std::string> args;
        // Each step becomes its own argument pair, e.g. {"a", "b"} gives --step a --step b.
        for (const std::string& step : steps)
            args.insert(args.end(), {"--step", step});
        return RunUnderX(BinaryPath("gui_dialog_probe"), args);
    }
};

TEST_F(DialogHarness, RealInputReachesEveryKindOfControl) {
    // Shifted characters, blanks, quotes, a colon: typed as they stand.
    const std::string name = "Steel \"A\" 'x' $y;z:~|%&*(){}<>?";
    // Types into the number (1001), count (1002) and name (1006) edits, picks entry 2 of the
    // drop-down 1003 and entry 1 of the list 1004, and checks 1005 so the hidden row 1007 appears
    // and can take -1. It then checks the second radio 1009, double-clicks the list, clicks Help
    // (1200), and finally presses OK (1).
    RunProbe({"controls:" + File("open.txt"), "type:1001:2.5", "type:1002: 12 ",
              "type:1006:" + name, "choose:1003:2",
              "choose:1004:1", "check:1005:1", "type:1007:-1", "check:1009:1",
              "double-click:1004", "click:1200", "controls:" + File("edited.txt"),
              "dump:" + File("before.txt"), "click:1", "dump:" + File("after.txt")});

    const State open = ReadState(File("open.txt"));
    EXPECT_EQ(open.at("dialog.title"), "Probe");
    EXPECT_EQ(open.at("dialog.id"), "500");
    EXPECT_EQ(open.at("dialog.clipped"), "0");
    // The edits open on the Record's starting values: number 0.1 and count 7.
    EXPECT_EQ(open.at("control.1001.text"), "0.1");
    EXPECT_EQ(open.at("control.1002.text"), "7");
    EXPECT_EQ(open.at("control.1003.items"), "X-Axis\tY-Axis\tX,Y-Axes");
    EXPECT_EQ(open.at("control.1003.selection"), "0");
    // The extra row starts hidden because the record's extraShown starts false.
    EXPECT_EQ(open.at("control.1007.shown"), "0");
    // The first radio is checked at opening because the record's second starts false.
    EXPECT_EQ(open.at("control.1008.checked"), "1");
    EXPECT_EQ(open.at("control.1.text"), "OK");
    EXPECT_EQ(open.at("control.2.text"), "Cancel");
    EXPECT_EQ(open.at("control.1200.text"), "Help");

    const State edited = ReadState(File("edited.txt"));
    EXPECT_EQ(edited.at("control.1001.text"), "2.5");
    EXPECT_EQ(edited.at("control.1002.text"), " 12 ");
    EXPECT_EQ(edited.at("control.1006.text"), name);
    EXPECT_EQ(edited.at("control.1003.text"), "X,Y-Axes");
    EXPECT_EQ(edited.at("control.1004.selection"), "1");
    EXPECT_EQ(edited.at("control.1005.checked"), "1");
    EXPECT_EQ(edited.at("control.1007.shown"), "1");
    EXPECT_EQ(edited.at("control.1007.text"), "-1");
    // Checking 1009 clears 1008 because both are in the group that 1008's wxRB_GROUP starts.
    EXPECT_EQ(edited.at("control.1008.checked"), "0");
    EXPECT_EQ(edited.at("control.1009.checked"), "1");
    EXPECT_EQ(edited.at("dialog.focus"), "1200");  // the last click's button
    EXPECT_EQ(edited.at("dialog.clipped"), "0");

    // Keys step through the list: each entry on the way is chosen in turn, as for a user.
    const State before = ReadState(File("before.txt"));
    EXPECT_EQ(before.at("probe.result"), "0");
    EXPECT_EQ(before.at("probe.choice"), "2 2");
    // Read as selection, number of selection events and number of activations; the one activation
    // comes from the double-click step.
    EXPECT_EQ(before.at("probe.list"), "1 2 1");
    EXPECT_EQ(before.at("probe.extra"), "1");
    EXPECT_EQ(before.at("probe.second"), "1");
    EXPECT_EQ(before.at("probe.help"), "1");
    EXPECT_EQ(before.at("probe.values"), "0.1 7 1e-07");  // nothing taken before OK

    const State after = ReadState(File("after.txt"));
    EXPECT_EQ(after.at("probe.result"), "1");
    EXPECT_EQ(after.at("probe.values"), "2.5 12 -1");
    // After OK the dialog is gone, so the frame's line is the only window line.
    EXPECT_EQ(after.count("window"), 1u);
    EXPECT_EQ(after.at("window"), "Probe frame\t0");
}

TEST_F(DialogHarness, UntouchedValuesStayBitForBitAndBadOnesKeepTheDialogOpen) {
    // In the first run OK is pressed on untouched edits. In the second, each bad entry is refused
    // in turn: 2.5 for the count is no integer, and 300 (entered with Return) is out of 1 to 200.
    // With the count at 200, a number of 0 is not above 0, and an empty number or 1e-7x is not a
    // number. Escape then cancels.
    RunProbe({"click:1", "dump:" + File("unchanged.txt"),
              // A second run: each refusal names its edit and leaves the dialog open.
              "post:33000", "dialog:Probe", "type:1002:2.5", "click:1",
              "controls:" + File("fraction.txt"), "type:1002:300", "key:Return",
              "controls:" + File("range.txt"), "type:1002:200", "type:1001:0", "click:1",
              "controls:" + File("zero.txt"), "type:1001:", "click:1", "type:1001:1e-7x",
              "click:1", "dump:" + File("refused.txt"), "key:Escape",
              "dump:" + File("cancelled.txt")});

    const State unchanged = ReadState(File("unchanged.txt"));
    EXPECT_EQ(unchanged.at("probe.result"), "1");
    // Untouched edits hand back their starting values unchanged, 1e-07 included.
    EXPECT_EQ(unchanged.at("probe.values"), "0.1 7 1e-07");

    for (const char* name : {"fraction.txt", "range.txt"})
        EXPECT_EQ(ReadState(File(name)).at("dialog.focus"), "1002") << name;
    // With the count at 200 accepted, the zero number is what is refused, so the focus is on 1001.
    EXPECT_EQ(ReadState(File("zero.txt")).at("dialog.focus"), "1001");
    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("message"),
              "Probe\tPlease enter an integer.\n"
              "Probe\tPlease enter an integer between 1 and 200.\n"
              "Probe\tPlease enter a number greater than 0.\n"
              "Probe\tPlease enter a number.\n"
              "Probe\tPlease enter a number.");
    // While refused, the dialog is still listed after the frame.
    EXPECT_EQ(refused.at("window"), "Probe frame\t0\nProbe\t1");

    // Escape is Cancel: nothing of the edits is taken.
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("probe.result"), "5101");  // wxID_CANCEL
    EXPECT_EQ(cancelled.at("probe.values"), "0.1 7 1e-07");
    EXPECT_EQ(cancelled.at("window"), "Probe frame\t0");
}

TEST_F(DialogHarness, HiddenRowsGiveBackTheirSpace) {
    RunProbe({"check:1005:1", "controls:" + File("shown.txt"), "check:1005:0",
              "controls:" + File("hidden.txt"), "type:1007:0", "click:1", "dump:" + File("ok.txt")});
    const State shown = ReadState(File("shown.txt")), hidden = ReadState(File("hidden.txt"));
    EXPECT_EQ(shown.at("control.1007.shown"), "1");
    EXPECT_EQ(hidden.at("control.1007.shown"), "0");
    // Pair splits the two numbers of dialog.size into width and height.
    const auto [shownWidth, shownHeight] = Pair(shown, "dialog.size");
    const auto [hiddenWidth, hiddenHeight] = Pair(hidden, "dialog.size");
    std::istringstream rect(shown.at("control.1007.rect"));
    int x = 0, y = 0, width = 0, rowHeight = 0;
    // The rect is read as x, y, width and height; the fourth number gives the row's height.
    rect >> x >> y >> width >> rowHeight;
    EXPECT_EQ(hiddenWidth, shownWidth);
    // Hiding keeps the width and must shrink the height by at least one row.
    EXPECT_GE(shownHeight - hiddenHeight, rowHeight);
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(hidden.at("dialog.clipped"), "0");
    // A hidden edit is not checked: its refused text neither blocks OK nor is taken.
    const State ok = ReadState(File("ok.txt"));
    EXPECT_EQ(ok.at("probe.result"), "1");
    EXPECT_EQ(ok.at("probe.values"), "0.1 7 1e-07");
}

TEST_F(DialogHarness, ADialogThatNeverComesFailsTheRun) {
    // The dialog step waits at most 500 ms; when it fails, the run ends with 1 before the dump
    // step, so no file is written.
    const RunResult result = RunProbeRaw({"time-limit:500", "dialog:Nothing", "dump:" + File("never.txt")});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("harness: no dialog \"Nothing\" came"), std::string::npos)
        << result.output;
    EXPECT_FALSE(FileExists(File("never.txt")));
}

TEST_F(DialogHarness, AStateThatNeverComesFailsTheRun) {
    const struct {
        std::string step;
        std::string why;
    } cases[] = {
        {"until:probe.result=7", "harness: probe.result=7 did not come within 500 ms"},
        {"until-changed:probe.result", "harness: a change of probe.result did not come within 500 ms"},
        {"until-changed:no.such.key", "harness: a change of no.such.key did not come within 500 ms"},
    };
    // Each case waits on a state that cannot come: probe.result stays 0 with no dialog run, and no
    // probe line changes no.such.key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const RunResult result = RunProbeRaw({"time-limit:500", c.step, "dump:" + File("never.txt")});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find(c.why), std::string::npos) << result.output;
        EXPECT_FALSE(FileExists(File("never.txt")));
    }
}

TEST_F(DialogHarness, StepsOnMissingControlsFail) {
    // One run holds five bad steps on the open dialog, and close-dialogs comes last.
    const RunResult result =
        RunProbeRaw({"post:33000", "dialog:Probe", "type:1234:1", "type:1005:1", "choose:1003:3",
                     "check:1001:1", "key:NoSuchKey", "close-dialogs"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // The output carries all five reasons, so these failed steps do not end the run at the first
    // one.
    for (const char* why : {"no control 1234 in \"Probe\"", "control 1005 is not an edit",
                            "no entry 3 in control 1003",
                            "control 1001 is neither a check box nor a radio button",
                            "no key gives 'NoSuchKey'"})
        EXPECT_NE(result.output.find(why), std::string::npos) << why << '\n' << result.output;
}

}  // namespace
