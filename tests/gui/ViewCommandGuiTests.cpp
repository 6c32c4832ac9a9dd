// The drawing view worked as a user works it: the pointer over the drawing, keys, and the
// buttons of the tool bars.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Whether `wanted` appears in `events` in this order (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& events,
                                   const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& e : events)
        if (next < wanted.size() && e == wanted[next])
            ++next;
    if (next == wanted.size())
        return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string& e : events)
        all += e + ' ';
    return ::testing::AssertionFailure() << "missing " << wanted[next] << " in " << all;
}

std::string Tool(int command) { return "toolbar:" + std::to_string(command); }

TEST_F(BriselGui, PointerStepsReachTheDrawingViewWherePlaced) {
    // A new window shows the model at scale 1 with the origin in the lower left corner, so
    // model point (20, 30) is column 20, 30 rows above the bottom.
    Run({"dump:" + File("before.txt"), "pointer-move:50,40", "dump:" + File("moved.txt"),
         "pointer-down:60,40", "pointer-move:80,50", "pointer-up:80,50", "pointer-click:100,60",
         "pointer-double-click:120,70",
         // With a command running the right button cancels it; idle, it opens the context
         // menu, which would take the next events.
         "post:" + std::to_string(brisel::ID_DRAW_LINE), "pointer-right:130,80",
         "pointer-click:@20,30",
         "pane:drawing", "key:a", "dump:" + File("after.txt")});
    const State before = ReadState(File("before.txt"));
    EXPECT_EQ(before.count("pointer.at"), 0u);
    EXPECT_EQ(before.at("view.transform"), "1 0 0");
    const int height = Pair(before, "view.size").second;

    const State moved = ReadState(File("moved.txt"));
    EXPECT_EQ(moved.at("pointer.at"), "50 40");
    EXPECT_EQ(moved.at("pointer.events"), "");

    const State after = ReadState(File("after.txt"));
    const std::string model = "@20," + std::to_string(height - 30);
    const std::vector<std::string> events = Words(after.at("pointer.events"));
    EXPECT_TRUE(InOrder(events, {"left-down@60,40", "left-up@80,50", "left-down@100,60",
                                 "left-up@100,60", "left-down@120,70", "left-double@120,70",
                                 "left-up@120,70", "right-down@130,80", "right-up@130,80",
                                 "left-down" + model, "left-up" + model, "key@65"}));
    // Nothing but these: a drag's moves and the double click's second press aside.
    EXPECT_LE(events.size(), 13u);
    EXPECT_EQ(after.at("pointer.at"), "20 " + std::to_string(height - 30));
}

TEST_F(BriselGui, ToolbarStepPressesTheCommandsButton) {
    Run({Tool(brisel::ID_DRAW_LINE), "dump:" + File("line.txt")});
    EXPECT_EQ(ReadState(File("line.txt")).at("doc.command"), "1 0 0");
}

TEST_F(BriselGui, PointerAndToolbarStepsRefuseWhatTheyCannotDo) {
    for (const char* step : {"toolbar:1", "toolbar:x", "pointer-click:1.5,2",
                                    "pointer-click:3", "pointer-move:@a,1"}) {
        const RunResult result = RunBrisel({step});
        EXPECT_EQ(result.exitCode, 1) << step << '\n' << result.output;
        EXPECT_NE(result.output.find(std::string("harness: step ") + step + " failed"), std::string::npos)
            << result.output;
    }
}

}  // namespace
