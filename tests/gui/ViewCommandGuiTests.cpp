// The drawing view worked as a user works it: the pointer over the drawing, keys, and the
// buttons of the tool bars.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ViewControl.h"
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
std::string Post(int command) { return "post:" + std::to_string(command); }
std::string Command(int command) { return "command." + std::to_string(command); }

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

TEST_F(BriselGui, PanZoomAndRestoreFromTheirButtons) {
    Run({"dump:" + File("start.txt"), Tool(brisel::ID_ZOOM_IN), "pointer-move:@340.3,220.6",
         "dump:" + File("in.txt"),
         Tool(brisel::ID_ZOOM_OUT), Tool(brisel::ID_ZOOM_OUT), "dump:" + File("out.txt"),
         Tool(brisel::ID_DRAW_LINE), Tool(brisel::ID_TRANSLATE), "pointer-move:100,100",
         "dump:" + File("pan.txt"), Tool(brisel::ID_ZOOM_REGION), "pointer-move:120,100",
         "dump:" + File("zoom.txt"), Post(brisel::ID_RESTORE_VIEW), "pointer-move:100,100",
         "dump:" + File("restored.txt")});
    // Zooming keeps the model point in the middle of the window where it is.
    brisel::DrawingViewState view;
    ReadTransform(ReadState(File("start.txt")), view);
    const brisel::ModelPoint middle = view.ScreenToModel(view.m_nCx / 2.0, view.m_nCy / 2.0);
    for (const auto& [name, scale] : {std::pair{"in.txt", 2.0}, {"out.txt", 0.5}}) {
        ReadTransform(ReadState(File(name)), view);
        EXPECT_EQ(view.m_dScale, scale) << name;
        const brisel::ModelPoint now = view.ScreenToModel(view.m_nCx / 2.0, view.m_nCy / 2.0);
        EXPECT_NEAR(now.x, middle.x, 1e-9) << name;
        EXPECT_NEAR(now.y, middle.y, 1e-9) << name;
    }
    // A model point (near the middle at the 1000 x 700 window) is placed through the
    // transform the view has at the time.
    ReadTransform(ReadState(File("in.txt")), view);
    const brisel::ModelPoint at = view.ModelToWindow(340.3, 220.6);
    EXPECT_EQ(ReadState(File("in.txt")).at("pointer.at"),
              std::to_string(std::lround(at.x)) + ' ' + std::to_string(std::lround(view.m_nCy - at.y)));

    // "Translate" ends the line command and pans with the hand; "Zoom" zooms to a rectangle
    // with the magnifier, checked in the menu while its mode lasts.
    const State pan = ReadState(File("pan.txt"));
    EXPECT_EQ(pan.at("doc.command"), "0 0 0");
    EXPECT_EQ(pan.at("view.mousemode"), "1");
    EXPECT_EQ(Int(pan, "view.cursor"), int(brisel::ViewCursor::Hand));
    EXPECT_EQ(pan.at(Command(brisel::ID_ZOOM_REGION)), "110");
    const State zoom = ReadState(File("zoom.txt"));
    EXPECT_EQ(zoom.at("view.mousemode"), "2");
    EXPECT_EQ(Int(zoom, "view.cursor"), int(brisel::ViewCursor::Magnifier));
    EXPECT_EQ(zoom.at(Command(brisel::ID_ZOOM_REGION)), "111");

    const State restored = ReadState(File("restored.txt"));
    EXPECT_EQ(restored.at("view.transform"), "1 0 0");
    EXPECT_EQ(restored.at("view.mousemode"), "0");
    EXPECT_EQ(Int(restored, "view.cursor"), int(brisel::ViewCursor::Cross));
}

TEST_F(BriselGui, ColoursFontAndExitChangeTheView) {
    Run({"colour:00C040", Tool(brisel::ID_BACKGROUND_COLOR), "colour:102030",
         Post(brisel::ID_LINE_COLOR), "colour:A0B0C0", Post(brisel::ID_RUBBER_BAND_COLOR),
         "capture:" + File("view.bmp"), "font:", Post(brisel::ID_FONT), "dump:" + File("kept.txt"),
         "font:DejaVu Sans,14,0000FF", Post(brisel::ID_FONT), Tool(brisel::ID_DRAW_LINE),
         Post(brisel::ID_VIEW_EXIT), "dump:" + File("after.txt")});
    const State kept = ReadState(File("kept.txt"));
    EXPECT_EQ(kept.at("view.font"), "255 Arial");
    const State s = ReadState(File("after.txt"));
    EXPECT_EQ(s.at("dialog"), "colour\ncolour\ncolour\nfont\nfont");
    EXPECT_EQ(s.at("doc.colors"), std::to_string(0x40c000) + ' ' + std::to_string(0x302010) + ' ' +
                                      std::to_string(0xc0b0a0));
    const brisel::RgbImage view = ReadImage(File("view.bmp"));
    EXPECT_EQ(PixelFromBottom(view, 0, 0), (Rgb{0, 192, 64}));
    // The node numbers' glyphs are made again from the chosen font.
    EXPECT_EQ(s.at("view.font"), std::to_string(0xff0000) + " DejaVu Sans");
    EXPECT_EQ(s.at("view.fontlists"), "256");
    // "Exit" leaves the line command.
    EXPECT_EQ(s.at("doc.command"), "0 0 0");
}

}  // namespace
