// The recent lists of both window programs keep each file as the bytes of its path, as it was
// opened: a name that reads like a variable ("$HOME.out") is never expanded, and a name that
// is no text (it holds the byte 0xff) is remembered. The viewer's File menu opens the very
// files again after a restart; a drawing named on the modeller's command line goes to the
// front of its stored list by the bytes of its name, and the list comes back from each run
// as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuarnPost/core/CommandIds.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ModelArchive.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

// The group of a recent list as the configuration format writes its name.
const std::string kRecentGroup = "[Local\\ AppWizard-Generated\\ Applications/Recent\\ File\\ List]\n";

// The path as its list entry holds it: the byte 0xff as \xFF, which the format's own
// escaping writes with its backslash doubled.
std::string Stored(const std::string& path) {
    std::string text;
    for (char c : path) text += c == '\xFF' ? std::string("\\\\xFF") : std::string(1, c);
    return text;
}

TEST_F(QuarnPostGui, RecentFilesOpenTheVeryFilesOpenedAfterARestart) {
    // With HOME at <dir>/home, "<dir>/$HOME.out" expanded would be <dir>/<dir>/home.out,
    // where another result file lies.
    ScopedEnv home("HOME", File("home"));
    const std::string expanded = File("") + File("home") + ".out";
    fs::create_directories(fs::path(expanded).parent_path());
    fs::rename(GeneratedSteps(0), expanded);
    const std::string dollar = File("$HOME.out"), ff = File("r\xFF.out");
    fs::rename(GeneratedSteps(1), dollar);
    fs::rename(GeneratedSteps(3), ff);

    // One from the command line, one through File > Open; then the program ends.
    Post({"file:" + ff, PostCommand(quarn::post::ID_FILE_OPEN), "dump:" + File("first.txt")}, dollar);
    const State first = ReadState(File("first.txt"));
    ASSERT_EQ(first.at("doc.path"), ff);
    EXPECT_EQ(first.count("message"), 0u) << first.at("message");
    const std::string kept = kRecentGroup + "File1=" + Stored(ff) + "\nFile2=" + dollar + "\n";
    EXPECT_NE(ReadFile(File("QuarnPost.conf")).find(kept), std::string::npos) << ReadFile(File("QuarnPost.conf"));

    // Started again as a desktop user starts it: the File menu's entries, chosen with the
    // keyboard, open the two files.
    Post({"dump:" + File("bare.txt"), "key:Alt+f", "key:1", "until:doc.path=" + ff, "dump:" + File("one.txt"),
          "key:Alt+f", "key:2", "until:doc.path=" + dollar, "dump:" + File("two.txt")},
         "", Screen::Desktop);
    EXPECT_EQ(ReadState(File("bare.txt")).at("recent"), ff + "\n" + dollar);
    const State one = ReadState(File("one.txt")), two = ReadState(File("two.txt"));
    EXPECT_EQ(one.at("doc.steps"), "3 3");
    EXPECT_EQ(one.at("frame.title"), "QuarnPost - r\xEF\xBF\xBD.out");
    EXPECT_EQ(two.at("doc.steps"), "3 1");
    EXPECT_EQ(two.at("frame.title"), "QuarnPost - $HOME.out");
    EXPECT_EQ(two.count("message"), 0u) << two.at("message");
    EXPECT_NE(ReadFile(File("QuarnPost.conf")).find(kRecentGroup + "File1=" + dollar + "\nFile2=" + Stored(ff) + "\n"),
              std::string::npos)
        << ReadFile(File("QuarnPost.conf"));
}

TEST_F(BriselGui, TheStoredRecentListKeepsEachPathAsItsBytes) {
    ScopedEnv home("HOME", File("home"));
    brisel::model::CBriselDoc plate;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(plate));
    brisel::model::ArchiveWriter archive;
    plate.Serialize(archive);
    const std::string dollar = File("$HOME.qdr"), ff = File("r\xFF.qdr");
    WriteFile(dollar, archive.Bytes());
    WriteFile(ff, archive.Bytes());
    // A list as kept: a name holding the byte 0xff, and a plain name as an earlier version
    // wrote it, with its empty entries; and a setting of another group.
    const std::string settings = "[Local\\ AppWizard-Generated\\ Applications/Settings]\nToviAddress=$HOME/tovi.html\n";
    const std::string older = Stored(File("s\xFF.qdr")), plain = File("caf\xC3\xA9.qdr");
    WriteFile(File("Brisel.conf"), settings + kRecentGroup + "file1=" + older + "\nfile2=" + plain + "\nfile3=\nfile4=\n");

    // A drawing named on the command line goes to the front of the list, by the bytes of its
    // name.
    for (const std::string& drawing : {dollar, ff}) {
        Run({"dump:" + File("opened.txt")}, drawing);
        ASSERT_EQ(ReadState(File("opened.txt")).at("doc.model"), "5 0 0 0");
    }
    const std::string stored = ReadFile(File("Brisel.conf"));
    EXPECT_EQ(stored, settings + kRecentGroup + "file1=" + Stored(ff) + "\nfile2=" + dollar + "\nfile3=" + older +
                          "\nfile4=" + plain + "\n");

    // A run that opens nothing reads the list and writes it back as it was.
    Run({"dump:" + File("bare.txt")});
    EXPECT_EQ(ReadFile(File("Brisel.conf")), stored);
}

}  // namespace
