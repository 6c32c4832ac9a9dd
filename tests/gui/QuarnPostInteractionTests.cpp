// The result view worked with the mouse and through the steps of a file: picks and their
// value boxes, drags, finds, the step commands and dialogs, and the animations. The files are
// generated: three refinement steps on different meshes and two load increments, each step
// marked in its nodes' ux, so that a dump tells which step is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "modeller/ui/core/BitmapFile.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace quarn::post;

namespace {

bool SameFile(const std::string& a, const std::string& b) { return ReadFile(a) == ReadFile(b); }

std::vector<std::string> Lines(const std::string& joined) {
    std::vector<std::string> lines;
    std::istringstream in(joined);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Messages(const State& s) {
    const auto found = s.find("message");
    return found == s.end() ? std::vector<std::string>{} : Lines(found->second);
}

std::vector<int> Ints(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    for (int v; in >> v;) values.push_back(v);
    return values;
}

// The steps of the animation dialog: the data file's steps (bit 1 refinement, bit 2
// increments), played automatically with a delay or on clicks.
std::vector<std::string> SetUpAnimation(int steps, bool automatic, int delay = 0) {
    std::vector<std::string> s = {PostCommand(ID_SET_UP_ANIMATION), "dialog:Animation Settings", "check:1013:1",
                                  "check:1000:" + std::to_string(steps & 1 ? 1 : 0),
                                  "check:1001:" + std::to_string(steps & 2 ? 1 : 0),
                                  automatic ? "check:1161:1" : "check:1160:1"};
    if (automatic) s.push_back("type:1002:" + std::to_string(delay));
    s.push_back("click:1");
    return s;
}

// Step to Show with a step code: -k refinement step k, +k increment k.
std::vector<std::string> ShowStep(int code) {
    const bool refinement = code < 0;
    return {PostCommand(ID_STEP_TO_SHOW), "dialog:Step to Show", refinement ? "check:1151:1" : "check:1156:1",
            std::string(refinement ? "type:1158:" : "type:1159:") + std::to_string(std::abs(code)), "click:1"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A 24-bit bitmap file of one colour.
void WriteBitmap(const std::string& path, int width, int height, std::uint8_t red) {
    brisel::RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0);
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) image.rgb[i] = red;
    ASSERT_TRUE(brisel::WriteFileBytes(path, brisel::DibFileBytes(brisel::PackDib24(image))));
}

// The pixels of two pictures of one size that differ, as the box holding them:
// left top right bottom (rows from the top); all -1 when none does.
std::vector<int> ChangedBox(const brisel::RgbImage& a, const brisel::RgbImage& b) {
    std::vector<int> box = {-1, -1, -1, -1};
    for (int row = 0; row < a.height; ++row)
        for (int column = 0; column < a.width; ++column) {
            const std::uint8_t* p = a.PixelFromTop(column, row);
            const std::uint8_t* q = b.PixelFromTop(column, row);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            if (box[0] < 0) box = {column, row, column, row};
            box[0] = std::min(box[0], column);
            box[1] = std::min(box[1], row);
            box[2] = std::max(box[2], column);
            box[3] = std::max(box[3], row);
        }
    return box;
}

struct StepSeen {
    int code;
    int nodes;
    const char* pane;
};

}  // namespace

// Next, Previous and Step to Show load the named step of the file: its mesh, its marker and
// the pane's text follow; a step number the file lacks is refused in the dialog.
TEST_F(QuarnPostGui, StepsFollowNextPreviousAndStepToShow) {
    const std::string file = GeneratedSteps(2);
    std::vector<std::string> steps = {"dump:" + File("s0.txt"), PostCommand(ID_NEXT_FRAME), "dump:" + File("s1.txt")};
    for (const auto& part : {ShowStep(-2), std::vector<std::string>{"dump:" + File("s2.txt")},
                             SetUpAnimation(3, true, 100)})
        steps.insert(steps.end(), part.begin(), part.end());
    for (const char* name : {"s3", "s4"}) {
        steps.push_back(PostCommand(ID_NEXT_FRAME));
        steps.push_back("dump:" + File(std::string(name) + ".txt"));
    }
    for (const char* name : {"s5", "s6"}) {
        steps.push_back(PostCommand(ID_PREVIOUS_FRAME));
        steps.push_back("dump:" + File(std::string(name) + ".txt"));
    }
    // 4 is refused (the file has three refinement steps), then 1 is taken.
    const std::vector<std::string> refused = {PostCommand(ID_STEP_TO_SHOW), "dialog:Step to Show", "check:1151:1",
                                              "type:1158:4", "click:1", "dialog:Step to Show", "type:1158:1",
                                              "click:1", "dump:" + File("s7.txt")};
    steps.insert(steps.end(), refused.begin(), refused.end());
    Post(steps, file);

    const StepSeen expected[] = {{2, 561, " Load Increment Step: 2"}, {1, 561, " Load Increment Step: 1"},
                                 {-2, 153, " Refinement Step: 2"},    {-3, 561, " Refinement Step: 3"},
                                 {1, 561, " Load Increment Step: 1"}, {-3, 561, " Refinement Step: 3"},
                                 {-2, 153, " Refinement Step: 2"},    {-1, 45, " Refinement Step: 1"}};
    int cells[4] = {0, 0, 0, 0};  // by mesh: 45, 153, 561 nodes
    for (int k = 0; k < 8; ++k) {
        const State s = ReadState(File("s" + std::to_string(k) + ".txt"));
        SCOPED_TRACE(k);
        EXPECT_EQ(Int(s, "view.step"), expected[k].code);
        EXPECT_EQ(Int(s, "doc.marker"), expected[k].code);
        EXPECT_EQ(Int(s, "doc.nodes"), expected[k].nodes);
        EXPECT_EQ(s.at("status.1"), expected[k].pane);
        const int mesh = expected[k].nodes == 45 ? 1 : expected[k].nodes == 153 ? 2 : 3;
        if (cells[mesh] == 0) cells[mesh] = Int(s, "doc.cells");
        EXPECT_EQ(Int(s, "doc.cells"), cells[mesh]);
    }
    EXPECT_LT(cells[2], cells[3]);
    EXPECT_EQ(ReadState(File("s2.txt")).at("view.animation"), "0 1 2 100");
    EXPECT_EQ(ReadState(File("s3.txt")).at("view.animation"), "0 1 3 100");
    EXPECT_EQ(Messages(ReadState(File("s7.txt"))),
              std::vector<std::string>{"QuarnPost\tPlease enter an integer between 1 and 3."});
}

// The automatic animation loads every step once in order and ends on the last; Esc stops a
// slow one on the step it shows.
TEST_F(QuarnPostGui, AutomaticAnimationPlaysTheStepsInOrderAndStopsOnEscape) {
    const std::string file = GeneratedSteps(2);
    Post(Join({SetUpAnimation(3, true, 50),
               {PostCommand(ID_VIEW_ANIMATION), "until:animation.frames=-1 -2 -3 1 2", "until:animation.playing=0",
                "dump:" + File("played.txt")},
               SetUpAnimation(3, true, 1000),
               // Escape once the second frame shows; a frame later nothing has moved on.
               {PostCommand(ID_VIEW_ANIMATION), "dump:" + File("playing.txt"), "until:animation.frames=-1 -2",
                "key:Escape", "dump:" + File("stopped.txt"), "wait:1200", "dump:" + File("later.txt")}}),
         file);

    const State playing = ReadState(File("playing.txt"));
    EXPECT_EQ(playing.at("animation.playing"), "1");
    // While it plays, the steps and the dialogs wait.
    for (int id : {ID_STEP_TO_SHOW, ID_SET_UP_ANIMATION, ID_VIEW_ANIMATION, ID_NEXT_FRAME, ID_FIND_NODE,
                   ID_COLOR_RULER_SETTINGS})
        EXPECT_EQ(playing.at("command." + std::to_string(id)).substr(0, 2), "10") << id;

    const State played = ReadState(File("played.txt"));
    EXPECT_EQ(played.at("animation.playing"), "0");
    EXPECT_EQ(Ints(played.at("animation.frames")), (std::vector<int>{-1, -2, -3, 1, 2}));
    EXPECT_GE(Int(played, "animation.ms"), 250);
    EXPECT_EQ(Int(played, "view.step"), 2);
    EXPECT_EQ(Int(played, "doc.marker"), 2);
    EXPECT_EQ(played.at("status.1"), " Load Increment Step: 2");
    EXPECT_EQ(played.at("command." + std::to_string(ID_NEXT_FRAME)).substr(0, 2), "11");

    const State stopped = ReadState(File("stopped.txt"));
    EXPECT_EQ(stopped.at("animation.playing"), "0");
    const std::vector<int> frames = Ints(stopped.at("animation.frames"));
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.size(), 5u);
    EXPECT_EQ(Int(stopped, "view.step"), frames.back());
    EXPECT_EQ(Int(stopped, "doc.marker"), frames.back());
    const State later = ReadState(File("later.txt"));
    EXPECT_EQ(later.at("animation.frames"), stopped.at("animation.frames"));
    EXPECT_EQ(Int(later, "view.step"), frames.back());
}

// On clicks: each left click shows the next step of the set, a right click ends the mode,
// and later clicks do nothing.
TEST_F(QuarnPostGui, ClickAnimationAdvancesOnEachClickUntilARightClick) {
    const std::string file = GeneratedSteps(2);
    Post(Join({SetUpAnimation(3, false),
               {PostCommand(ID_VIEW_ANIMATION), "dump:" + File("first.txt"), "pointer-click:200,200",
                "pointer-click:220,210", "dump:" + File("clicked.txt"), "pointer-right:220,210",
                "dump:" + File("ended.txt"), "pointer-click:200,200", "dump:" + File("after.txt")}}),
         file);
    const State first = ReadState(File("first.txt"));
    EXPECT_EQ(Int(first, "view.mode"), 48);
    EXPECT_EQ(first.at("view.capture"), "1");
    const int start = Int(first, "view.step");
    const State clicked = ReadState(File("clicked.txt"));
    const std::vector<int> frames = Ints(clicked.at("animation.frames"));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], start);
    // The chronological order -1 -2 -3 1 2, round again after the last.
    const std::vector<int> order = {-1, -2, -3, 1, 2};
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const auto at = std::find(order.begin(), order.end(), frames[k - 1]);
        ASSERT_NE(at, order.end());
        EXPECT_EQ(frames[k], at + 1 == order.end() ? order.front() : *(at + 1));
    }
    EXPECT_EQ(Int(clicked, "view.step"), frames.back());
    EXPECT_EQ(Int(clicked, "doc.marker"), frames.back());

    const State ended = ReadState(File("ended.txt"));
    EXPECT_EQ(Int(ended, "view.mode"), 0);
    EXPECT_EQ(ended.at("view.capture"), "0");
    EXPECT_EQ(ended.at("animation.playing"), "0");
    const State after = ReadState(File("after.txt"));
    EXPECT_EQ(Int(after, "view.step"), frames.back());
    EXPECT_EQ(after.at("animation.frames"), clicked.at("animation.frames"));
}

// In the current configuration every increment frame moves the nodes by its own
// displacement: the last frame of the animation is the picture of increment 2 shown alone.
TEST_F(QuarnPostGui, IncrementFramesInTheCurrentConfigurationMoveTheNodes) {
    const std::string file = GeneratedSteps(2);
    Post(Join({{PostCommand(ID_CURRENT_CONFIGURATION), PostCommand(ID_MISES_STRESS)},
               ShowStep(1),
               {"dump:" + File("one.txt")},
               SetUpAnimation(2, true, 0),
               {PostCommand(ID_VIEW_ANIMATION), "until:animation.frames=1 2", "until:animation.playing=0",
                "dump:" + File("animated.txt"),
                "capture:" + File("animated.bmp")},
               ShowStep(1),
               ShowStep(2),
               {"dump:" + File("two.txt"), "capture:" + File("two.bmp")}}),
         file);
    const State one = ReadState(File("one.txt"));
    const State animated = ReadState(File("animated.txt"));
    const State two = ReadState(File("two.txt"));
    EXPECT_EQ(Ints(animated.at("animation.frames")), (std::vector<int>{1, 2}));
    ASSERT_EQ(Int(animated, "view.step"), 2);
    // Node 1 at (1, 0) carries ux = marker, uy = 1e-3: increment 2 moves it one unit (times
    // the deformation factor 1) further right than increment 1.
    const std::vector<int> p1 = Ints(one.at("view.first-node"));
    const std::vector<int> p2 = Ints(animated.at("view.first-node"));
    ASSERT_EQ(p1.size(), 2u);
    ASSERT_EQ(p2.size(), 2u);
    const double scale = std::stod(animated.at("view.scale"));
    const std::vector<int> origin = Ints(animated.at("view.origin"));
    EXPECT_NEAR(p2[0], origin[0] + scale * (1.0 + 2.0), 1.0);
    EXPECT_NEAR(p2[1], origin[1] - scale * 1e-3, 1.0);
    EXPECT_NEAR(p2[0] - p1[0], scale, 1.0);
    EXPECT_EQ(animated.at("view.first-node"), two.at("view.first-node"));
    EXPECT_TRUE(SameFile(File("animated.bmp"), File("two.bmp")));
}

// Select Node on a node, between nodes and beside the mesh, and Select Cell: the boxes and
// their texts; the hover marks show in the picture and leave it as it was.
TEST_F(QuarnPostGui, SelectNodeAndCellShowTheirBoxesAndMarks) {
    const std::string file = GeneratedSteps(2);
    Post({"capture:" + File("frame.bmp"), PostCommand(ID_SELECT_NODE), "pointer-move:@1,0",
          "dump:" + File("hover.txt"), "capture:" + File("hover.bmp"), PostCommand(ID_EDIT_COPY),
          "clipboard:" + File("clipboard.bmp"), "pointer-move:-30,-30",
          "capture:" + File("left.bmp"), "pointer-move:@1,0", "pointer-click:@1,0", "dump:" + File("node.txt"),
          PostCommand(ID_SELECT_NODE), "pointer-click:@2.03,2.51", PostCommand(ID_SELECT_NODE),
          "pointer-click:2,2", PostCommand(ID_SELECT_CELL), "pointer-move:@2,2", "capture:" + File("cell.bmp"),
          "pointer-move:-30,-30", "capture:" + File("cell-left.bmp"), "pointer-move:@2,2", "pointer-click:@2,2",
          PostCommand(ID_SELECT_NODE), "pointer-move:@1,0", "pointer-right:@1,0", "dump:" + File("right.txt"),
          "capture:" + File("right.bmp")},
         file);
    const State hover = ReadState(File("hover.txt"));
    EXPECT_EQ(Int(hover, "view.mode"), 3);
    EXPECT_EQ(Int(hover, "view.picked"), 0);
    EXPECT_FALSE(SameFile(File("hover.bmp"), File("frame.bmp")));
    // The circle about the node's pixel: radius 5 and its pen.
    const std::vector<int> box = ChangedBox(ReadImage(File("hover.bmp")), ReadImage(File("frame.bmp")));
    const std::vector<int> node = Ints(hover.at("view.first-node"));
    EXPECT_LE(std::abs(box[0] - (node[0] - 5)), 1);
    EXPECT_LE(std::abs(box[2] - (node[0] + 5)), 1);
    // Copy Image takes the picture as shown, the circle included.
    const brisel::RgbImage copied = ReadImage(File("clipboard.bmp"));
    EXPECT_TRUE(copied.rgb == ReadImage(File("hover.bmp")).rgb);
    EXPECT_TRUE(SameFile(File("left.bmp"), File("frame.bmp")));
    EXPECT_FALSE(SameFile(File("cell.bmp"), File("frame.bmp")));
    EXPECT_TRUE(SameFile(File("cell-left.bmp"), File("frame.bmp")));

    const std::vector<std::string> messages = Messages(ReadState(File("right.txt")));
    ASSERT_EQ(messages.size(), 4u);
    // Node 1 of increment 2: the linear field at (1, 0) with ux = 2.
    EXPECT_EQ(messages[0],
              "Nodal Values\tNode ID :      1|Block ID :     1|Coordinate :   (   1.0000e+00,    0.0000e+00)|"
              "Displacement : (   2.0000e+00,    1.0000e-03)|Strain :       (   0.0000e+00,    2.0000e-03,    "
              "1.0000e-03)|Stress :       (   1.1000e+02,   -5.0000e+01,    2.1000e+01)|Acceleration : (   "
              "0.0000e+00,    0.0000e+00)|Velocity :     (   0.0000e+00,    0.0000e+00)|");
    // A point: the field's values at the printed coordinate, to the printed digits.
    double x = 0, y = 0, ux = 0, uy = 0, exx = 0, eyy = 0, gxy = 0, sxx = 0, syy = 0, sxy = 0;
    ASSERT_EQ(std::sscanf(messages[1].c_str(),
                          "Point Values\tNode ID :      Point is not a node|Block ID :     1|Coordinate :   ( %le, "
                          "%le)|Displacement : ( %le, %le)|Strain :       ( %le, %le, %le)|Stress :       ( %le, "
                          "%le, %le)|",
                          &x, &y, &ux, &uy, &exx, &eyy, &gxy, &sxx, &syy, &sxy),
              10)
        << messages[1];
    EXPECT_NEAR(x, 2.03, 0.05);
    EXPECT_NEAR(y, 2.51, 0.05);
    EXPECT_NEAR(ux, 2.0, 1e-4);
    EXPECT_NEAR(uy, 1e-3 * (x + 2 * y), 1e-7);
    EXPECT_NEAR(sxx, 100 + 10 * x, 0.01);
    EXPECT_NEAR(syy, -50 + 5 * y, 0.005);
    EXPECT_NEAR(sxy, 20 + x - y, 0.005);
    EXPECT_EQ(messages[2], "Point Values\tUnable to evaluate the specified point.");
    EXPECT_EQ(messages[3].rfind("Cell Properties\tCell ID :      ", 0), 0u) << messages[3];

    const State right = ReadState(File("right.txt"));
    EXPECT_EQ(Int(right, "view.mode"), 0);
    EXPECT_EQ(right.at("view.capture"), "0");
    EXPECT_TRUE(SameFile(File("right.bmp"), File("frame.bmp")));
}

// A zoom region, a pan and the drags of the ruler, the vector legend and the logo move by
// the drag; the cursor pane names the model point under the pointer.
TEST_F(QuarnPostGui, DragsZoomPanAndMoveTheLegends) {
    const std::string file = GeneratedSteps(2);
    Post({PostCommand(ID_MISES_STRESS), PostCommand(ID_DISPLACEMENT_VECTOR), PostCommand(ID_SHOW_COLOR_RULER),
          PostCommand(ID_SHOW_VECTOR_SCALE), PostCommand(ID_SHOW_LOGO), "pointer-move:300,200",
          "dump:" + File("start.txt"), PostCommand(ID_ZOOM_REGION), "pointer-down:100,100", "pointer-move:200,150",
          "pointer-move:300,200", "pointer-up:300,200", "dump:" + File("zoomed.txt"), PostCommand(ID_TRANSLATE),
          "pointer-down:400,300", "pointer-move:430,320", "pointer-up:450,330", "dump:" + File("panned.txt"),
          PostCommand(ID_MOVE_COLOR_RULER), "pointer-down:500,400", "pointer-up:520,390", PostCommand(ID_MOVE_VECTOR_SCALE),
          "pointer-down:500,400", "pointer-up:470,420", PostCommand(ID_MOVE_LOGO), "pointer-down:500,400",
          "pointer-up:540,440", "pointer-move:123,234", "dump:" + File("moved.txt")},
         file);
    const State start = ReadState(File("start.txt"));
    const State zoomed = ReadState(File("zoomed.txt"));
    const State panned = ReadState(File("panned.txt"));
    const State moved = ReadState(File("moved.txt"));
    const std::vector<int> client = Ints(start.at("view.client"));
    const double scale = std::stod(start.at("view.scale"));
    const std::vector<int> origin = Ints(start.at("view.origin"));
    // The dragged box (100, 100)-(300, 200) fills the client area about its centre.
    const double z = std::min(client[0] / 200.0, client[1] / 100.0);
    EXPECT_DOUBLE_EQ(std::stod(zoomed.at("view.scale")), z * scale);
    const std::vector<int> zoomedOrigin = Ints(zoomed.at("view.origin"));
    EXPECT_EQ(zoomedOrigin[0], static_cast<int>(std::trunc(client[0] / 2 - z * (200 - origin[0]))));
    EXPECT_EQ(zoomedOrigin[1], static_cast<int>(std::trunc(client[1] / 2 - z * (150 - origin[1]))));
    EXPECT_EQ(Int(zoomed, "view.mode"), 0);
    const std::vector<int> pannedOrigin = Ints(panned.at("view.origin"));
    EXPECT_EQ(pannedOrigin, (std::vector<int>{zoomedOrigin[0] + 50, zoomedOrigin[1] + 30}));

    // settings.ruler.display=LEFT TOP ..., settings.vector.scale=AUTO X Y ..., view.logo=X Y
    const std::vector<int> ruler0 = Ints(start.at("settings.ruler.display"));
    const std::vector<int> ruler1 = Ints(moved.at("settings.ruler.display"));
    EXPECT_EQ(ruler1[0], ruler0[0] + 20);
    EXPECT_EQ(ruler1[1], ruler0[1] - 10);
    const std::vector<int> legend0 = Ints(start.at("settings.vector.scale"));
    const std::vector<int> legend1 = Ints(moved.at("settings.vector.scale"));
    EXPECT_EQ(legend1[1], legend0[1] - 30);
    EXPECT_EQ(legend1[2], legend0[2] + 20);
    const std::vector<int> logo0 = Ints(start.at("view.logo"));
    EXPECT_EQ(Ints(moved.at("view.logo")), (std::vector<int>{logo0[0] + 40, logo0[1] + 40}));

    // The pane: the model point of pixel (123, 234).
    const double s = std::stod(moved.at("view.scale"));
    const std::vector<int> o = Ints(moved.at("view.origin"));
    char pane[64];
    std::snprintf(pane, sizeof pane, " x=%12.5f,  y=%12.5f", (123 - o[0]) / s, -(234 - o[1]) / s);
    EXPECT_EQ(moved.at("status.2"), pane);
}

// Find Node brings a node outside the window to the centre and circles it; number 0 is
// refused and offered again. Find Cell likewise.
TEST_F(QuarnPostGui, FindNodeAndCellCentreAndMarkOrRefuse) {
    const std::string file = GeneratedSteps(2);
    const auto find = [&](int command, const char* caption, int edit, const std::string& value) {
        return std::vector<std::string>{PostCommand(command), std::string("dialog:") + caption,
                                        "type:" + std::to_string(edit) + ":" + value, "click:1"};
    };
    // A pan carries node 1 beyond the right edge.
    Post(Join({{PostCommand(ID_ZOOM_IN), PostCommand(ID_TRANSLATE), "pointer-down:50,300", "pointer-up:750,300",
                "dump:" + File("zoomed.txt")},
               find(ID_FIND_NODE, "Find Node", 1130, "1"),
               {"dump:" + File("found.txt"), "capture:" + File("found.bmp"), PostCommand(ID_SHOW_LOGO),
                PostCommand(ID_SHOW_LOGO), "capture:" + File("frame.bmp")},
               find(ID_FIND_NODE, "Find Node", 1130, "0"),
               {PostCommand(ID_FIND_NODE), "dialog:Find Node", "controls:" + File("again.txt"), "click:2"},
               find(ID_FIND_CELL, "Find Cell", 1131, "0"),
               {PostCommand(ID_FIND_CELL), "dialog:Find Cell", "controls:" + File("again-cell.txt"), "click:2",
                "dump:" + File("refused.txt")}}),
         file);
    const State zoomed = ReadState(File("zoomed.txt"));
    const std::vector<int> client = Ints(zoomed.at("view.client"));
    const std::vector<int> before = Ints(zoomed.at("view.first-node"));
    EXPECT_TRUE(before[0] < 0 || before[1] < 0 || before[0] >= client[0] || before[1] >= client[1]);
    const State found = ReadState(File("found.txt"));
    const std::vector<int> at = Ints(found.at("view.first-node"));
    EXPECT_LE(std::abs(at[0] - client[0] / 2), 1);
    EXPECT_LE(std::abs(at[1] - client[1] / 2), 1);
    EXPECT_EQ(Int(found, "view.mode"), 1);
    const std::vector<int> box = ChangedBox(ReadImage(File("found.bmp")), ReadImage(File("frame.bmp")));
    ASSERT_GE(box[0], 0);
    EXPECT_LE(std::abs((box[0] + box[2]) / 2 - at[0]), 1);
    EXPECT_LE(std::abs((box[1] + box[3]) / 2 - at[1]), 1);
    EXPECT_LE(box[2] - box[0], 12);

    EXPECT_EQ(ReadState(File("again.txt")).at("control.1130.text"), "0");
    EXPECT_EQ(ReadState(File("again-cell.txt")).at("control.1131.text"), "0");
    EXPECT_EQ(Messages(ReadState(File("refused.txt"))),
              (std::vector<std::string>{"Find Node\tInvalid node ID.", "Find Cell\tInvalid cell ID."}));
}

// A step loaded while a node is picked: the circle goes with the old step, the mode stays,
// and the next move picks on the new step.
TEST_F(QuarnPostGui, StepLoadDropsThePick) {
    const std::string file = GeneratedSteps(2);
    Post({PostCommand(ID_SELECT_NODE), "pointer-move:@1,0", "dump:" + File("picked.txt"), PostCommand(ID_NEXT_FRAME),
          "dump:" + File("loaded.txt"), "capture:" + File("loaded.bmp"), PostCommand(ID_SHOW_LOGO),
          PostCommand(ID_SHOW_LOGO), "capture:" + File("frame.bmp"), "pointer-move:@1.001,0",
          "dump:" + File("again.txt")},
         file);
    EXPECT_EQ(Int(ReadState(File("picked.txt")), "view.picked"), 0);
    const State loaded = ReadState(File("loaded.txt"));
    EXPECT_EQ(Int(loaded, "view.step"), 1);
    EXPECT_EQ(Int(loaded, "view.picked"), -2);
    EXPECT_EQ(Int(loaded, "view.mode"), 3);
    EXPECT_TRUE(SameFile(File("loaded.bmp"), File("frame.bmp")));
    EXPECT_EQ(Int(ReadState(File("again.txt")), "view.picked"), 0);
}

// Image frames play in the list's order; a file that is not a bitmap is skipped after one
// message naming it.
TEST_F(QuarnPostGui, ImageFramesPlayInListOrder) {
    const std::string file = GeneratedSteps(0);
    WriteBitmap(File("a.bmp"), 40, 30, 200);
    WriteBitmap(File("b.bmp"), 50, 20, 100);
    WriteBitmap(File("c.bmp"), 60, 10, 50);
    {
        std::ofstream damaged(File("d.bmp"), std::ios::binary);
        damaged << "BM not a bitmap";
    }
    std::vector<std::string> steps = {PostCommand(ID_SET_UP_ANIMATION), "dialog:Animation Settings", "check:1014:1",
                                      "check:1161:1", "type:1002:0"};
    for (const char* name : {"a.bmp", "d.bmp", "b.bmp", "c.bmp"}) {
        steps.push_back("file:" + File(name));
        steps.push_back("click:1008");
    }
    for (const std::string& s : {std::string("click:1"), PostCommand(ID_VIEW_ANIMATION),
                                std::string("until:animation.frames=40x30 50x20 60x10"), std::string("until:animation.playing=0"),
                                "dump:" + File("played.txt"), "capture:" + File("played.bmp")})
        steps.push_back(s);
    Post(steps, file);
    const State played = ReadState(File("played.txt"));
    EXPECT_EQ(played.at("animation.images"), "4");
    EXPECT_EQ(played.at("animation.frames"), "40x30 50x20 60x10");
    EXPECT_EQ(Messages(played), std::vector<std::string>{"QuarnPost\tCannot read the image frame \"" + File("d.bmp") + "\"."});
    // The last frame sits at the top left corner over the picture.
    const brisel::RgbImage image = ReadImage(File("played.bmp"));
    const std::uint8_t* corner = image.PixelFromTop(59, 9);
    EXPECT_EQ(corner[0], 50);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 0);
}
