// A file named on the command line is opened by the bytes the file system names it by,
// whatever the locale: a UTF-8 name with no locale set, and a name holding the byte 0xff
// (no text in any encoding the locale may give) under C.UTF-8, LANG=C and no locale alike.
// The titles show the name readably. A project the start cannot open ends the program with
// a failure status after its message, as a result file the viewer cannot open does. The
// dialogs that start beside such a file start in its folder, taken as its bytes too, and
// what they write lands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

// The locale variables of the programs the test starts, for the lifetime of the object: all
// of them removed, then LANG set when a value is given.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "LANG"})
            kept_.push_back(std::make_unique<ScopedEnv>(name, nullptr));
        if (lang) kept_.push_back(std::make_unique<ScopedEnv>("LANG", lang));
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> kept_;
};

const char* const kLocales[] = {nullptr, "C", "C.UTF-8"};
std::string LocaleName(const char* lang) { return lang ? std::string("LANG=") + lang : "no locale"; }

// How a title shows the byte 0xff: the replacement character.
const std::string kShownFF = "\xEF\xBF\xBD";

class CommandLineName : public QuarnPostGui {
protected:
    // The bundled plate with a hole as the project `name` in the folder `folder` (made when
    // missing), with its solver files and its material library.
    std::string CopyPlate(const std::string& folder, const std::string& name) {
        const fs::path example = fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole";
        fs::create_directories(folder);
        for (const char* ending : {".proj", ".tem", ".in"})
            fs::copy_file(example / (std::string("plate") + ending), folder + "/" + name + ending);
        fs::copy_file(example / "material.mat", folder + "/material.mat");
        return folder + "/" + name + ".proj";
    }

    // What Brisel, or the viewer, shows once started on the file under the locale (LANG, or
    // none at all) and its main window has taken the title; the start shows no message.
    // The modeller's frame follows its project's title when it next falls idle.
    State Opened(const char* lang, bool viewer, const std::string& file, const std::string& title) {
        const ScopedLocale locale(lang);
        fs::remove(File("opened.txt"));
        const std::vector<std::string> steps = {"until:frame.title=" + title, "dump:" + File("opened.txt")};
        if (viewer) Post(steps, file);
        else Run(steps, file);
        const State opened = ReadState(File("opened.txt"));
        EXPECT_EQ(opened.count("message"), 0u) << opened.at("message");
        return opened;
    }
};

TEST_F(CommandLineName, AProjectInAFolderOutsideAsciiOpensWithNoLocaleSet) {
    const std::string project = CopyPlate(File("somewhere/Ordner \xC3\xA4"), "Pl\xC3\xA4tte mit Loch");
    const std::string title = "Quarn2D - Pl\xC3\xA4tte mit Loch.proj";
    const State opened = Opened(nullptr, false, project, title);
    EXPECT_EQ(opened.at("frame.title"), title);
    // The plate's five entities and its one boundary.
    EXPECT_EQ(opened.at("doc.model").substr(0, 4), "5 1 ");
}

TEST_F(CommandLineName, AProjectWhoseNameIsNoTextOpensUnderEveryLocale) {
    const std::string project = CopyPlate(File("plates"), "pl\xFFte");
    for (const char* lang : kLocales) {
        SCOPED_TRACE(LocaleName(lang));
        const std::string title = "Quarn2D - pl" + kShownFF + "te.proj";
        const State opened = Opened(lang, false, project, title);
        EXPECT_EQ(opened.at("frame.title"), title);
        EXPECT_EQ(opened.at("doc.model").substr(0, 4), "5 1 ");
    }
}

TEST_F(CommandLineName, AResultFileWhoseNameIsNoTextOpensUnderEveryLocale) {
    PlateResult();
    const std::string msg = File("plate\xFF.msg");
    fs::copy_file(File("plate.msg"), msg);
    for (const char* lang : kLocales) {
        SCOPED_TRACE(LocaleName(lang));
        const std::string title = "QuarnPost - plate" + kShownFF + ".msg";
        const State opened = Opened(lang, true, msg, title);
        EXPECT_EQ(opened.at("doc.path"), msg);
        EXPECT_EQ(opened.at("frame.title"), title);
        EXPECT_GT(Int(opened, "doc.nodes"), 0);
    }
}

TEST_F(CommandLineName, AProjectTheStartCannotOpenEndsTheProgramAfterItsMessage) {
    for (const std::string& name : {File("none.proj"), File("n\xFFne.proj")}) {
        SCOPED_TRACE(name);
        const RunResult run = RunBrisel({"wait:0"}, name);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0) << run.output;
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("harness: message Quarn2D\tUnable to open file"), std::string::npos) << run.output;
    }
}

// A project in a folder whose name holds the byte 0xff, named on the command line from
// another folder under C.UTF-8: Save project, Export .Fig, Save Image and Open project, each
// in the toolkit's own dialog with a bare name typed, all work in the project's folder. The
// starting folder holds a project of the name opened last, which a dialog that started there
// would open instead.
TEST_F(CommandLineName, TheModellersDialogsStartInAProjectFolderWhoseNameIsNoText) {
    const std::string folder = File("Pl\xFF");
    const std::string project = CopyPlate(folder, "plate");
    const fs::path examples = fs::path(QUARN_SOURCE_DIR) / "examples";
    fs::copy_file(examples / "bracket" / "bracket.proj", folder + "/other.proj");
    fs::copy_file(examples / "cantilever" / "cantilever.proj", File("other.proj"));
    const ScopedLocale locale("C.UTF-8");
    const std::string file = "dialog:Select a file", closed = "until-gone:window=Select a file\t1";
    Run({"pane:drawing", PostCommand(brisel::ID_DISCRETE_DOMAIN), "file-dialog", PostCommand(brisel::ID_SAVE_PROJECT),
         "dialog:Save Parameter Set", "key:Ctrl+a", "type::copysave", "key:Return",
         "until:frame.title=Quarn2D - copysave.proj", "file-dialog", PostCommand(brisel::ID_EXPORT_FIG), file, "key:Ctrl+a",
         "type::copyfig", "key:Return", closed, "file-dialog", PostCommand(brisel::ID_SAVE_IMAGE), file, "key:Ctrl+a",
         "type::copyimage", "key:Return", closed, "file-dialog", PostCommand(brisel::ID_FILE_OPEN), file, "key:Ctrl+l",
         "type::other.proj", "key:Return", "until:frame.title=Quarn2D - other.proj", "dump:" + File("end.txt")},
        project, Screen::Desktop);
    for (const char* name : {"copysave.proj", "copysave.tem", "copysave.in", "copyfig.fig", "copyimage.bmp"}) {
        EXPECT_TRUE(FileExists(folder + "/" + name)) << name;
        EXPECT_FALSE(FileExists(File(name))) << name;
    }
    const State end = ReadState(File("end.txt"));
    EXPECT_EQ(end.at("doc.model").substr(0, 2), "7 ");  // the bracket beside the plate
    // Only the figure's five questions, no failure.
    EXPECT_EQ(end.at("message"),
              "Export .fig\tExport geometrical objects\nExport .fig\tExport boundary conditions\n"
              "Export .fig\tExport source nodes\nExport .fig\tExport boundary nodes\nExport .fig\tExport triangles");
}

// The viewer on a result file in such a folder: Save Image As and File > Open start there.
TEST_F(CommandLineName, TheViewersDialogsStartInAResultFolderWhoseNameIsNoText) {
    const std::string folder = File("R\xFF");
    fs::create_directories(folder);
    fs::rename(PlateResult(), folder + "/r.out");
    fs::copy_file(GeneratedSteps(0), folder + "/other.out");  // 561 nodes
    fs::copy_file(folder + "/r.out", File("other.out"));      // the plate again
    const ScopedLocale locale("C.UTF-8");
    const std::string file = "dialog:Select a file", closed = "until-gone:window=Select a file\t1";
    Post({"file-dialog", PostCommand(quarn::post::ID_SAVE_IMAGE_AS), file, "key:Ctrl+a", "type::shot", "key:Return",
          closed, "file-dialog", PostCommand(quarn::post::ID_FILE_OPEN), file, "key:Ctrl+l", "type::other.out", "key:Return",
          "until:frame.title=QuarnPost - other.out", "dump:" + File("end.txt")},
         folder + "/r.out", Screen::Desktop);
    EXPECT_TRUE(FileExists(folder + "/shot.bmp"));
    EXPECT_FALSE(FileExists(File("shot.bmp")));
    const State end = ReadState(File("end.txt"));
    EXPECT_EQ(end.at("doc.nodes"), "561");
    EXPECT_EQ(end.at("doc.path"), folder + "/other.out");
}

}  // namespace
