// The result viewer's window as a user meets it: started bare or with a result file, its
// menus, bars, panes and tree, the commands reaching the view, files refused, and the
// picture saved.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace quarn::post;

namespace {

std::string Command(int command) { return "command." + std::to_string(command); }

// The lines of a dump that say what is shown: the view's and the document's state, the
// title and the menus.
std::string Shown(const State& s) {
    std::string shown;
    for (const auto& [key, value] : s)
        if (key.rfind("view.", 0) == 0 || key.rfind("doc.", 0) == 0 || key.rfind("menu.", 0) == 0 ||
            key == "frame.title" || key == "recent")
            shown += key + "=" + value + "\n";
    return shown;
}

// Whether the text has the shape of the pattern: '9' stands for any digit, every other
// character for itself.
bool Shaped(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

}  // namespace

TEST_F(QuarnPostGui, StartedBareGreysTheMainMenuAndKeepsTheClock) {
    Post({"dump:" + File("first.txt"), "until-changed:status.3", "dump:" + File("second.txt"),
          PostCommand(ID_VIEW_VISUALIZATION_BAR), "dump:" + File("hidden.txt"), PostCommand(ID_VIEW_VISUALIZATION_BAR),
          "dump:" + File("shown.txt")});
    const State first = ReadState(File("first.txt"));
    EXPECT_EQ(first.at("frame.title"), "QuarnPost - Untitled");
    // File keeps Open, the recent files' place and Exit; Edit to Export are greyed; Help
    // keeps About (its help topics wait for a help book).
    EXPECT_EQ(first.at("menu.0"), "1-00-000-0-1");
    for (int popup = 1; popup <= 7; ++popup)
        EXPECT_EQ(first.at("menu." + std::to_string(popup)).find('1'), std::string::npos) << popup;
    EXPECT_EQ(first.at("menu.8"), "0-1");
    EXPECT_EQ(first.at("doc.loaded"), "0");

    const std::string tick = first.at("status.3");
    EXPECT_TRUE(Shaped(tick, "99:99:99")) << tick;
    EXPECT_NE(ReadState(File("second.txt")).at("status.3"), tick);
    EXPECT_TRUE(Shaped(first.at("status.4"), "99/99/9999")) << first.at("status.4");

    // The tree: every item of the fixed table, its branches open.
    std::istringstream tree(first.at("tree.item"));
    std::vector<std::string> items;
    for (std::string line; std::getline(tree, line);) items.push_back(line);
    const std::vector<std::string> expected = {
        "All Entities 0 1 0", "Block1 1 1 0",   "Phase1 100 0 0",  "Phase2 101 0 0", "Phase3 102 0 0",
        "Block 2 2 1 0",      "Phase 1 201 0 0", "Phase 2 202 0 0", "Phase 3 203 0 0"};
    EXPECT_EQ(items, expected);

    // The visualisation bar hides and shows again, with its check mark following (its item
    // is greyed with the View menu until a file is shown).
    EXPECT_EQ(ReadState(File("hidden.txt")).at("bars"), "101");
    EXPECT_EQ(ReadState(File("hidden.txt")).at(Command(ID_VIEW_VISUALIZATION_BAR)), "100");
    EXPECT_EQ(ReadState(File("shown.txt")).at("bars"), "111");
    EXPECT_EQ(ReadState(File("shown.txt")).at(Command(ID_VIEW_VISUALIZATION_BAR)), "101");
}

TEST_F(QuarnPostGui, OpenedResultDrawsWhatQuarnPostInfoRenders) {
    const std::string out = PlateResult();
    const std::string original = ReadFile(out);
    ASSERT_FALSE(original.empty());
    // Mises stress in leaped colour with its ruler, and the cell edges.
    Post({PostCommand(ID_MISES_STRESS), PostCommand(ID_SHOW_CELLS), "dump:" + File("state.txt"),
          "capture:" + File("capture.bmp")},
         out);
    const State s = ReadState(File("state.txt"));
    EXPECT_EQ(s.at("frame.title"), "QuarnPost - plateFEM.out");
    EXPECT_EQ(s.at("menu.enabled"), "1");
    EXPECT_EQ(s.at("doc.loaded"), "1");
    EXPECT_EQ(s.at("view.contour"), "37");
    EXPECT_EQ(s.at("recent"), out);
    // Every command of the view's field, toggle and settings rows answers once a file is shown.
    for (int command : {ID_MISES_STRESS, ID_STRAIN_XY, ID_DISPLACEMENT_VECTOR, ID_SHOW_NODES, ID_SHOW_BORDER,
                        ID_ZOOM_IN, ID_RESTORE_ALL, ID_SET_FONT, ID_COLOR_RULER_SETTINGS, ID_SAVE_IMAGE,
                        ID_SAVE_IMAGE_AS, ID_EDIT_COPY, ID_FILE_PRINT})
        EXPECT_EQ(s.at(Command(command)).substr(0, 2), "11") << command;
    EXPECT_EQ(s.at(Command(ID_MISES_STRESS)), "111");
    // Zones need three points per cell; the finite-element file has one.
    EXPECT_EQ(s.at(Command(ID_ELASTIC_ZONE)).substr(0, 2), "10");

    const auto [width, height] = Pair(s, "view.client");
    const RunResult rendered =
        RunProgram(BinaryPath("QuarnPostInfo"), {out, "--render", File("render.bmp"), "--size",
                                                 std::to_string(width) + "x" + std::to_string(height),
                                                 "--field", "37", "--cells"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    const std::string capture = ReadFile(File("capture.bmp"));
    const std::string render = ReadFile(File("render.bmp"));
    ASSERT_EQ(capture.size(), 54u + 4u * std::size_t(width) * std::size_t(height));
    ASSERT_EQ(render.size(), capture.size());
    EXPECT_EQ(capture.substr(0, 54), render.substr(0, 54));
    // The window writes the ruler's labels in the display's font, the console program in its
    // bitmap font: every pixel left of the labels' column is the same.
    std::istringstream ruler(s.at("settings.ruler.display"));
    int left = 0, top = 0, barWidth = 0;
    ruler >> left >> top >> barWidth;
    ASSERT_GT(left + barWidth, width / 2);
    std::size_t differing = 0;
    for (std::size_t row = 0; row < std::size_t(height); ++row)
        for (std::size_t x = 0; x < std::size_t(left + barWidth); ++x) {
            const std::size_t at = 54 + 4 * (row * std::size_t(width) + x);
            differing += capture.compare(at, 4, render, at, 4) != 0;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(ReadFile(out) == original);
}

TEST_F(QuarnPostGui, FilesThatAreNoResultsAreRefused) {
    std::ofstream(File("notes.txt")) << "no results here\n";
    // The start fails after its message: the program ends by itself with its failure
    // status, never by a signal.
    const RunResult bare = RunPost({"wait:0"}, File("notes.txt"));
    EXPECT_FALSE(bare.timedOut);
    EXPECT_EQ(bare.signal, 0) << bare.output;
    EXPECT_EQ(bare.exitCode, 255) << bare.output;
    EXPECT_NE(bare.output.find("notes.txt"), std::string::npos) << bare.output;

    // A malformed file over a shown one: a message, and nothing shown changes.
    const std::string out = PlateResult();
    std::string cut = ReadFile(out);
    cut.resize(cut.size() / 2);
    std::ofstream(File("cut.out"), std::ios::binary) << cut;
    Post({"dump:" + File("before.txt"), "capture:" + File("before.bmp"), "file:" + File("cut.out"),
          PostCommand(ID_FILE_OPEN), "dump:" + File("after.txt"), "capture:" + File("after.bmp")},
         out);
    const State before = ReadState(File("before.txt")), after = ReadState(File("after.txt"));
    EXPECT_EQ(Shown(after), Shown(before));
    ASSERT_EQ(after.count("message"), 1u);
    EXPECT_NE(after.at("message").find("cut.out"), std::string::npos) << after.at("message");
    EXPECT_TRUE(ReadFile(File("after.bmp")) == ReadFile(File("before.bmp")));
}

TEST_F(QuarnPostGui, CommandsReachTheViewWhenTheTreeHasTheFocus) {
    const std::string out = PlateResult();
    Post({"pane:tree", "dump:" + File("before.txt"), "toolbar:" + std::to_string(ID_ZOOM_IN),
          "dump:" + File("after.txt")},
         out);
    const State before = ReadState(File("before.txt")), after = ReadState(File("after.txt"));
    EXPECT_EQ(before.at("focus"), "tree");
    EXPECT_DOUBLE_EQ(std::stod(after.at("view.scale")), 2 * std::stod(before.at("view.scale")));
}

TEST_F(QuarnPostGui, CtrlSSavesThePictureAndNeverTheResultFile) {
    const std::string out = PlateResult();
    const std::string original = ReadFile(out);
    std::filesystem::create_directory(File("pictures"));
    Post({"pane:view", "file:" + File("pictures/key.bmp"), "key:Ctrl+s", "capture:" + File("capture.bmp"),
          "file:" + File("pictures/as.bmp"), PostCommand(ID_SAVE_IMAGE_AS), "file:" + File("pictures/as.jpg"),
          PostCommand(ID_SAVE_IMAGE_AS), "file:" + File("pictures/as.png"), PostCommand(ID_SAVE_IMAGE_AS),
          "file:" + File("missing/none.bmp"), PostCommand(ID_SAVE_IMAGE_AS), "dump:" + File("state.txt")},
         out);
    EXPECT_TRUE(ReadFile(out) == original);
    const std::string capture = ReadFile(File("capture.bmp"));
    ASSERT_GT(capture.size(), 54u);
    // A name ending in another type's ending is given the bitmap's: no ".png" holds a bitmap.
    EXPECT_FALSE(std::filesystem::exists(File("pictures/as.png")));
    for (const char* saved : {"pictures/key.bmp", "pictures/as.bmp", "pictures/as.png.bmp"}) {
        const std::string bytes = ReadFile(File(saved));
        ASSERT_EQ(bytes.size(), capture.size()) << saved;
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_TRUE(bytes.substr(54) == capture.substr(54)) << saved;
    }
    // A ".jpg" name gets a JPEG file.
    EXPECT_EQ(ReadFile(File("pictures/as.jpg")).substr(0, 3), "\xFF\xD8\xFF");
    const State s = ReadState(File("state.txt"));
    EXPECT_EQ(s.at("message"), "Save Image\tCan not save to file " + File("missing/none.bmp") + " (No such file or directory).|");
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

TEST_F(QuarnPostGui, RecentFilesOutliveTheRun) {
    const std::string out = PlateResult();
    Post({"wait:0"}, out);
    std::ifstream config(File("QuarnPost.conf"));
    const std::string text((std::istreambuf_iterator<char>(config)), {});
    // The toolkit's configuration format escapes the blanks of a group name.
    EXPECT_NE(text.find("[Local\\ AppWizard-Generated\\ Applications/Recent\\ File\\ List]\nFile1=" + out + "\n"),
              std::string::npos)
        << text;
    Post({"dump:" + File("bare.txt"), PostCommand(ID_FILE_MRU_FILE1), "dump:" + File("reopened.txt")});
    const State bare = ReadState(File("bare.txt"));
    EXPECT_EQ(bare.at("recent"), out);
    // The list's entry in the File menu is enabled even before a file is shown, and opens it.
    EXPECT_EQ(bare.at("menu.0"), "1-00-000-1-1");
    EXPECT_EQ(ReadState(File("reopened.txt")).at("frame.title"), "QuarnPost - plateFEM.out");
}

// The edge-smoothed solver's text file holds its nodal error where strains stand: the title
// says so while that file is shown, and no longer once its binary results (plate.out) are
// opened.
TEST_F(QuarnPostGui, TheTitleSaysWhenStrainXxIsTheNodalError) {
    const std::string example = std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/";
    for (const char* name : {"plate.in", "plate.tem"}) std::filesystem::copy_file(example + name, File(name));
    // An allowable error every step meets: one pass, no refinement.
    std::ofstream(File("plate.pa")) << "0.1\n0\n0.5\n1.0\n10.0\n1\n";
    const RunResult solved = RunProgram(BinaryPath("QuarnAppESFEM"), {File("plate.in")}, 120);
    ASSERT_EQ(solved.exitCode, 0) << solved.output;
    Post({"dump:" + File("text.txt"), "file:" + File("plate.out"), PostCommand(ID_FILE_OPEN),
          "dump:" + File("binary.txt")},
         File("plate.msg"));
    EXPECT_EQ(ReadState(File("text.txt")).at("frame.title"),
              "QuarnPost - plate.msg (Strain_xx shows the nodal error estimate)");
    EXPECT_EQ(ReadState(File("binary.txt")).at("frame.title"), "QuarnPost - plate.out");
}

TEST_F(QuarnPostGui, ADroppedFileOpensAsFileOpenDoes) {
    const std::string out = PlateResult();
    std::ofstream(File("notes.txt")) << "no results here\n";
    Post({"drop:" + File("notes.txt"), "dump:" + File("refused.txt"), "drop:" + out, "dump:" + File("opened.txt")});
    const State refused = ReadState(File("refused.txt")), opened = ReadState(File("opened.txt"));
    EXPECT_EQ(refused.at("frame.title"), "QuarnPost - Untitled");
    EXPECT_EQ(refused.count("message"), 1u);
    EXPECT_EQ(refused.at("menu.enabled"), "0");
    EXPECT_EQ(opened.at("frame.title"), "QuarnPost - plateFEM.out");
    EXPECT_EQ(opened.at("menu.enabled"), "1");
    EXPECT_EQ(opened.at("doc.path"), out);
}

TEST_F(QuarnPostGui, FontAndBackgroundChoosersChangeThePicture) {
    const std::string out = PlateResult();
    Post({"capture:" + File("before.bmp"), "font:DejaVu Sans,12,FF0000", PostCommand(ID_SET_FONT),
          "colour:203040", PostCommand(ID_BACKGROUND_COLOR), PostCommand(ID_FOREGROUND_COLOR),
          "dump:" + File("state.txt"), "capture:" + File("after.bmp")},
         out);
    const State s = ReadState(File("state.txt"));
    // The text colour is red, the background 0x203040 as 0x00BBGGRR; the foreground chooser
    // was cancelled (no answer left) and keeps green.
    EXPECT_EQ(s.at("view.colors"), std::to_string(0x403020) + " 65280 255");
    // 12 points at the screen's resolution, as a negative character height.
    EXPECT_EQ(s.at("view.font").substr(0, 10), "DejaVu San");
    // The corner of the picture shows the new background (rows run bottom-up: the first
    // pixel stored is the bottom left one).
    const std::string after = ReadFile(File("after.bmp"));
    ASSERT_GT(after.size(), 58u);
    EXPECT_EQ(after.substr(54, 3), std::string("\x40\x30\x20", 3));
    EXPECT_EQ(ReadFile(File("before.bmp")).substr(54, 3), std::string(3, '\0'));
}

TEST_F(QuarnPostGui, AboutBoxNamesTheProgram) {
    Post({PostCommand(ID_APP_ABOUT), "dialog:About QuarnPost", "controls:" + File("about.txt"), "key:Return",
          "dump:" + File("after.txt")});
    std::ifstream in(File("about.txt"));
    const std::string controls((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(controls.find("dialog.id=100\n"), std::string::npos) << controls;
    EXPECT_NE(controls.find("dialog.clipped=0\n"), std::string::npos) << controls;
    // OK closed it.
    EXPECT_EQ(ReadState(File("after.txt")).at("window"), "QuarnPost - Untitled\t0");
}

TEST_F(QuarnPostGui, SettingsDialogOkChangesThePictureAndCancelNothing) {
    const std::string out = PlateResult();
    const std::string ruler = PostCommand(ID_COLOR_RULER_SETTINGS);
    Post({PostCommand(ID_MISES_STRESS), "dump:" + File("opened.txt"), "capture:" + File("opened.bmp"), ruler,
          "dialog:Color Ruler Settings", "choose:1066:1", "check:1077:1", "click:1", "dump:" + File("ok.txt"),
          "capture:" + File("ok.bmp"), ruler, "dialog:Color Ruler Settings", "choose:1066:0", "check:1077:0",
          "click:2", "dump:" + File("cancel.txt"), "capture:" + File("cancel.bmp")},
         out);
    const State opened = ReadState(File("opened.txt")), ok = ReadState(File("ok.txt")),
                cancel = ReadState(File("cancel.txt"));
    // Leaped colour (style 1) with the frame.
    EXPECT_EQ(Tokens(ok.at("settings.ruler.scale"))[1], "1");
    EXPECT_EQ(Tokens(ok.at("settings.ruler.display"))[4], "1");
    EXPECT_NE(ok.at("settings.ruler.scale"), opened.at("settings.ruler.scale"));
    EXPECT_FALSE(ReadFile(File("ok.bmp")) == ReadFile(File("opened.bmp")));
    EXPECT_EQ(cancel.at("settings.ruler.scale"), ok.at("settings.ruler.scale"));
    EXPECT_EQ(cancel.at("settings.ruler.display"), ok.at("settings.ruler.display"));
    EXPECT_TRUE(ReadFile(File("cancel.bmp")) == ReadFile(File("ok.bmp")));
}

// On a desktop, where the clipboard and the preview's frame go through a window manager.
TEST_F(QuarnPostGui, CopiedPrintedAndPreviewedPicture) {
    const std::string out = PlateResult();
    Post({PostCommand(ID_MISES_STRESS), PostCommand(ID_DISPLACEMENT_VECTOR), PostCommand(ID_SHOW_CELLS),
          "capture:" + File("capture.bmp"), PostCommand(ID_EDIT_COPY), "clipboard:" + File("clipboard.bmp"),
          "dump:" + File("before.txt"), "print:" + File("page.bmp"), "dump:" + File("printed.txt"),
          PostCommand(ID_FILE_PRINT_PREVIEW), "dump:" + File("preview.txt")},
         out, Screen::Desktop);
    // The clipboard holds the picture pixel for pixel.
    const brisel::RgbImage copied = ReadImage(File("clipboard.bmp"));
    const std::string capture = ReadFile(File("capture.bmp"));
    const auto [width, height] = Pair(ReadState(File("before.txt")), "view.client");
    ASSERT_EQ(copied.width, width);
    ASSERT_EQ(copied.height, height);
    ASSERT_EQ(capture.size(), 54u + 4u * copied.rgb.size() / 3u);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < copied.rgb.size() / 3; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            differing += copied.rgb[3 * i + c] != static_cast<std::uint8_t>(capture[54 + 4 * i + 2 - c]);
    EXPECT_EQ(differing, 0u);

    // The page of 800 x 1100 pixels was printed, and every setting the print scales has its
    // value back.
    const brisel::RgbImage page = ReadImage(File("page.bmp"));
    EXPECT_EQ(page.width, 800);
    EXPECT_EQ(page.height, 1100);
    EXPECT_EQ(Shown(ReadState(File("printed.txt"))), Shown(ReadState(File("before.txt"))));
    const State printed = ReadState(File("printed.txt"));
    for (const auto& [key, value] : ReadState(File("before.txt"))) {
        if (key.rfind("settings.", 0) == 0) {
            EXPECT_EQ(printed.at(key), value) << key;
        }
    }

    // The preview opens in a window of its own; the program's end closes it.
    EXPECT_NE(ReadState(File("preview.txt")).at("window").find("Print Preview\t0"), std::string::npos);
}
