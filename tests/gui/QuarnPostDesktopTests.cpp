// The result viewer started as a desktop user starts it (a window manager on the screen, the
// frame maximised, no fixed size): the toolkit's print dialogs on every path that opens one,
// the first picture fitted to the window's final size, the labels in the chosen font, the
// curve window's menu showing what it plots, and a file a solver goes on writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace quarn::post;

namespace {

std::vector<int> Ints(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    for (int v; in >> v;) values.push_back(v);
    return values;
}

// The lines of a dump that say what the view shows (where the pointer last was aside).
std::string Shown(const State& s) {
    std::string shown;
    for (const auto& [key, value] : s)
        if ((key.rfind("view.", 0) == 0 || key.rfind("doc.", 0) == 0 || key.rfind("settings.", 0) == 0 ||
             key == "frame.title") &&
            key != "view.cursor")
            shown += key + "=" + value + "\n";
    return shown;
}

// The pixel at a column and a row counted from the top.
Rgb At(const brisel::RgbImage& image, int x, int y) { return PixelFromBottom(image, x, image.height - 1 - y); }

// White text drawn on black and smoothed is grey; the contour colours and the border never are.
bool Grey(const Rgb& c) { return c.r == c.g && c.g == c.b && c.r > 40; }

// A section across the generated plate and the curve window plotting sxx along it.
std::vector<std::string> CurveOfStressXX() {
    return {PostCommand(ID_CREATE_SECTION), "pointer-down:@2,2.5", "pointer-move:@5,2.5", "pointer-up:@8,2.5",
            PostCommand(ID_SHOW_CURVES),    "until:curve.open=1",  CurveCommand(ID_CURVE_STRESS_XX),
            "until:curve.quantity=32"};
}

}  // namespace

// Each path to a print dialog opens the toolkit's real dialog; Escape closes it, and the
// program lives on with the picture as it was. The paths run one after the other in one run.
TEST_F(QuarnPostGui, EveryPrintPathOpensItsDialogAndEscapeClosesIt) {
    struct PrintPath {
        const char* name;
        std::vector<std::string> before;  // what the path needs first
        std::vector<std::string> open;
        const char* caption;
    };
    // The preview's frame comes last: it stays open over the main window.
    const std::vector<PrintPath> paths = {
        {"File > Print...", {}, {PostCommand(ID_FILE_PRINT)}, "Print"},
        {"Ctrl+P", {}, {"key:Ctrl+p"}, "Print"},
        {"File > Print Setup...", {}, {PostCommand(ID_FILE_PRINT_SETUP)}, "Page Setup"},
        {"the curve window's Print Curve...", CurveOfStressXX(), {CurveCommand(ID_CURVE_PRINT)}, "Print"},
        {"Print Preview's Print button",
         {PostCommand(ID_FILE_PRINT_PREVIEW), "until:window=Print Preview\t0"},
         {"preview-print"},
         "Print"},
    };
    std::vector<std::string> steps;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const PrintPath& path = paths[k];
        const std::string n = std::to_string(k);
        steps.insert(steps.end(), path.before.begin(), path.before.end());
        steps.push_back("dump:" + File("before" + n + ".txt"));
        steps.push_back("capture:" + File("before" + n + ".bmp"));
        steps.insert(steps.end(), path.open.begin(), path.open.end());
        for (const std::string& step : {"dialog:" + std::string(path.caption), "dump:" + File("open" + n + ".txt"),
                                        std::string("key:Escape"), "dump:" + File("after" + n + ".txt"),
                                        "capture:" + File("after" + n + ".bmp")})
            steps.push_back(step);
    }
    // The run must end cleanly: a crash fails it.
    Post(steps, GeneratedSteps(0), Screen::Desktop);
    for (std::size_t k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].name);
        const std::string n = std::to_string(k);
        // The toolkit's dialog was up, and Escape, not the end of the run, closed it.
        const std::string modal = std::string(paths[k].caption) + "\t1";
        EXPECT_NE(ReadState(File("open" + n + ".txt")).at("window").find(modal), std::string::npos);
        const State after = ReadState(File("after" + n + ".txt"));
        EXPECT_EQ(after.at("window").find(modal), std::string::npos);
        EXPECT_EQ(Shown(after), Shown(ReadState(File("before" + n + ".txt"))));
        EXPECT_TRUE(ReadFile(File("after" + n + ".bmp")) == ReadFile(File("before" + n + ".bmp")));
    }
}

// The window manager maximises the frame some time after it shows; the first picture is fitted
// to the window's final size all the same, with the legends at its right edge.
TEST_F(QuarnPostGui, DesktopStartFitsTheFirstPictureToTheMaximisedWindow) {
    const std::string file = PlateResult();
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const RunResult run = RunDesktop(
            "QuarnPost", {PostCommand(ID_MISES_STRESS), "dump:" + File("state.txt"), "capture:" + File("view.bmp")},
            file);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const State s = ReadState(File("state.txt"));
        const auto [w, h] = Pair(s, "view.client");
        ASSERT_GT(w, 600);
        ASSERT_GT(h, 400);
        EXPECT_EQ(s.at("view.home-rect"), "0 0 " + std::to_string(w) + " " + std::to_string(h));
        EXPECT_EQ(s.at("view.home"), "0 " + std::to_string(h - 1));
        // The ruler 120 pixels from the right edge, a tenth of the height from top and bottom;
        // the vector legend at the top right.
        const std::vector<int> ruler = Ints(s.at("settings.ruler.display"));
        ASSERT_GE(ruler.size(), 4u);
        const int m = static_cast<int>(0.1 * h);
        EXPECT_EQ(ruler[0], w - 120);
        EXPECT_EQ(ruler[1], m);
        EXPECT_EQ(ruler[3], h - 2 * m);
        const std::vector<int> legend = Ints(s.at("settings.vector.scale"));
        ASSERT_GE(legend.size(), 3u);
        EXPECT_EQ(legend[1], w - 120);
        EXPECT_EQ(legend[2], 20);

        // The plate, left of the ruler, is centred and fills half the window in its tighter
        // direction.
        const brisel::RgbImage view = ReadImage(File("view.bmp"));
        ASSERT_EQ(view.width, w);
        ASSERT_EQ(view.height, h);
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < ruler[0] - 1; ++x)
                if (!(At(view, x, y) == Rgb{0, 0, 0})) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left);
        EXPECT_NEAR(0.5 * (left + right), 0.5 * w, 2.0);
        EXPECT_NEAR(0.5 * (top + bottom), 0.5 * h, 2.0);
        const double fill = std::max(double(right - left + 1) / w, double(bottom - top + 1) / h);
        EXPECT_NEAR(fill, 0.5, 0.01);
    }
}

// The ruler's labels are drawn in the font chosen for them: another face and weight change
// their pixels, and at 20 points they stay inside the window.
TEST_F(QuarnPostGui, RulerLabelsTakeTheChosenFontAndStayInTheWindow) {
    const std::vector<std::string> fonts = {"DejaVu Sans,10,FFFFFF", "DejaVu Serif,10,FFFFFF,b",
                                            "DejaVu Sans,20,FFFFFF"};
    std::vector<std::string> steps = {PostCommand(ID_MISES_STRESS)};
    for (std::size_t k = 0; k < fonts.size(); ++k)
        for (const std::string& step :
             {PostCommand(ID_COLOR_RULER_SETTINGS), std::string("dialog:Color Ruler Settings"), "font:" + fonts[k],
              std::string("click:1073"), std::string("click:1"), "capture:" + File("font" + std::to_string(k) + ".bmp"),
              "dump:" + File("font" + std::to_string(k) + ".txt")})
            steps.push_back(step);
    Post(steps, PlateResult(), Screen::Desktop);

    const State s = ReadState(File("font2.txt"));
    EXPECT_EQ(s.at("view.show").substr(3, 1), "1");
    const std::vector<int> ruler = Ints(s.at("settings.ruler.display"));
    ASSERT_GE(ruler.size(), 4u);
    std::vector<brisel::RgbImage> pictures;
    for (std::size_t k = 0; k < fonts.size(); ++k) pictures.push_back(ReadImage(File("font" + std::to_string(k) + ".bmp")));
    const int w = pictures[0].width, h = pictures[0].height;
    for (const brisel::RgbImage& p : pictures) {
        ASSERT_EQ(p.width, w);
        ASSERT_EQ(p.height, h);
    }

    // Serif bold against sans regular at the same size: the labels right of the bar differ.
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = ruler[0] + ruler[2]; x < w; ++x) differing += !(At(pictures[0], x, y) == At(pictures[1], x, y));
    EXPECT_GT(differing, 100);

    // At 20 points every label is whole inside the window: none touches its right edge, and
    // they hold more ink than at 10 points.
    std::vector<int> ink(fonts.size(), 0);
    int atEdge = 0;
    for (std::size_t k = 0; k < fonts.size(); ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Grey(At(pictures[k], x, y))) {
                    ++ink[k];
                    if (k == 2 && x >= w - 3) ++atEdge;
                }
    EXPECT_GT(ink[0], 500);
    EXPECT_EQ(atEdge, 0);
    EXPECT_GT(ink[2], ink[0]);
}

// The curve window's menu checks the plotted quantity, and its two "More" items, which do
// nothing, are greyed.
TEST_F(QuarnPostGui, CurveMenuChecksThePlottedQuantity) {
    std::vector<std::string> steps = CurveOfStressXX();
    for (const std::string& step : {"dump:" + File("xx.txt"), CurveCommand(ID_CURVE_MISES_STRESS),
                                    std::string("until:curve.quantity=37"), "dump:" + File("mises.txt")})
        steps.push_back(step);
    Post(steps, GeneratedSteps(0), Screen::Desktop);
    const State xx = ReadState(File("xx.txt"));
    // File, Setting, Displacement, Velocity, Acceleration, Strain, Stress, Other.
    EXPECT_EQ(xx.at("curve.menu.2"), "11-11");
    EXPECT_EQ(xx.at("curve.menu.5"), "111-111-11-0");
    EXPECT_EQ(xx.at("curve.menu.6"), "x11-111-11-0");
    EXPECT_EQ(xx.at("curve.menu.7"), "1");
    const State mises = ReadState(File("mises.txt"));
    EXPECT_EQ(mises.at("curve.menu.6"), "111-11x-11-0");
}

// Every save dialog of the viewer, the toolkit's own, worked with real keys on the desktop:
// a name without its ending, with a dot in it or none, gets the ending after the dialog
// closed, so where that names a file there our question comes; Return there answers No,
// which keeps the file to the byte and shows the dialog again. Typed with its ending, the name
// gets the dialog's own question, and Escape there keeps the file too. One save a test, so
// that they run side by side.
class ViewerSaveDialog : public QuarnPostGui, public ::testing::WithParamInterface<int> {};

TEST_P(ViewerSaveDialog, AsksBeforeANameGivenItsEndingReplacesAFile) {
    const ToolkitSave saves[] = {{PostCommand(ID_SAVE_IMAGE_AS), ".bmp", "Save Image"},
                                 {PostCommand(ID_EXPORT_SECTION_DATA), ".dat", "Export Section Data"},
                                 {CurveCommand(ID_CURVE_SAVE), ".bmp", "Save Image"}};
    const std::vector<ToolkitSave> save = {saves[GetParam()]};
    const std::string file = GeneratedSteps(0);
    std::vector<std::string> steps = CurveOfStressXX();
    const std::vector<std::string> worked = ToolkitSaveSteps(save);
    steps.insert(steps.end(), worked.begin(), worked.end());
    Post(steps, file, Screen::Desktop);
    if (HasFatalFailure()) return;

    const State end = ExpectToolkitSavesAsked(save);
    // The dialog four times: the name, the dialog again after each No, the name with its
    // ending.
    std::istringstream dialogs(end.at("dialog"));
    int shown = 0;
    for (std::string line; std::getline(dialogs, line);) shown += line.rfind("save\t", 0) == 0;
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(end.at("window"), "QuarnPost - gen.out\t0\nSection View\t0");
}

namespace {

std::string ViewerSaveName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"SaveImageAs", "ExportSectionData", "CurveSave"};
    return names[info.param];
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(QuarnPostGui, ViewerSaveDialog, ::testing::Values(0, 1, 2), ViewerSaveName);

// A solver goes on writing the result file that is shown. The first View Next Frame click on
// the toolbar after a change says so in the toolkit's message box; the clicks after it leave
// the shown step and give the reason in the status bar; the file's next change is said again.
TEST_F(QuarnPostGui, NextFrameOnAFileBeingWrittenSaysSoOncePerChange) {
    namespace fs = std::filesystem;
    fs::rename(GeneratedSteps(3), File("longer.out"));
    fs::rename(GeneratedSteps(4), File("longest.out"));
    const std::string out = GeneratedSteps(2);
    const std::string next = "toolbar:" + std::to_string(ID_NEXT_FRAME);
    std::vector<std::string> steps = {"rewrite:" + out + "=" + File("longer.out"), "message-dialog", next,
                                      "dialog:QuarnPost", "dump:" + File("box.txt"), "key:Return",
                                      "until-gone:window=QuarnPost\t1"};
    for (int click = 0; click < 6; ++click) steps.push_back(next);
    for (const std::string& step : {"dump:" + File("clicks.txt"), "rewrite:" + out + "=" + File("longest.out"), next,
                                    "dump:" + File("again.txt")})
        steps.push_back(step);
    Post(steps, out, Screen::Desktop);

    const std::string reason = out + " has changed since it was opened; open it again.";
    const State box = ReadState(File("box.txt"));
    EXPECT_NE(box.at("window").find("QuarnPost\t1"), std::string::npos) << box.at("window");
    EXPECT_EQ(box.at("message"), "QuarnPost\t" + reason);
    const State clicks = ReadState(File("clicks.txt"));
    EXPECT_EQ(clicks.at("message"), "QuarnPost\t" + reason);  // the one box
    EXPECT_EQ(clicks.at("status.0"), reason);
    EXPECT_EQ(clicks.at("view.step"), "2");
    EXPECT_EQ(clicks.at("doc.marker"), "2");
    EXPECT_EQ(clicks.at("status.1"), " Load Increment Step: 2");
    const State again = ReadState(File("again.txt"));
    EXPECT_EQ(again.at("message"), "QuarnPost\t" + reason + "\nQuarnPost\t" + reason);
    EXPECT_EQ(again.at("doc.marker"), "2");
}
