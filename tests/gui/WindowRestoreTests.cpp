// The main windows under a window manager: started maximised as a user starts them, then
// restored and maximised again with the maximise button the window manager draws in the
// title bar (a real click on it). Restored, each window has a size it can be used at.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

class WindowRestore : public BriselGui {
protected:
    void MaximiseRestoreAndMaximise(const std::string& program) {
        const RunResult run =
            RunDesktop(program, {"dump:" + File("maximised.txt"), "title-button:maximise",
                                 "until:frame.maximised=0", "dump:" + File("restored.txt"),
                                 "screenshot:" + File("restored.png"), "title-button:maximise",
                                 "until:frame.maximised=1", "dump:" + File("again.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;

        const State maximised = ReadState(File("maximised.txt"));
        EXPECT_EQ(maximised.at("frame.maximised"), "1");
        const auto [restoredWidth, restoredHeight] = Pair(ReadState(File("restored.txt")), "frame.size");
        EXPECT_GE(restoredWidth, 640) << program;
        EXPECT_GE(restoredHeight, 480) << program;
        const auto [width, height] = Pair(maximised, "frame.size");
        EXPECT_LT(restoredWidth * restoredHeight, width * height) << program;
        EXPECT_EQ(ReadState(File("again.txt")).at("frame.size"), maximised.at("frame.size")) << program;
        // Every status pane keeps its text whole, beside the size grip too.
        for (const char* dump : {"maximised.txt", "restored.txt", "again.txt"})
            EXPECT_EQ(ReadState(File(dump)).at("status.fits").find('0'), std::string::npos) << program << ' ' << dump;
    }
};

}  // namespace

TEST_F(WindowRestore, TheModellerRestoresToAUsableSize) {
    MaximiseRestoreAndMaximise("Brisel");
    // Maximised again, the project window's panes take their shares of the larger window,
    // as they did when it first opened: the restore was no move of a bar by the user.
    const State again = ReadState(File("again.txt"));
    const auto [width, height] = Pair(again, "project.client");
    EXPECT_EQ(Int(again, "tree.width"), width / 4);
    EXPECT_EQ(Int(again, "drawing.height"), height * 4 / 5);
}

TEST_F(WindowRestore, TheViewerRestoresToAUsableSize) { MaximiseRestoreAndMaximise("QuarnPost"); }

// A bar the user dragged stays where the user put it through a restore and a maximise.
TEST_F(WindowRestore, ABarTheUserMovedStaysWhereTheUserPutIt) {
    const RunResult first = RunDesktop("Brisel", {"dump:" + File("start.txt")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const State start = ReadState(File("start.txt"));
    const int bar = Int(start, "drawing.height") + Int(start, "project.sash") / 2;
    const std::string from = "200," + std::to_string(bar), to = "200," + std::to_string(bar - 150);
    const RunResult run = RunDesktop(
        "Brisel", {"pointer-down:" + from, "pointer-move:200," + std::to_string(bar - 75), "pointer-move:" + to,
                   "pointer-up:" + to, "dump:" + File("dragged.txt"), "title-button:maximise",
                   "until:frame.maximised=0", "title-button:maximise", "until:frame.maximised=1",
                   "dump:" + File("again.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int dragged = Int(ReadState(File("dragged.txt")), "drawing.height");
    EXPECT_NEAR(dragged, Int(start, "drawing.height") - 150, 3);
    EXPECT_EQ(Int(ReadState(File("again.txt")), "drawing.height"), dragged);
}
