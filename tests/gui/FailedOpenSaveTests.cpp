// What a failed open or save leaves of a project window, tried as a desktop user with the
// toolkit's own dialogs and, where the fault needs it, as an unprivileged user: a project that
// is read but refused, a save that cannot write its project file, and a material library the
// user may not read. The window keeps its model and its name, the question at the end writes
// the project it had, and nothing the user could not read is written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

const std::string kMaterial = "dialog:Material";

// Steel as the plate's library gives it, and two more.
const char* const kThreeMaterials =
    "3\n"
    "Steel\n0   0   -1    -1   -1\n2.0e+05  3.0e-01  7.8e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
    "Alu\n0   0   -1    -1   -1\n7.0e+04  3.3e-01  2.7e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
    "Copper\n0   0   -1    -1   -1\n1.2e+05  3.4e-01  8.9e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n";

class FailedOpenSave : public BriselGui {
protected:
    // The bundled plate's files (the project, its solver files and its library) in a folder.
    void CopyPlate(const std::string& folder) {
        fs::create_directories(folder);
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole"))
            fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    }

    // From here on the programs of the test run as the unprivileged account, with a home and
    // folders of their own for what the desktop keeps; false where the test cannot do so (it
    // does not run as root). The X server starts first, so that its authority file, in a
    // folder the account may pass through, is handed over.
    bool BecomeUser() {
        if (::geteuid() != 0) return false;
        if (!display_) display_ = std::make_unique<VirtualDisplay>();
        EXPECT_EQ(::chmod(fs::path(display_->AuthorityFile()).parent_path().c_str(), 0711), 0);
        user_ = std::make_unique<ScopedRunAs>();
        if (!user_->Active()) return false;
        EXPECT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
        home_ = File("home");
        fs::create_directory(home_);
        GiveToUser(home_);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment_.push_back(std::make_unique<ScopedEnv>(name, home_));
        return true;
    }

    static void GiveToUser(const std::string& path) {
        EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
    }
    // A folder and every file in it.
    static void GiveFolderToUser(const std::string& folder) {
        GiveToUser(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) GiveToUser(entry.path().string());
    }

    std::unique_ptr<ScopedRunAs> user_;
    std::string home_;
    std::vector<std::unique_ptr<ScopedEnv>> environment_;
};

// File > Open of the plate with a byte-order mark before its first line, chosen in the
// toolkit's dialog while the plate is open: the refusal says where reading stopped, and the
// window keeps the plate under its own name. Meshed, then left with Exit and Return (Yes) in
// the toolkit's "Save changes?": the plate's own files are written; the refused file keeps its
// bytes and gets no solver files.
TEST_F(FailedOpenSave, AProjectReadButRefusedChangesNothing) {
    CopyPlate(dir_.Path());
    const std::string bom = "\xEF\xBB\xBF" + ReadFile(File("plate.proj"));
    WriteFile(File("bom.proj"), bom);
    const std::string plate = ReadFile(File("plate.proj"));
    // The solver files come back only from the save at the end.
    fs::remove(File("plate.tem"));
    fs::remove(File("plate.in"));
    Run({"dump:" + File("opened.txt"), "file-dialog", Post(brisel::ID_FILE_OPEN), "dialog:Select a file", "key:Ctrl+l",
         "type::bom.proj", "key:Return", "until-changed:message", "dump:" + File("refused.txt"), "pane:drawing",
         Post(brisel::ID_DISCRETE_DOMAIN), "message-dialog", Post(brisel::ID_APP_EXIT), "dialog:Quarn2D",
         "key:Return"},
        File("plate.proj"), Screen::Desktop);

    const State opened = ReadState(File("opened.txt"));
    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("message"), "Quarn2D\tThe file format was not correct|Line 1: \"\xEF\xBB\xBF"
                                     "5\" is not the entity count (a whole number, 0 or more).");
    EXPECT_EQ(refused.at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_EQ(refused.at("doc.title"), "plate.proj");
    EXPECT_EQ(refused.at("doc.model"), opened.at("doc.model"));
    EXPECT_EQ(refused.at("doc.modified"), "0");
    EXPECT_EQ(ReadFile(File("bom.proj")), bom);
    EXPECT_FALSE(FileExists(File("bom.tem")));
    EXPECT_FALSE(FileExists(File("bom.in")));
    EXPECT_EQ(ReadFile(File("plate.proj")), plate);
    EXPECT_TRUE(FileExists(File("plate.tem")) && FileExists(File("plate.in")));
}

// Save project as "sub" in the toolkit's dialog, where "sub.proj" is a folder; Yes at our
// question. The write fails with what the system said, and the window keeps the plate's name:
// Exit, Yes at "Save changes?", writes the plate's own files. Save Image onto a folder says
// what the system said too.
TEST_F(FailedOpenSave, ASaveOntoAFolderKeepsTheNameTheCloseWritesUnder) {
    CopyPlate(dir_.Path());
    const std::string plate = ReadFile(File("plate.proj"));
    fs::remove(File("plate.tem"));
    fs::remove(File("plate.in"));
    fs::create_directory(File("sub.proj"));
    fs::create_directory(File("shot.bmp"));
    const std::string failed =
        "Error\tUnable to open the following .proj file for writing|'" + File("sub.proj") + "' (Is a directory)";
    Run({"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "file-dialog", "answer:yes", Post(brisel::ID_SAVE_PROJECT),
         "dialog:Save Parameter Set", "key:Ctrl+a", "type::sub", "key:Return", "until:message=" + failed,
         "file:" + File("shot.bmp"), Post(brisel::ID_SAVE_IMAGE), "dump:" + File("failed.txt"), "answer:yes",
         Post(brisel::ID_APP_EXIT)},
        File("plate.proj"), Screen::Desktop);

    const State state = ReadState(File("failed.txt"));
    EXPECT_EQ(state.at("message"), ReplaceAsked("Save Parameter Set", File("sub.proj")) + "\n" + failed +
                                       "\nSave Image\tUnable to write the image file|'" + File("shot.bmp") +
                                       "' (Is a directory)");
    EXPECT_EQ(state.at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_EQ(state.at("doc.modified"), "1");
    EXPECT_TRUE(fs::is_directory(File("sub.proj")) && fs::is_empty(File("sub.proj")));
    EXPECT_EQ(ReadFile(File("plate.proj")), plate);
    EXPECT_TRUE(FileExists(File("plate.tem")) && FileExists(File("plate.in")));
}

// As a user who may not write the folder chosen: the same, with the system's reason.
TEST_F(FailedOpenSave, ASaveIntoAFolderTheUserMayNotWriteKeepsTheNameTheCloseWritesUnder) {
    if (!BecomeUser()) GTEST_SKIP() << "needs root to run the program as another user";
    const std::string work = File("work"), locked = File("locked");
    CopyPlate(work);
    fs::remove(work + "/plate.tem");
    fs::remove(work + "/plate.in");
    GiveFolderToUser(work);
    fs::create_directory(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    const std::string failed = "Error\tUnable to open the following .proj file for writing|'" + locked +
                               "/plate.proj' (Permission denied)";
    Run({"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "file:" + locked + "/plate.proj",
         Post(brisel::ID_SAVE_PROJECT), "dump:" + home_ + "/failed.txt", "answer:yes", Post(brisel::ID_APP_EXIT)},
        work + "/plate.proj");

    const State state = ReadState(home_ + "/failed.txt");
    EXPECT_EQ(state.at("message"), failed);
    EXPECT_EQ(state.at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_TRUE(fs::is_empty(locked));
    EXPECT_TRUE(FileExists(work + "/plate.tem") && FileExists(work + "/plate.in"));
}

// Another user's library beside the plate (mode 600): the plate opens with the library named
// and why; Material > Create through its dialog makes a material the window holds, but the
// file is not written over; the unchanged plate saved under its own name keeps its solver
// files. Then a library the user may write but not read, in a folder the meshed plate is
// saved into: it is left as it is, and Create does not write it either.
TEST_F(FailedOpenSave, ALibraryTheUserMayNotReadIsNamedAndNeverWrittenOver) {
    if (!BecomeUser()) GTEST_SKIP() << "needs root to run the program as another user";
    const std::string own = File("own"), other = File("other");
    CopyPlate(own);
    WriteFile(own + "/material.mat", kThreeMaterials);
    GiveFolderToUser(own);
    ASSERT_EQ(::chown((own + "/material.mat").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((own + "/material.mat").c_str(), 0600), 0);
    std::map<std::string, std::string> kept;
    for (const char* name : {"plate.proj", "plate.tem", "plate.in", "material.mat"}) kept[name] = ReadFile(own + "/" + name);
    fs::create_directory(other);
    WriteFile(other + "/material.mat", kThreeMaterials);
    GiveFolderToUser(other);
    ASSERT_EQ(::chmod((other + "/material.mat").c_str(), 0200), 0);
    const std::string plate = File("plate");
    CopyPlate(plate);

    const auto unread = [](const std::string& folder) {
        return "The material library '" + folder + "/material.mat' cannot be opened (Permission denied); no "
               "material was read from it.";
    };
    const auto notWritten = [](const std::string& folder) {
        return "Error\tThe material library '" + folder + "/material.mat' could not be read; it was not written, so "
               "that the materials it holds are kept.";
    };
    const std::vector<std::string> create = {Post(brisel::ID_MATERIAL_CREATE), kMaterial, "type:1222:Brass",
                                             "type:1241:1e5", "answer:no", "click:1"};
    std::vector<std::string> steps = {"dump:" + home_ + "/opened.txt", "pane:drawing"};
    steps.insert(steps.end(), create.begin(), create.end());
    steps.insert(steps.end(), {"dump:" + home_ + "/created.txt", "file:" + own + "/plate.proj",
                               Post(brisel::ID_SAVE_PROJECT), "dump:" + home_ + "/saved.txt"});
    Run(steps, own + "/plate.proj");
    EXPECT_EQ(ReadState(home_ + "/opened.txt").at("message"), "Material\t" + unread(own));
    EXPECT_EQ(ReadState(home_ + "/created.txt").at("message"),
              "Material\t" + unread(own) + "\nMaterial\tDo you want to create another material\n" + notWritten(own));
    EXPECT_EQ(ReadState(home_ + "/saved.txt").at("message"), ReadState(home_ + "/created.txt").at("message"));
    for (const auto& [name, bytes] : kept) EXPECT_EQ(ReadFile(own + "/" + name), bytes) << name;

    // Saved into the other folder from the plate's own, then Create there.
    steps = {"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN), "file:" + other + "/plate.proj",
             Post(brisel::ID_SAVE_PROJECT), "dump:" + home_ + "/carried.txt"};
    steps.insert(steps.end(), create.begin(), create.end());
    steps.push_back("dump:" + home_ + "/created-there.txt");
    Run(steps, plate + "/plate.proj");
    const std::string refused =
        "Error\tThe material \"Steel\" that the project names cannot be looked up: the material library '" + other +
        "/material.mat' could not be read, so the solver files were not written.|Create it with \"Material\" > "
        "\"Create\" or choose another with \"Material\" > \"Select\", then save again.||" +
        unread(other) + "|It was left as it is: the materials held were not added to it.";
    EXPECT_EQ(ReadState(home_ + "/carried.txt").at("message"), refused);
    EXPECT_EQ(ReadState(home_ + "/created-there.txt").at("message"),
              refused + "\nMaterial\tDo you want to create another material\n" + notWritten(other));
    EXPECT_EQ(ReadFile(other + "/material.mat"), kThreeMaterials);
    EXPECT_FALSE(FileExists(other + "/plate.tem"));
}

// As the owner of the folder, with plate.tem (or plate.in) of mode 444: the plate made finer in
// "Coefficient for Mesh" (Alpha 0.5), meshed, and saved under its own name through the
// toolkit's dialog, its own question about plate.proj answered with Return (Replace). The
// failure comes in the toolkit's box: the file the user may not write keeps its bytes and its
// mode, the other solver file goes, and the message names it.
class ProtectedSolverFileSaved : public FailedOpenSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProtectedSolverFileSaved, SurvivesTheToolkitsDialogsAndTheOtherGoesNamed) {
    if (!BecomeUser()) GTEST_SKIP() << "needs root to run the program as another user";
    const std::string work = File("work");
    CopyPlate(work);
    GiveFolderToUser(work);
    const std::string ending = GetParam(), other = ending == ".tem" ? ".in" : ".tem";
    const std::string kept = work + "/plate" + ending, removed = work + "/plate" + other;
    const std::string bytes = ReadFile(kept);
    ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
    const std::string dialog = "dialog:Save Parameter Set";
    Run({"pane:drawing", Post(brisel::ID_DISCRETE_COEFFICIENT), "dialog:Coefficient for Mesh", "type:1135:0.5",
         "key:Return", Post(brisel::ID_DISCRETE_DOMAIN), "file-dialog", "message-dialog",
         Post(brisel::ID_SAVE_PROJECT), dialog, "key:Ctrl+a", "type::plate.proj", "key:Return", "until:window=\t1",
         "key:Return", "dialog:Error", "dump:" + home_ + "/failed.txt", "key:Return", "dump:" + home_ + "/after.txt"},
        work + "/plate.proj", Screen::Desktop);

    const State failed = ReadState(home_ + "/failed.txt");
    EXPECT_EQ(failed.at("message"), "Error\tUnable to open the following " + ending + " file for writing|'" + kept +
                                        "' (Permission denied)|The following file was removed, so that no solver "
                                        "starts on it:|'" + removed + "'");
    EXPECT_NE(failed.at("window").find("Error\t1"), std::string::npos) << failed.at("window");
    EXPECT_EQ(ReadState(home_ + "/after.txt").at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_TRUE(ReadFile(kept) == bytes);
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(FileExists(removed));
    EXPECT_NE(ReadFile(work + "/plate.proj").find("Alpha 1           0.500000000000\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, ProtectedSolverFileSaved, ::testing::Values(".tem", ".in"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1) == "tem" ? std::string("MeshFile")
                                                                         : std::string("AnalysisFile");
                         });

}  // namespace
