// The modeller as a desktop user meets it: started without a window size under a window
// manager, so the frame is maximised some time after it shows, and worked with the
// toolkit's own dialogs and real pointer and key input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/BitmapFile.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

// The number of "LINE" sections of a project file.
int ProjectLineCount(const std::string& text) {
    std::istringstream in(text);
    int lines = 0;
    for (std::string word; in >> word;)
        lines += word == "LINE";
    return lines;
}

// The printer's and the page set-up's dialogs are the toolkit's own; both open, close with
// Escape, and leave the program running with the drawing it had.
TEST_F(BriselGui, PrintAndPageSetupDialogsOpenAndCloseWithTheWorkKept) {
    Run({Post(brisel::ID_DRAW_SQUARE), "pointer-click:@100,100", "pointer-click:@300,250",
         // The main toolbar's printer, as a user prints.
         "toolbar:" + std::to_string(brisel::ID_FILE_PRINT), "dialog:Print",
         "dump:" + File("print.txt"), "key:Escape", "dump:" + File("printed.txt"),
         Post(brisel::ID_FILE_PRINT_SETUP), "dialog:Page Setup", "dump:" + File("setup.txt"),
         "key:Escape", "dump:" + File("after.txt"), "file:" + File("kept.proj"),
         Post(brisel::ID_SAVE_PROJECT)},
        "", Screen::Desktop);
    const auto shows = [](const State& s, const std::string& window) {
        return s.count("window") && s.at("window").find(window + "\t1") != std::string::npos;
    };
    EXPECT_TRUE(shows(ReadState(File("print.txt")), "Print"));
    EXPECT_FALSE(shows(ReadState(File("printed.txt")), "Print"));
    EXPECT_TRUE(shows(ReadState(File("setup.txt")), "Page Setup"));
    const State after = ReadState(File("after.txt"));
    EXPECT_FALSE(shows(after, "Page Setup"));
    EXPECT_EQ(after.at("doc.model").substr(0, 4), "4 0 ");
    EXPECT_EQ(after.at("doc.modified"), "1");
    EXPECT_EQ(ProjectLineCount(ReadFile(File("kept.proj"))), 4);
}

// "Delete" of the tree's context menu, chosen with the pointer and the keys, deletes the
// selected boundary and rebuilds the tree, which stays usable.
TEST_F(BriselGui, TreeContextMenuDeleteTakesTheBoundaryAndTheProgramGoesOn) {
    // Freed memory is filled with a pattern, so that an item the rebuild destroyed cannot
    // be used as if it were alive: the toolkit's own code is not checked by the sanitizer.
    const char* const sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string fill = "free_fill_byte=85:max_free_fill_size=4096";
    ScopedEnv asan("ASAN_OPTIONS", sanitizer && *sanitizer ? std::string(sanitizer) + ":" + fill : fill);
    ScopedEnv glibc("MALLOC_PERTURB_", "85");
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    Run({"pointer-click:item:Boundary 1", "pointer-right:item:Boundary 1", "key:Down",
         "key:Return", "until:doc.model=5 0 0 0", "dump:" + File("gone.txt"),
         "pointer-click:item:Domain 1", "dump:" + File("after.txt")},
        project, Screen::Desktop);
    const State gone = ReadState(File("gone.txt"));
    EXPECT_EQ(gone.at("tree.item"), "0 0 Model +\n1 1 Domain 1");
    EXPECT_EQ(gone.at("activepane"), "tree");
    EXPECT_EQ(ReadState(File("after.txt")).at("tree.item"), "0 0 Model +\n1 1 Domain 1");
}

// Where the view puts the model when it fits it into its size.
void ExpectFitted(const State& s, const brisel::model::CBriselDoc& doc, const std::string& what) {
    brisel::DrawingViewState shown;
    std::tie(shown.m_nCx, shown.m_nCy) = Pair(s, "view.size");
    std::istringstream transform(s.at("view.transform"));
    transform >> shown.m_dScale >> shown.m_dPanX >> shown.m_dPanY;
    brisel::DrawingViewState fitted;
    fitted.m_nCx = shown.m_nCx;
    fitted.m_nCy = shown.m_nCy;
    ASSERT_TRUE(fitted.ZoomAll(doc)) << what;
    EXPECT_NEAR(shown.m_dScale, fitted.m_dScale, 1e-9 * fitted.m_dScale) << what;
    EXPECT_NEAR(shown.m_dPanX, fitted.m_dPanX, 1e-6) << what;
    EXPECT_NEAR(shown.m_dPanY, fitted.m_dPanY, 1e-6) << what;
    // The view is the maximised frame's, not the size it had before the window manager
    // maximised it.
    EXPECT_GT(shown.m_nCx, 600) << what;
    EXPECT_GT(shown.m_nCy, 500) << what;
}

// A project opened from the command line or with File > Open project is shown whole in the
// view of the size the window keeps.
TEST_F(BriselGui, AnOpenedProjectIsShownWhole) {
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    Run({"dump:" + File("started.txt")}, project, Screen::Desktop);
    Run({"file:" + project, Post(brisel::ID_FILE_OPEN), "until:doc.title=plate.proj",
         "dump:" + File("opened.txt")},
        "", Screen::Desktop);
    ExpectFitted(ReadState(File("started.txt")), plate, "started with the project");
    ExpectFitted(ReadState(File("opened.txt")), plate, "opened with File > Open project");
}

// The first window is laid out for the maximised frame: the tree a quarter of the width,
// the drawing view four fifths of the height, as every later window.
TEST_F(BriselGui, TheFirstWindowIsLaidOutForTheFrameItKeeps) {
    Run({"dump:" + File("first.txt")}, "", Screen::Desktop);
    const State s = ReadState(File("first.txt"));
    const auto [width, height] = Pair(s, "project.client");
    EXPECT_GT(width, 1000);
    EXPECT_EQ(Int(s, "tree.width"), width / 4);
    EXPECT_EQ(Int(s, "drawing.height"), height * 4 / 5);
    EXPECT_EQ(Int(s, "prompt.height"), height - height * 4 / 5 - Int(s, "project.sash"));
}

// A window made by File > New project starts with its drawing view active, so that the
// drawing, saving, image and print commands are at hand at once.
TEST_F(BriselGui, ANewProjectWindowStartsWithItsDrawingViewActive) {
    Run({Post(brisel::ID_FILE_NEW), "until:documents=2", "dump:" + File("new.txt")}, "",
        Screen::Desktop);
    const State s = ReadState(File("new.txt"));
    EXPECT_EQ(s.at("activepane"), "drawing");
    for (int command : {brisel::ID_DRAW_LINE, brisel::ID_DRAW_SQUARE, brisel::ID_SAVE_PROJECT,
                        brisel::ID_SAVE_IMAGE, brisel::ID_EXPORT_FIG, brisel::ID_FILE_PRINT})
        EXPECT_EQ(s.at("command." + std::to_string(command)).substr(0, 2), "11") << command;
}

// The splash stays above the maximised frame while it is shown.
TEST_F(BriselGui, TheSplashShowsAboveTheMaximisedFrame) {
    // No input step: a key or click would close the splash.
    Run({"dump:" + File("before.txt"), "screenshot:" + File("screen.bmp"),
         "dump:" + File("after.txt")},
        "", Screen::Desktop);
    const State before = ReadState(File("before.txt"));
    if (before.at("splash") != "1" || ReadState(File("after.txt")).at("splash") != "1")
        GTEST_SKIP() << "the splash's five seconds were over before the frame was maximised";
    std::istringstream in(before.at("splash.rect"));
    int x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    const brisel::RgbImage screen = ReadImage(File("screen.bmp"));
    ASSERT_EQ(screen.width, 1280);  // the maximised frame is the whole screen
    ASSERT_EQ(screen.height, 1024);
    // The splash's picture is blue from top to bottom; every pane under it is white. The
    // points keep clear of the splash's edges, since the picture of the frame and the
    // screen may be a title bar's height apart.
    for (const auto& [cx, cy] : {std::pair{x + 10, y + 30}, std::pair{x + w - 10, y + 30},
                                 std::pair{x + 10, y + h - 30}, std::pair{x + w - 10, y + h - 30}}) {
        const Rgb c = PixelFromBottom(screen, cx, screen.height - 1 - cy);
        EXPECT_GT(c.b, c.r + 50) << cx << ',' << cy << ' ' << c;
    }
}

// The status bar's coordinate panes hold the whole coordinate.
TEST_F(BriselGui, TheCoordinatePanesShowTheWholeCoordinate) {
    Run({"pointer-move:@850,300", "dump:" + File("moved.txt")}, "", Screen::Desktop);
    const State s = ReadState(File("moved.txt"));
    EXPECT_EQ(s.at("status.4").substr(0, 5), "x=850");
    EXPECT_EQ(s.at("status.4").size(), 8u);
    EXPECT_EQ(s.at("status.5").substr(0, 5), "y=300");
    EXPECT_EQ(s.at("status.cut"), "");
}

}  // namespace
