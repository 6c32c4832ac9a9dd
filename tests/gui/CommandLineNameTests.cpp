// A file named on the command line is opened by the bytes the file system names it by,
// whatever the locale: a UTF-8 name with no locale set, and a name holding the byte 0xff
// (no text in any encoding the locale may give) under C.UTF-8, LANG=C and no locale alike.
// The titles show the name readably. A project the start cannot open ends the program with
// a failure status after its message, as a result file the viewer cannot open does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace
