// The modeller's window under a virtual X server: started with a window size, driven by
// posted command ids, observed through state dumps and captures of the drawing view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "CommandIds.h"
#include "TestSupport.h"

using namespace quarn_test;

namespace {

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return {};
}

using State = std::map<std::string, std::string>;

// Keys of a dump; a key that repeats ("window") keeps its values joined by '\n'.
State ReadState(const std::string& path) {
    State state;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string& value = state[line.substr(0, eq)];
        value += (value.empty() ? "" : "\n") + line.substr(eq + 1);
    }
    return state;
}

int Int(const State& s, const std::string& key) { return std::atoi(s.at(key).c_str()); }

std::pair<int, int> Pair(const State& s, const std::string& key) {
    std::istringstream in(s.at(key));
    std::pair<int, int> p;
    in >> p.first >> p.second;
    return p;
}

class BriselGui : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = FindOnPath("xvfb-run");
        if (xvfb_.empty())
            GTEST_SKIP() << "xvfb-run is not installed";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        setenv("LSAN_OPTIONS", "suppressions=" QUARN_LSAN_SUPPRESSIONS, 1);
    }

    // Runs a program under its own virtual X server.
    RunResult RunUnderX(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"-a", "-s", "-screen 0 1280x1024x24", program};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(xvfb_, all, 90);
    }

    // Runs Brisel at 1000 x 700 with the steps; the run must end cleanly.
    void Run(const std::vector<std::string>& steps) {
        std::vector<std::string> args = {"--size", "1000x700"};
        for (const std::string& step : steps) {
            args.push_back("--step");
            args.push_back(step);
        }
        const RunResult result = RunUnderX(BinaryPath("Brisel"), args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
    }

    std::string File(const std::string& name) const { return dir_.Path() + "/" + name; }

    ScopedTempDir dir_;
    std::string xvfb_;
};

TEST_F(BriselGui, StartsWithOneProjectWindowItsPanesAndMenuStates) {
    Run({"dump:" + File("start.txt")});
    const State s = ReadState(File("start.txt"));
    EXPECT_EQ(s.at("frame.size"), "1000 700");
    EXPECT_EQ(s.at("frame.title"), "Quarn2D");
    EXPECT_EQ(s.at("status.0"), "Ready");
    EXPECT_EQ(s.at("documents"), "1");
    EXPECT_EQ(s.at("bars"), "111");
    EXPECT_EQ(s.at("activepane"), "drawing");

    // Tree a quarter of the width; drawing view four fifths of the height, prompt the rest.
    const auto [width, height] = Pair(s, "project.client");
    const int sash = Int(s, "project.sash");
    EXPECT_EQ(Int(s, "tree.width"), width / 4);
    EXPECT_EQ(Int(s, "drawing.height"), height * 4 / 5);
    EXPECT_EQ(Int(s, "prompt.height"), height - height * 4 / 5 - sash);

    // Images from the toolbars by command (the drawing bar's for the drawing commands),
    // the single bitmap for the web-page command, none for the text window.
    EXPECT_EQ(s.at("menuimage.57600"), "128 0");
    EXPECT_EQ(s.at("menuimage.32803"), "155 1");
    EXPECT_EQ(s.at("menuimage.32779"), "159 7");
    EXPECT_EQ(s.at("menuimage.32885"), "234 0");
    EXPECT_EQ(s.at("menuimage.32939"), "-1 -1");

    // handled, enabled, checked
    EXPECT_EQ(s.at("command.32939"), "111");  // text window starts checked
    EXPECT_EQ(s.at("command.32888"), "110");  // never checked
    EXPECT_EQ(s.at("command.32891"), "110");
    EXPECT_EQ(s.at("command.57664"), "110");
    EXPECT_EQ(s.at("command.57651"), "000");  // no handler anywhere: disabled
}

TEST_F(BriselGui, StatusBarClockRuns) {
    Run({"dump:" + File("a.txt"), "wait:1100", "dump:" + File("b.txt")});
    const std::string first = ReadState(File("a.txt")).at("status.6");
    const std::string second = ReadState(File("b.txt")).at("status.6");
    for (const std::string& clock : {first, second}) {
        int h = -1, m = -1, sec = -1;
        char tail = 0;
        EXPECT_EQ(clock.size(), 8u) << clock;
        EXPECT_EQ(std::sscanf(clock.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &tail), 3) << clock;
        EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60) << clock;
    }
    EXPECT_NE(first, second);
}

TEST_F(BriselGui, TextWindowCommandHidesAndRestoresThePromptPane) {
    const std::string text = std::to_string(brisel::ID_TEXT_WINDOW);
    Run({"post:" + text, "dump:" + File("hidden.txt"), "post:" + text,
         "dump:" + File("shown.txt")});

    const State hidden = ReadState(File("hidden.txt"));
    const auto [width, height] = Pair(hidden, "project.client");
    (void)width;
    EXPECT_EQ(hidden.at("textwindow"), "0");
    EXPECT_EQ(hidden.at("prompt.shown"), "0");
    EXPECT_EQ(Int(hidden, "drawing.height"), height);
    EXPECT_EQ(hidden.at("command.32939"), "110");

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("textwindow"), "1");
    EXPECT_EQ(shown.at("prompt.shown"), "1");
    EXPECT_EQ(Int(shown, "drawing.height"), height * 4 / 5);
    EXPECT_EQ(Int(shown, "prompt.height"), height - height * 4 / 5 - Int(shown, "project.sash"));
    EXPECT_EQ(shown.at("command.32939"), "111");
}

TEST_F(BriselGui, AboutBoxRunsModallyUntilClosed) {
    Run({"post:" + std::to_string(brisel::ID_APP_ABOUT), "dump:" + File("open.txt"),
         "close-dialogs", "dump:" + File("closed.txt")});
    EXPECT_NE(ReadState(File("open.txt")).at("window").find("About Quarn2D\t1"),
              std::string::npos);
    EXPECT_EQ(ReadState(File("closed.txt")).at("window").find("About Quarn2D"),
              std::string::npos);
}

TEST_F(BriselGui, ClosingAndReopeningTheProjectWindow) {
    Run({"post:" + std::to_string(brisel::ID_FILE_CLOSE), "dump:" + File("closed.txt"),
         "post:" + std::to_string(brisel::ID_FILE_NEW), "dump:" + File("new.txt")});
    const State closed = ReadState(File("closed.txt"));
    EXPECT_EQ(closed.at("documents"), "0");
    EXPECT_EQ(closed.at("command.32939"), "000");  // the text window belongs to the window
    EXPECT_EQ(closed.at("command.57602"), "100");
    const State reopened = ReadState(File("new.txt"));
    EXPECT_EQ(reopened.at("documents"), "1");
    EXPECT_EQ(reopened.at("textwindow"), "1");
}

TEST_F(BriselGui, CapturedDrawingViewHasTheBackgroundInItsCorners) {
    Run({"dump:" + File("state.txt"), "capture:" + File("view.bmp")});
    const State s = ReadState(File("state.txt"));
    const std::string bmp = ReadFile(File("view.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bmp[at])) | std::uint32_t(std::uint8_t(bmp[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bmp[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bmp[at + 3])) << 24;
    };
    const int w = int(u32(18)), h = int(u32(22));
    EXPECT_EQ(h, Int(s, "drawing.height"));
    const auto [clientWidth, clientHeight] = Pair(s, "project.client");
    (void)clientHeight;
    EXPECT_EQ(w, clientWidth - Int(s, "tree.width") - Int(s, "project.sash"));
    const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    ASSERT_EQ(bmp.size(), 54 + stride * std::size_t(h));
    for (int y : {0, h - 1})
        for (int x : {0, w - 1}) {
            const std::size_t at = 54 + std::size_t(y) * stride + std::size_t(x) * 3;
            EXPECT_EQ(bmp.substr(at, 3), std::string(3, '\xff')) << x << "," << y;
        }
}

TEST_F(BriselGui, SuppressionsStillReportOurOwnLeaks) {
    if (!QUARN_GUI_SANITIZED)
        GTEST_SKIP() << "built without the sanitizers";
    const RunResult result = RunUnderX(BinaryPath("gui_leak_probe"), {});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("LeakProbe.cpp"), std::string::npos) << result.output;
}

}  // namespace
