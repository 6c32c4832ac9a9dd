// Drawing with the real pointer: the events the X server delivers reach the editing state
// machine as a user's would, a double click included.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

// The numbers of every "LINE" section of a project file, four a line.
std::vector<std::vector<double>> ProjectLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::vector<double>> lines;
    for (std::string word; in >> word;) {
        if (word != "LINE")
            continue;
        std::vector<double> numbers(4);
        for (double& n : numbers)
            in >> n;
        lines.push_back(numbers);
    }
    return lines;
}

TEST_F(BriselGui, DoubleClickOnTheChainsLastPointAddsNoLine) {
    // The double click's two presses come through GTK as they may: the second one lands on
    // the point the chain stands at and adds nothing.
    Run({Post(brisel::ID_DRAW_LINE), "pointer-click:@100,100", "pointer-click:@300,100",
         "pointer-double-click:@300,250", "dump:" + File("state.txt"),
         "file:" + File("drawn.proj"), Post(brisel::ID_SAVE_PROJECT), Post(brisel::ID_UNDO),
         "file:" + File("undone.proj"), Post(brisel::ID_SAVE_PROJECT)});
    const State state = ReadState(File("state.txt"));
    EXPECT_EQ(state.at("doc.model").substr(0, 2), "2 ");
    EXPECT_EQ(state.at("doc.command").substr(0, 2), "0 ");
    const auto lines = ProjectLines(ReadFile(File("drawn.proj")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<double>{100, 100, 300, 100}));
    EXPECT_EQ(lines[1], (std::vector<double>{300, 100, 300, 250}));
    // One history record a line: Undo takes back the last real one.
    const auto undone = ProjectLines(ReadFile(File("undone.proj")));
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0], lines[0]);
}

TEST_F(BriselGui, ARectangleDrawnSelectedAndMeshedWithThePointer) {
    Run({Post(brisel::ID_DRAW_SQUARE), "pointer-click:@100,100", "pointer-click:@300,250",
         Post(brisel::ID_SELECT_BOUNDARY), "pointer-move:@200,102",
         "pointer-double-click:@200,100", "dump:" + File("selected.txt"),
         Post(brisel::ID_DISCRETE_DOMAIN), "dump:" + File("meshed.txt")});
    const State selected = ReadState(File("selected.txt"));
    EXPECT_EQ(selected.at("doc.model"), "4 1 0 0");
    EXPECT_EQ(selected.at("doc.command").substr(0, 2), "0 ");
    EXPECT_EQ(selected.count("message"), 0u);
    std::istringstream meshed(ReadState(File("meshed.txt")).at("doc.model"));
    int entities = 0, boundaries = 0, nodes = 0, cells = 0;
    meshed >> entities >> boundaries >> nodes >> cells;
    EXPECT_EQ(boundaries, 1);
    EXPECT_GT(cells, 0);
}

TEST_F(BriselGui, PreviewSnapMarkerAndGripsShowWhereTheTransformPutsThem) {
    Run({"dump:" + File("view.txt"), Post(brisel::ID_DRAW_LINE), "pointer-click:@100,100",
         "pointer-click:@300,100", "pointer-move:@300,250", "capture:" + File("preview.bmp"),
         "key:Escape", Post(brisel::ID_DRAW_LINE), "pointer-move:@103,97",
         "capture:" + File("snap.bmp"), "key:Escape", Post(brisel::ID_SELECT_OBJECTS),
         "pointer-click:@200,100", "capture:" + File("grips.bmp"), "dump:" + File("after.txt")});
    brisel::DrawingViewState view;
    ReadTransform(ReadState(File("view.txt")), view);
    const double tolerance = 6.0 / view.m_dScale;
    const Rgb drawn = ColorOf(view.m_crNewEntity), black{0, 0, 0}, blue{0, 0, 255};

    // The rubber band of the next line runs dashed from the chain's end to the pointer.
    const brisel::RgbImage preview = ReadImage(File("preview.bmp"));
    for (double y : {130.0, 175.0, 220.0})
        EXPECT_TRUE(ColorNear(preview, view, 300, y, drawn, 4)) << y;
    EXPECT_FALSE(ColorNear(preview, view, 200, 175, drawn, 4));

    // Near the line's first end the pointer snaps to it: an X of one tolerance each way.
    const brisel::RgbImage snap = ReadImage(File("snap.bmp"));
    for (double dx : {-tolerance, tolerance})
        for (double dy : {-tolerance, tolerance})
            EXPECT_TRUE(ColorNear(snap, view, 100 + dx, 100 + dy, black, 1)) << dx << "," << dy;
    EXPECT_FALSE(ColorNear(preview, view, 100 + tolerance, 100 + tolerance, black, 1));

    // A line picked in "Select objects" shows grips at both ends and the middle.
    const brisel::RgbImage grips = ReadImage(File("grips.bmp"));
    for (double x : {100.0, 200.0, 300.0})
        EXPECT_TRUE(ColorNear(grips, view, x, 100, blue, 3)) << x;
    EXPECT_FALSE(ColorNear(snap, view, 200, 100, blue, 3));
}

TEST_F(BriselGui, PanAndZoomDragsGiveTheTransformOfTheEditingState) {
    Run({Post(brisel::ID_TRANSLATE), "pointer-down:200,200", "pointer-move:230,190",
         "pointer-up:260,170", "dump:" + File("panned.txt"), Post(brisel::ID_ZOOM_REGION),
         "pointer-down:100,100", "pointer-move:200,200", "pointer-up:300,250",
         "dump:" + File("zoomed.txt")});
    const State panned = ReadState(File("panned.txt"));
    EXPECT_EQ(panned.at("view.transform"), "1 60 30");
    EXPECT_EQ(panned.at("view.mousemode"), "0");

    // The same drag on the editing state without a window.
    brisel::DrawingViewState expected;
    ReadTransform(panned, expected);
    expected.m_rectSelect = {100, 100, 300, 250};
    ASSERT_TRUE(expected.ZoomToRectangle());
    const State zoomed = ReadState(File("zoomed.txt"));
    brisel::DrawingViewState shown;
    ReadTransform(zoomed, shown);
    EXPECT_DOUBLE_EQ(shown.m_dScale, expected.m_dScale);
    EXPECT_DOUBLE_EQ(shown.m_dPanX, expected.m_dPanX);
    EXPECT_DOUBLE_EQ(shown.m_dPanY, expected.m_dPanY);
    EXPECT_NE(shown.m_dScale, 1.0);
    EXPECT_EQ(zoomed.at("view.mousemode"), "0");
}

}  // namespace
