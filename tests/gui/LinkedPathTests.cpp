// A path through a linked folder and ".." names the file the system finds when it follows the
// path part by part: with a/link a link to ../b/c, "a/link/../r.out" is b/r.out, never a/r.out.
// Both window programs and QuarnPostInfo open that file, the viewer keeps the path as it was
// given (for its title, its reload question and its recent files), and the dialogs that start
// beside the file start in b, where the files they write then land.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

class LinkedPath : public QuarnPostGui {
protected:
    // a/link -> ../b/c, so that "a/link/.." is b.
    void MakeLinkedFolders() {
        fs::create_directories(File("a"));
        fs::create_directories(File("b/c"));
        fs::create_symlink("../b/c", File("a/link"));
    }

    // The bundled project `name` of the example `example` as `folder`/`as`, with its solver
    // files and library.
    void CopyExample(const std::string& example, const std::string& name, const std::string& folder,
                     const std::string& as) {
        const fs::path from = fs::path(QUARN_SOURCE_DIR) / "examples" / example;
        for (const char* ending : {".proj", ".tem", ".in"})
            fs::copy_file(from / (name + ending), File(folder + "/" + as + ending));
        fs::copy_file(from / "material.mat", File(folder + "/material.mat"));
    }
};

TEST_F(LinkedPath, TheViewerAndQuarnPostInfoOpenTheFileThePathNames) {
    MakeLinkedFolders();
    // Two results of other sizes: the plate solved (a) and the generated steps (b, 561 nodes).
    fs::rename(PlateResult(), File("a/r.out"));
    fs::rename(GeneratedSteps(0), File("b/r.out"));
    const std::string given = "a/link/../r.out";

    const RunResult info = RunProgram(BinaryPath("QuarnPostInfo"), {given}, 60);
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("\nnodes 561\n"), std::string::npos) << info.output;

    // Opened from the command line, then again from the recent files: the reload question
    // is about the path as it was given, and the picture saved through the toolkit's own
    // dialog lands beside the file shown.
    const std::string reload = "QuarnPost\tDo you want to reload " + File(given) + "?";
    Post({"dump:" + File("opened.txt"), "answer:no", PostCommand(quarn::post::ID_FILE_MRU_FILE1),
          "until:message=" + reload, "file-dialog", PostCommand(quarn::post::ID_SAVE_IMAGE_AS), "dialog:Select a file",
          "key:Ctrl+a", "type::shot", "key:Return", "until-gone:window=Select a file\t1", "dump:" + File("saved.txt")},
         given, Screen::Desktop);
    const State opened = ReadState(File("opened.txt"));
    EXPECT_EQ(opened.at("doc.nodes"), "561");
    EXPECT_EQ(opened.at("doc.path"), File(given));
    EXPECT_EQ(opened.at("frame.title"), "QuarnPost - r.out");
    EXPECT_NE(ReadFile(File("QuarnPost.conf")).find("File1=" + File(given) + "\n"), std::string::npos)
        << ReadFile(File("QuarnPost.conf"));
    EXPECT_EQ(ReadState(File("saved.txt")).at("message"), reload) << ReadFile(File("saved.txt"));
    EXPECT_TRUE(FileExists(File("b/shot.bmp"))) << ReadFile(File("saved.txt"));
    EXPECT_FALSE(FileExists(File("a/shot.bmp")));
}

TEST_F(LinkedPath, TheModellerOpensTheProjectThePathNamesAndSavesBesideIt) {
    MakeLinkedFolders();
    CopyExample("plate-with-hole", "plate", "b", "plate");
    CopyExample("cantilever", "cantilever", "a", "plate");  // another project, where the text alone leads
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    Run({"dump:" + File("opened.txt"), "pane:drawing", "post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN),
         "file-dialog", save, "dialog:Save Parameter Set", "key:Ctrl+a", "type::copy", "key:Return",
         "until:frame.title=Quarn2D - copy.proj", "dump:" + File("saved.txt")},
        "a/link/../plate.proj", Screen::Desktop);
    const State opened = ReadState(File("opened.txt"));
    EXPECT_EQ(opened.at("doc.model").substr(0, 4), "5 1 ");  // the plate's entities and boundary
    EXPECT_EQ(opened.count("message"), 0u) << opened.at("message");
    EXPECT_EQ(ReadState(File("saved.txt")).count("message"), 0u) << ReadState(File("saved.txt")).at("message");
    for (const char* ending : {".proj", ".tem", ".in"}) {
        EXPECT_TRUE(FileExists(File(std::string("b/copy") + ending))) << ending;
        EXPECT_FALSE(FileExists(File(std::string("a/copy") + ending))) << ending;
    }
}

}  // namespace
