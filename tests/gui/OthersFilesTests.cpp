// Saves and exports over files that are not the window's own, tried as a desktop user does
// with the toolkit's real dialogs: solver files another project left under the name saved,
// a project another window saved over since it was opened, a project opened through a link,
// and a figure export that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

const fs::path kExamples = fs::path(QUARN_SOURCE_DIR) / "examples";
const std::string kCaption = "Save Parameter Set";
const char* const kEndings[] = {".proj", ".tem", ".in"};

class SaveOverOthersFiles : public BriselGui {
protected:
    // The bundled plate in the test's folder (with its library), and the cantilever's three
    // files beside it when asked for.
    void CopyExamples(bool cantilever) {
        for (const fs::directory_entry& entry : fs::directory_iterator(kExamples / "plate-with-hole"))
            fs::copy_file(entry.path(), File(entry.path().filename().string()), fs::copy_options::overwrite_existing);
        if (cantilever)
            for (const std::string ending : kEndings)
                fs::copy_file(kExamples / "cantilever" / ("cantilever" + ending), File("cantilever" + ending),
                              fs::copy_options::overwrite_existing);
    }
    std::string Bytes(const std::string& name) const { return FileExists(File(name)) ? ReadFile(File(name)) : "(none)"; }
    std::map<std::string, std::string> Files(const std::string& base) const {
        std::map<std::string, std::string> files;
        for (const std::string ending : kEndings) files[ending] = Bytes(base + ending);
        return files;
    }
    // What window B leaves under "plate": the cantilever opened in this folder, meshed and
    // saved, as the modeller's library writes it (in files of another name).
    std::map<std::string, std::string> CantileverSavedHere() {
        brisel::model::CBriselDoc doc;
        SilentWindow silent;
        EXPECT_EQ(doc.OpenProject(File("cantilever.proj"), silent), 1);
        EXPECT_EQ(doc.DiscretizeDomain(), 1);
        brisel::model::WriteReport report;
        EXPECT_EQ(doc.WriteProjectFiles(File("expected"), report), 1) << report.error;
        std::map<std::string, std::string> files = Files("expected");
        for (const std::string ending : kEndings) fs::remove(File("expected" + ending));
        return files;
    }
    // Window A has the plate; window B opens the cantilever, meshes it and saves it as
    // "plate", Yes at the question; B is closed and A is in front again.
    std::vector<std::string> OtherWindowSavesOverThePlate() {
        return {"pane:drawing", Post(brisel::ID_FILE_NEW), "until:documents=2", "file:" + File("cantilever.proj"),
                Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "answer:yes",
                "file:" + File("plate"), Post(brisel::ID_SAVE_PROJECT), "until:doc.title=plate.proj",
                "dump:" + File("b.txt"), Post(brisel::ID_FILE_CLOSE), "until:documents=1", "pane:drawing"};
    }
    // The question naming the three files of "plate".
    std::string Asked(const std::string& why) const {
        return kCaption + "\t" + File("plate.proj") + ", " + File("plate.tem") + " and " + File("plate.in") + " " +
               why + "|Do you want to replace them?";
    }
    // The same where the save writes no solver files (the window's model has no mesh): it
    // replaces the project file and removes the other two.
    std::string AskedWithoutMesh(const std::string& why) const {
        return kCaption + "\t" + File("plate.proj") + ", " + File("plate.tem") + " and " + File("plate.in") + " " +
               why + "|The save writes no solver files for the model as it stands.|Do you want to replace " +
               File("plate.proj") + ", and remove " + File("plate.tem") + " and " + File("plate.in") + "?";
    }
    static std::vector<std::string> Then(std::vector<std::string> steps, const std::vector<std::string>& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    }
};

// "beam.tem" and "beam.in" without a "beam.proj": the save dialog asks nothing about them, so
// our question names both, in the toolkit's message box; Return answers No, which writes
// nothing and shows the dialog again. Yes replaces both with the meshed plate's.
TEST_F(SaveOverOthersFiles, AnotherProjectsSolverFilesAreReplacedOnlyAfterTheQuestion) {
    CopyExamples(false);
    WriteFile(File("beam.tem"), "beam's mesh\n");
    WriteFile(File("beam.in"), "beam's analysis\n");
    const std::string asked =
        kCaption + "\t" + File("beam.tem") + " and " + File("beam.in") + " already exist.|Do you want to replace them?";
    const std::string dialog = "dialog:" + kCaption;
    Run({"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "file-dialog", "message-dialog", "file-dialog",
         Post(brisel::ID_SAVE_PROJECT), dialog, "key:Ctrl+a", "type::beam", "key:Return", "until:message=" + asked, dialog,
         "key:Return", dialog, "dump:" + File("again.txt"), "key:Escape", "dump:" + File("cancelled.txt")},
        "plate.proj", Screen::Desktop);

    EXPECT_EQ(Bytes("beam.tem"), "beam's mesh\n");
    EXPECT_EQ(Bytes("beam.in"), "beam's analysis\n");
    EXPECT_FALSE(FileExists(File("beam.proj")));
    const State again = ReadState(File("again.txt"));
    EXPECT_EQ(again.at("message"), asked);
    EXPECT_EQ(again.at("dialog"), "save\t*.proj|*.proj\nsave\t*.proj|*.proj");
    EXPECT_NE(ReadFile(File("again.txt")).find("window=" + kCaption + "\t1\n"), std::string::npos);
    EXPECT_EQ(ReadState(File("cancelled.txt")).at("frame.title"), "Quarn2D - plate.proj");

    Run({"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "answer:yes", "file:" + File("beam"),
         Post(brisel::ID_SAVE_PROJECT), "dump:" + File("yes.txt")},
        "plate.proj");
    const State yes = ReadState(File("yes.txt"));
    EXPECT_EQ(yes.at("message"), asked);
    EXPECT_EQ(yes.at("frame.title"), "Quarn2D - beam.proj");
    EXPECT_EQ(Bytes("beam.in"), Bytes("plate.in"));
    EXPECT_EQ(Tokens(Bytes("beam.tem")).front(), Tokens(Bytes("plate.tem")).front());
}

// Window B saves the cantilever over the plate that window A has open. A's save under the
// plate's name then says the three files were changed by another program, and, A's plate not
// being meshed, that it replaces the project file and removes the other two, in the dialog's
// own question; Return there answers No and B's files stay to the byte.
TEST_F(SaveOverOthersFiles, AnotherWindowsSaveIsReplacedOnlyAfterTheDialogsQuestion) {
    CopyExamples(true);
    const std::map<std::string, std::string> cantilever = CantileverSavedHere();
    const std::string changed =
        AskedWithoutMesh("were changed by another program since this window opened or saved them.");
    const std::string dialog = "dialog:" + kCaption;
    Run(Then(OtherWindowSavesOverThePlate(),
             {"dump:" + File("a.txt"), "file-dialog", "message-dialog", "file-dialog", Post(brisel::ID_SAVE_PROJECT),
              dialog, "key:Ctrl+a", "type::plate", "key:Return", "until:message=" + changed, dialog, "key:Return", dialog,
              "dump:" + File("again.txt"), "key:Escape", "dump:" + File("cancelled.txt"),
              // Typed with its ending: the toolkit's own question, Replace (Return), and ours
              // after it, since the toolkit's does not say what changed.
              "file-dialog", "message-dialog", "file-dialog", Post(brisel::ID_SAVE_PROJECT), dialog, "key:Ctrl+a",
              "type::plate.proj", "key:Return", "until:window=\t1", "key:Return", dialog, "dump:" + File("twice.txt"),
              "key:Return", dialog, "key:Escape"}),
        "plate.proj", Screen::Desktop);

    EXPECT_EQ(ReadState(File("b.txt")).at("message"), Asked("already exist."));
    EXPECT_EQ(ReadState(File("a.txt")).at("doc.title"), "plate.proj");
    EXPECT_EQ(Files("plate"), cantilever);
    EXPECT_EQ(Tokens(cantilever.at(".tem")).front(), "1169");
    const std::string again = ReadFile(File("again.txt"));
    EXPECT_EQ(ReadState(File("again.txt")).at("message"), Asked("already exist.") + "\n" + changed);
    EXPECT_NE(again.find("window=" + kCaption + "\t1\n"), std::string::npos) << again;
    EXPECT_EQ(ReadState(File("cancelled.txt")).at("doc.modified"), "0");
    EXPECT_EQ(ReadState(File("twice.txt")).at("message"), Asked("already exist.") + "\n" + changed + "\n" + changed);
}

// Where no dialog comes ("Save changes?" as the program is left), the question is one of its
// own, in the toolkit's box: No there writes nothing and the program stays; Yes writes the
// meshed plate's three files in place of the cantilever's.
TEST_F(SaveOverOthersFiles, SaveChangesAsksItsOwnQuestionBeforeReplacingAnotherWindowsSave) {
    CopyExamples(true);
    const std::map<std::string, std::string> cantilever = CantileverSavedHere();
    // The project was opened by its bare name, which the window keeps as the name it saves under.
    const std::string changed = kCaption +
                                "\tplate.proj, plate.tem and plate.in were changed by another program since this "
                                "window opened or saved them.|Do you want to replace them?";
    const std::string saveChanges = "Quarn2D\tSave changes?";
    Run(Then(OtherWindowSavesOverThePlate(),
             {Post(brisel::ID_DISCRETE_DOMAIN), "answer:yes", "message-dialog", Post(brisel::ID_APP_EXIT),
              "dialog:" + kCaption, "dump:" + File("asked.txt"), "key:Return", "dump:" + File("stayed.txt"),
              "answer:yes", "answer:yes", Post(brisel::ID_APP_EXIT)}),
        "plate.proj", Screen::Desktop);

    const State asked = ReadState(File("asked.txt"));
    EXPECT_EQ(asked.at("message"), Asked("already exist.") + "\n" + saveChanges + "\n" + changed);
    const State stayed = ReadState(File("stayed.txt"));
    EXPECT_EQ(stayed.at("documents"), "1");
    EXPECT_EQ(stayed.at("doc.modified"), "1");
    EXPECT_EQ(stayed.at("doc.title"), "plate.proj");
    // Yes, then Yes: the plate as A holds it, meshed.
    brisel::model::CBriselDoc plate;
    SilentWindow silent;
    ASSERT_EQ(plate.OpenProject((kExamples / "plate-with-hole" / "plate.proj").string(), silent), 1);
    EXPECT_EQ(Bytes("plate.proj"), plate.ProjectText());
    for (const std::string ending : {".tem", ".in"})
        EXPECT_EQ(Bytes("plate" + ending), ReadFile((kExamples / "plate-with-hole" / ("plate" + ending)).string())) << ending;
}

// The offer to save before a solver starts, answered Yes, meets the same question; No there
// is the user's choice, not a failed save: nothing is written or started, and no message
// says the save failed.
TEST_F(SaveOverOthersFiles, NoAtTheQuestionBeforeASolverStartsNothingAndReportsNoFailure) {
    CopyExamples(true);
    const std::map<std::string, std::string> cantilever = CantileverSavedHere();
    const std::string offer = "Quarn2D\tThe solver reads the project as it was last saved.|Save changes first?";
    const std::string changed = kCaption +
                                "\tplate.proj, plate.tem and plate.in were changed by another program since this "
                                "window opened or saved them.|Do you want to replace them?";
    Run(Then(OtherWindowSavesOverThePlate(),
             {Post(brisel::ID_DISCRETE_DOMAIN), "answer:yes", "answer:no", Post(brisel::ID_RUN_FEM),
              "dump:" + File("declined.txt")}),
        "plate.proj");

    const State declined = ReadState(File("declined.txt"));
    EXPECT_EQ(declined.at("message"), Asked("already exist.") + "\n" + offer + "\n" + changed);
    EXPECT_EQ(declined.at("doc.modified"), "1");
    EXPECT_EQ(Files("plate"), cantilever);
    EXPECT_FALSE(FileExists(File("plate.msg")));
}

// A/plate.proj is a link to ../B/plate.proj. Opened through the link, meshed, and saved at
// "Save changes?" as the program is left: every file goes to B with B's library, and A's
// own library and solver files stay as they were. The title is the name opened.
TEST_F(SaveOverOthersFiles, AProjectOpenedThroughALinkIsSavedBesideTheFileItNames) {
    fs::create_directory(File("A"));
    fs::copy(kExamples / "plate-with-hole", File("B"));
    fs::create_symlink("../B/plate.proj", File("A/plate.proj"));
    WriteFile(File("A/material.mat"), "1\nSteel\n0 0 -1 -1 -1\n9.9e+05 3.0e-01 7.8e+00 0 0 0 0\n");
    WriteFile(File("A/plate.tem"), "A's mesh\n");
    WriteFile(File("A/plate.in"), "A's analysis\n");
    Run({"dump:" + File("opened.txt"), "pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "answer:yes",
         Post(brisel::ID_APP_EXIT)},
        File("A/plate.proj"), Screen::Desktop);

    EXPECT_EQ(ReadState(File("opened.txt")).at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_TRUE(fs::is_symlink(File("A/plate.proj")));
    EXPECT_EQ(Bytes("A/plate.tem"), "A's mesh\n");
    EXPECT_EQ(Bytes("A/plate.in"), "A's analysis\n");
    EXPECT_EQ(Bytes("A/material.mat"), "1\nSteel\n0 0 -1 -1 -1\n9.9e+05 3.0e-01 7.8e+00 0 0 0 0\n");
    for (const std::string ending : {".proj", ".tem", ".in"})
        EXPECT_EQ(Bytes("B/plate" + ending), ReadFile((kExamples / "plate-with-hole" / ("plate" + ending)).string()))
            << ending;
}

// Export .Fig over an 81 KB figure, the five questions answered Yes, under a cap on the size
// of the files the program writes (as a full disk cuts a write): the failure is shown, and
// the old figure stays to the byte with nothing beside it.
TEST_F(SaveOverOthersFiles, AFailedFigureExportLeavesTheOldFigure) {
    const std::string prlimit = FindOnPath("prlimit");
    if (prlimit.empty()) GTEST_SKIP() << "prlimit is not installed";
    constexpr int kCap = 16 * 1024;
    CopyExamples(false);
    brisel::model::CBriselDoc plate;
    SilentWindow silent;
    ASSERT_EQ(plate.OpenProject(File("plate.proj"), silent), 1);
    ASSERT_EQ(plate.DiscretizeDomain(), 1);
    ASSERT_GT(plate.FigureText({true, true, true, true, true}).size(), std::size_t(kCap));
    fs::create_directory(File("figures"));
    std::string old;
    while (old.size() < 81 * 1024) old += "2 1 0 1 0 0 100 1 -1 6.40 0 0 12 0 0 2\n        0 0 20 20\n";
    WriteFile(File("figures/old.fig"), old);

    std::vector<std::string> args = {"--fsize=" + std::to_string(kCap), BinaryPath("Brisel"), "--size", "1000x700"};
    for (const std::string& step :
         {std::string("pane:drawing"), Post(brisel::ID_DISCRETE_DOMAIN), "file:" + File("figures/old.fig"),
          std::string("answer:yes"), std::string("answer:yes"), std::string("answer:yes"), std::string("answer:yes"),
          std::string("answer:yes"), Post(brisel::ID_EXPORT_FIG), "dump:" + File("failed.txt")})
        args.insert(args.end(), {"--step", step});
    args.push_back(File("plate.proj"));
    const RunResult run = RunUnderX(prlimit, args);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const std::string messages = ReadState(File("failed.txt")).at("message");
    const std::string failure =
        "Export .fig\tUnable to write the following .fig file|'" + File("figures/old.fig") + "' (File too large)";
    EXPECT_EQ(messages.substr(messages.rfind('\n') + 1), failure) << messages;
    EXPECT_TRUE(ReadFile(File("figures/old.fig")) == old) << FileSize(File("figures/old.fig"));
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(File("figures")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"old.fig"});
}

// As a desktop user does it: Export .Fig over an earlier figure typed with its ending, the
// toolkit's own question answered with Return (Replace), then the five questions in the
// toolkit's boxes, each answered with Return (Yes): the figure held open through all six
// takes the earlier one's place whole.
TEST_F(SaveOverOthersFiles, AFigureExportedThroughTheToolkitsDialogsReplacesTheOldOne) {
    CopyExamples(false);
    brisel::model::CBriselDoc plate;
    SilentWindow silent;
    ASSERT_EQ(plate.OpenProject(File("plate.proj"), silent), 1);
    ASSERT_EQ(plate.DiscretizeDomain(), 1);
    WriteFile(File("old.fig"), "an earlier figure\n");
    std::vector<std::string> steps = {"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "file-dialog"};
    for (int i = 0; i < 5; ++i) steps.push_back("message-dialog");
    steps.insert(steps.end(), {Post(brisel::ID_EXPORT_FIG), "dialog:Select a file", "key:Ctrl+a", "type::old.fig",
                               "key:Return", "until:window=\t1", "key:Return"});
    for (int i = 0; i < 5; ++i) steps.insert(steps.end(), {"dialog:Export .fig", "key:Return"});
    steps.push_back("dump:" + File("exported.txt"));
    Run(steps, "plate.proj", Screen::Desktop);

    EXPECT_EQ(ReadState(File("exported.txt")).at("message"),
              "Export .fig\tExport geometrical objects\nExport .fig\tExport boundary conditions\n"
              "Export .fig\tExport source nodes\nExport .fig\tExport boundary nodes\nExport .fig\tExport triangles");
    EXPECT_TRUE(ReadFile(File("old.fig")) == plate.FigureText({true, true, true, true, true}));
}

// Run as a user who may not write the folder chosen: the figure's file cannot be made, and
// that is told with the reason before any of the five questions is asked.
TEST_F(SaveOverOthersFiles, AFolderTheUserMayNotWriteIsToldBeforeTheQuestions) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user may not write";
    CopyExamples(false);
    fs::create_directory(File("locked"));
    fs::permissions(File("locked"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // The account reads the project and keeps its settings and the harness's dumps in the
    // test's folder.
    fs::permissions(dir_.Path(), fs::perms::all);
    ScopedEnv home("HOME", dir_.Path());
    // The X server first, so that its authority goes to the account with it.
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->Running()) << display_->Error();
    fs::permissions(fs::path(display_->AuthorityFile()).parent_path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ScopedRunAs nobody;
    ASSERT_TRUE(nobody.Active());
    const RunResult run = RunBrisel({"pane:drawing", "file:" + File("locked/x.fig"), Post(brisel::ID_EXPORT_FIG),
                                     "dump:" + File("told.txt")},
                                    File("plate.proj"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadState(File("told.txt")).at("message"),
              "Export .fig\tUnable to open the following .fig file for writing|'" + File("locked/x.fig") +
                  "' (Permission denied)");
    EXPECT_TRUE(fs::is_empty(File("locked")));
}

}  // namespace
