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
    }
};

}  // namespace

TEST_F(WindowRestore, TheModellerRestoresToAUsableSize) { MaximiseRestoreAndMaximise("Brisel"); }

TEST_F(WindowRestore, TheViewerRestoresToAUsableSize) { MaximiseRestoreAndMaximise("QuarnPost"); }
