// "Adaptive parameter" typed into with real keys: the ".pa" file an untouched OK writes (the
// proposed values byte for byte, exact values bit for bit), what typed values give, the
// refusals in the order OK checks the edits, Cancel, and a file that is bad or cannot be
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kernel/AdaptiveParameterFile.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

// A step list entry that posts the adaptive-parameter command, and one that names the dialog by
// its title so the later steps act on it.
const std::string kOpen = "post:" + std::to_string(brisel::ID_ADAPTIVE_PARAMETER);
const std::string kShown = "dialog:Adaptive parameter";

// Each test builds its step list with Opened and hands it to Run; the snapshots it asks for
// ("controls:", "dump:") are read back with ReadState after Run returns.
class AdaptiveParamGui : public BriselGui {
protected:
    // The plate project opened, with the drawing view active. The run's first input goes
    // to a key that does nothing: the first input event of a new X session can be lost.
    std::vector<std::string> Opened(std::vector<std::string> steps) {
        brisel::model::CBriselDoc doc;
        const std::string project = WritePlateProject(doc);
        // These three steps go before the test's own, so the plate project is open and the drawing
        // pane active before the dialog command is posted.
        steps.insert(steps.begin(), {"file:" + project,
                                     "post:" + std::to_string(brisel::ID_FILE_OPEN),
                                     "pane:drawing"});
        return steps;
    }

    // plate.pa, the file the dialog is expected to read on opening and write on OK.
    std::string ParameterFile() const { return File("plate.pa"); }
};

// Two runs: an OK with nothing touched, then every edit typed over and Return pressed.
TEST_F(AdaptiveParamGui, UntouchedOkWritesTheProposedValuesAndTypedValuesWhole) {
    Run(Opened({kOpen, kShown, "controls:" + File("shown.txt"), "click:1",
                "dump:" + File("proposed.txt")}));
    EXPECT_EQ(ReadFile(ParameterFile()), "0.100000\n0\n0.500000\n1.000000\n0.070000\n5\n");
    const State proposed = ReadState(File("proposed.txt"));
    // The dialog's title is gone from the window after OK, and no message was raised.
    EXPECT_EQ(proposed.at("window").find("Adaptive parameter"), std::string::npos);
    EXPECT_EQ(proposed.count("message"), 0u);

    // check:1154 picks scaling update mode 1, the second of the radio buttons 1153, 1154 and 1290.
    Run(Opened({kOpen, kShown, "type:1026:0.25", "check:1154:1", "type:1285:0.3",
                "type:1295:0", "type:1281:1e-7", "type:1025:12", "key:Return",
                "dump:" + File("typed.txt")}));

    // The control ids follow the file's line order: 1026 refine fraction, 1153/1154/1290 mode,
    // 1285 scaling update value, 1295 unrefinement scaling, 1281 allowable error, 1025 step count.
    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "286");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(shown.at("control.1026.text"), "0.1");
    EXPECT_EQ(shown.at("control.1153.checked"), "1");
    EXPECT_EQ(shown.at("control.1154.checked"), "0");
    EXPECT_EQ(shown.at("control.1290.checked"), "0");
    EXPECT_EQ(shown.at("control.1285.text"), "0.5");
    EXPECT_EQ(shown.at("control.1295.text"), "1");
    EXPECT_EQ(shown.at("control.1281.text"), "0.07");
    EXPECT_EQ(shown.at("control.1025.text"), "5");
    EXPECT_EQ(shown.at("control.1290.text"), "Calculation from surrounding element area ");

    EXPECT_EQ(proposed.at("view.adaptive.parameters"), "0.1 0 0.5 1 0.07 5");
    // The typed values taken whole: 1e-7 does not become 0.000000.
    const State typed = ReadState(File("typed.txt"));
    EXPECT_EQ(typed.at("window").find("Adaptive parameter"), std::string::npos);
    EXPECT_EQ(typed.at("view.adaptive.parameters"), "0.25 1 0.3 0 1e-07 12");
    EXPECT_EQ(ReadFile(ParameterFile()), "0.250000\n1\n0.300000\n0.000000\n1e-07\n12\n");
}

// The file is written before Run, so the dialog opens on these values; the test checks that an OK
// with nothing touched writes the same bytes back.
TEST_F(AdaptiveParamGui, ValuesReadFromTheFileKeepTheirBitsThroughAnUntouchedOk) {
    quarn::AdaptiveParameters exact;
    exact.RefineFraction = 1e-7;
    exact.ScalingUpdateMode = 2;
    exact.ScalingUpdateValue = std::atan(1.0);
    exact.UnrefinementScaling = 0.1;
    exact.AllowableError = 123456.789;
    exact.MaxRefinementSteps = 9;
    const std::vector<std::string> steps =
        Opened({kOpen, kShown, "controls:" + File("shown.txt"), "key:Return",
                "dump:" + File("kept.txt")});
    // The steps are built before the file is written here.
    ASSERT_EQ(quarn::WriteAdaptiveParameterFile(ParameterFile(), exact), "");
    const std::string written = ReadFile(ParameterFile());
    // A value that six decimals hold exactly is written in that form (0.100000, 123456.789000);
    // the others are written in a form that reads back to the same bits, such as atan(1) as
    // 0.7853981633974483.
    ASSERT_EQ(written, "1e-07\n2\n0.7853981633974483\n0.100000\n123456.789000\n9\n");
    Run(steps);

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("control.1026.text"), "1e-07");
    // Mode 2 checks the third radio button, 1290.
    EXPECT_EQ(shown.at("control.1290.checked"), "1");
    EXPECT_EQ(shown.at("control.1285.text"), "0.7853981633974483");
    EXPECT_EQ(shown.at("control.1281.text"), "123456.789");
    const State kept = ReadState(File("kept.txt"));
    EXPECT_EQ(kept.at("window").find("Adaptive parameter"), std::string::npos);
    EXPECT_EQ(kept.at("view.adaptive.parameters"),
              "1e-07 2 0.7853981633974483 0.1 123456.789 9");
    EXPECT_EQ(ReadFile(ParameterFile()), written);
}

// Every edit starts out bad and each OK is refused; the bad edits are then mended one at a time,
// and c1 to c6 record the dialog after each refusal.
TEST_F(AdaptiveParamGui, RefusalsComeInTheExchangeOrderAndCancelChangesNothing) {
    Run(Opened({kOpen, kShown, "type:1026:1", "type:1285:abc", "type:1295:1.5",
                "type:1281:0", "type:1025:2.5", "click:1", "controls:" + File("c1.txt"),
                "type:1281:0.07", "click:1", "controls:" + File("c2.txt"),
                "type:1025:0", "click:1", "controls:" + File("c3.txt"),
                "type:1025:7", "click:1", "controls:" + File("c4.txt"),
                "type:1026:0.5", "click:1", "controls:" + File("c5.txt"),
                "type:1285:0.5", "click:1", "controls:" + File("c6.txt"),
                "click:2", "dump:" + File("cancelled.txt")}));

    // The stop values first, then the refinement edits from top to bottom.
    const struct {
        const char* file;
        const char* focus;
    } steps[] = {{"c1.txt", "1281"}, {"c2.txt", "1025"}, {"c3.txt", "1025"},
                 {"c4.txt", "1026"}, {"c5.txt", "1285"}, {"c6.txt", "1295"}};
    // After each refusal the dialog is still open, and the focus is on the edit that was refused.
    for (const auto& step : steps) {
        const State s = ReadState(File(step.file));
        EXPECT_EQ(s.at("dialog.title"), "Adaptive parameter") << step.file;
        EXPECT_EQ(s.at("dialog.focus"), step.focus) << step.file;
    }
    const State cancelled = ReadState(File("cancelled.txt"));
    // One message per refusal, in the order of c1 to c6: error 0, steps 2.5, steps 0, fraction 1,
    // value "abc", unrefinement 1.5.
    EXPECT_EQ(cancelled.at("message"),
              "Quarn2D\tPlease enter a number greater than 0.\n"
              "Quarn2D\tPlease enter an integer.\n"
              "Quarn2D\tPlease enter an integer between 1 and 2147483647.\n"
              "Quarn2D\tPlease enter a number between 0 and 1.\n"
              "Quarn2D\tPlease enter a number.\n"
              "Quarn2D\tPlease enter a number between 0 and 1.");
    EXPECT_EQ(cancelled.at("window").find("Adaptive parameter"), std::string::npos);
    EXPECT_EQ(cancelled.at("view.adaptive.parameters"), "0.1 0 0.5 1 0.07 5");
    // After Cancel the view keeps the defaults and no file is written.
    EXPECT_FALSE(std::filesystem::exists(ParameterFile()));
}

TEST_F(AdaptiveParamGui, BadFileValuesAreToldAndKeptAndAFailedWriteIsReported) {
    const std::vector<std::string> steps =
        Opened({kOpen, kShown, "controls:" + File("shown.txt"), "click:2",
                "dump:" + File("read.txt")});
    WriteFile(ParameterFile(), "0.3\r\n5\r\n0.25\r\n");
    Run(steps);
    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("control.1026.text"), "0.3");
    EXPECT_EQ(shown.at("control.1153.checked"), "1");
    EXPECT_EQ(shown.at("control.1285.text"), "0.25");
    EXPECT_EQ(shown.at("control.1281.text"), "0.07");
    const State read = ReadState(File("read.txt"));
    // All four problems arrive as one message joined by '|', each naming its line and the value
    // that is kept.
    EXPECT_EQ(read.at("message"),
              "Quarn2D\t" + ParameterFile() + ", line 2: \"5\" is not 0, 1 or 2; the scaling "
              "update mode stays 0.|" + ParameterFile() + ", line 4: missing; the unrefinement "
              "scaling factor stays 1.000000.|" + ParameterFile() + ", line 5: missing; the "
              "allowable global error stays 0.070000.|" + ParameterFile() + ", line 6: "
              "missing; the allowable number of steps stays 5.");
    // What was read stays in the view though the dialog was cancelled; the file stays.
    EXPECT_EQ(read.at("view.adaptive.parameters"), "0.3 0 0.25 1 0.07 5");
    // Reading the file does not rewrite it.
    EXPECT_EQ(ReadFile(ParameterFile()), "0.3\r\n5\r\n0.25\r\n");

    // A folder where the file should go: the write fails, says so, and the folder stays.
    std::filesystem::remove(ParameterFile());
    // A directory at the file's path makes the write on OK fail; two messages report it.
    std::filesystem::create_directory(ParameterFile());
    Run(Opened({kOpen, kShown, "click:1", "dump:" + File("failed.txt")}));
    EXPECT_EQ(ReadState(File("failed.txt")).at("message"),
              "Quarn2D\t" + ParameterFile() + " is a directory, not a regular file\n"
              "Quarn2D\tCould not write " + ParameterFile() + ": Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(ParameterFile()));
}

}  // namespace
