// One material library for every window and program of a folder, tried through the real
// Material dialogs: two windows of one Brisel, two Brisel processes, and a text editor, each
// creating, modifying, renaming and deleting materials in turn, keep each other's materials;
// a save gives the analysis file the material as the library holds it then.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/modeller/MaterialExamples.h"

using namespace quarn_test;
using brisel::model::CBriselDoc;
using brisel::model::CMaterial;
namespace fs = std::filesystem;

namespace {

const std::string kCreate = PostCommand(brisel::ID_MATERIAL_CREATE);
const std::string kUpdate = PostCommand(brisel::ID_MATERIAL_UPDATE);
const std::string kShown = "dialog:Material";

CMaterial Elastic(const std::string& name, double modulus, double poisson, double density) {
    return Material(name, {0, 0, -1, -1, -1}, {modulus, poisson, density, 0, 0, 0, 0});
}

// Material > Create of one elastic material, No to another.
std::vector<std::string> CreateSteps(const std::string& name, const std::string& modulus, const std::string& poisson,
                                     const std::string& density) {
    return {kCreate,          kShown,         "type:1222:" + name, "type:1241:" + modulus, "type:1242:" + poisson,
            "type:1243:" + density, "answer:no", "click:1"};
}

// Brings the project window of that title to the front by its tab, as a user does, with its
// drawing active.
std::vector<std::string> FrontSteps(const std::string& title) {
    return {"pointer-click:item:" + title, "until:doc.title=" + title, "pane:drawing"};
}

// In an open Show && Update dialog: Copper (the third of its list) deleted, then Steel (the
// first) renamed Iron; then OK.
const std::vector<std::string> kDeleteAndRename = {"choose:1251:2", "answer:yes", "click:4",
                                                   "choose:1251:0", "type:1251:Iron", "answer:yes",
                                                   "click:3",       "click:1"};

std::vector<std::string> Then(std::vector<std::string> steps, const std::vector<std::string>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

class SharedLibrary : public BriselGui {
protected:
    // The plate and the bracket, as bundled, in the test's folder: one library holding Steel.
    void SetUp() override {
        BriselGui::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const fs::path examples = fs::path(QUARN_SOURCE_DIR) / "examples";
        for (const fs::directory_entry& entry : fs::directory_iterator(examples / "plate-with-hole"))
            fs::copy_file(entry.path(), File(entry.path().filename().string()));
        for (const char* ending : {".proj", ".tem", ".in"})
            fs::copy_file(examples / "bracket" / (std::string("bracket") + ending), File(std::string("bracket") + ending));
    }
    // The library's text for these materials, as the modeller writes it.
    std::string LibraryOf(const std::vector<CMaterial>& materials) {
        CBriselDoc doc;
        doc.m_strBasePath = File("expected/library");
        doc.GetMaterials() = materials;
        EXPECT_EQ(doc.SaveMaterialFile(), 1);
        return ReadFile(File("expected/material.mat"));
    }
    // Waits until the program running beside the test has left the file (its dump).
    void AwaitFile(const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(path)) << path;
    }
    // Brisel on the project with the steps, in a thread of its own, so that the test (or
    // another Brisel) can act while it waits for them; on a desktop, where a window manager
    // gives the toolkit's own boxes the keyboard.
    std::future<RunResult> RunBeside(const std::vector<std::string>& steps, const std::string& project,
                                     Screen screen = Screen::Bare) {
        if (!display_) display_ = std::make_unique<VirtualDisplay>();
        return std::async(std::launch::async, [this, steps, project, screen] {
            return screen == Screen::Desktop ? RunDesktop("Brisel", steps, File(project))
                                             : RunBrisel(steps, File(project));
        });
    }
    // After kDeleteAndRename in the plate's window, which created `created` materials before:
    // Iron in Steel's place, Alu and Brass of the bracket's window kept, and nothing asked but
    // what the dialogs ask.
    void ExpectDeletedAndRenamed(const std::string& dump, int created) {
        const State end = ReadState(dump);
        EXPECT_EQ(end.at("doc.materials"), "Iron\tAlu\tBrass");
        std::string asked;
        for (int i = 0; i < created; ++i) asked += "Material\tDo you want to create another material\n";
        EXPECT_EQ(end.at("message"), asked +
                                         "Quarn2D\tDo you want to delete the material: Copper?\n"
                                         "Quarn2D\tDo you want to modify the material: Iron?");
        CMaterial iron = steel;
        iron.SetName("Iron");
        EXPECT_EQ(ReadFile(File("material.mat")), LibraryOf({iron, alu, brass}));
    }
    static void ExpectClean(const RunResult& run) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    }

    const CMaterial steel = Elastic("Steel", 2e5, 0.3, 7.8);
    const CMaterial alu = Elastic("Alu", 7e4, 0.33, 2.7);
    const CMaterial copper = Elastic("Copper", 1.2e5, 0.34, 8.9);
    const CMaterial brass = Elastic("Brass", 1e5, 0.35, 8.5);
};

// The plate open, then File > New project and the bracket opened from the same folder, on a
// desktop: the bracket's window creates Alu, the plate's Copper, the bracket's Brass; the
// plate's window then deletes Copper and renames Steel. Every window's materials stay.
TEST_F(SharedLibrary, TwoWindowsOfOneProgramKeepEachOthersMaterials) {
    std::vector<std::string> steps = {"pane:drawing", PostCommand(brisel::ID_FILE_NEW), "until:documents=2",
                                      "file:" + File("bracket.proj"), PostCommand(brisel::ID_FILE_OPEN),
                                      "until:doc.title=bracket.proj", "pane:drawing"};
    steps = Then(steps, CreateSteps("Alu", "7e4", "0.33", "2.7"));
    steps = Then(steps, FrontSteps("plate.proj"));
    steps = Then(steps, CreateSteps("Copper", "1.2e5", "0.34", "8.9"));
    steps = Then(steps, {"dump:" + File("three.txt")});
    steps = Then(steps, FrontSteps("bracket.proj"));
    steps = Then(steps, CreateSteps("Brass", "1e5", "0.35", "8.5"));
    steps = Then(steps, FrontSteps("plate.proj"));
    steps = Then(steps, {kUpdate, kShown, "controls:" + File("update.txt")});
    steps = Then(steps, kDeleteAndRename);
    steps = Then(steps, {"dump:" + File("end.txt")});
    Run(steps, "plate.proj", Screen::Desktop);

    EXPECT_EQ(ReadState(File("three.txt")).at("doc.materials"), "Steel\tAlu\tCopper");
    // The plate's window shows the bracket's Brass, read again before its dialog opened.
    EXPECT_EQ(ReadState(File("update.txt")).at("control.1251.items"), "Steel\tAlu\tCopper\tBrass");
    EXPECT_EQ(ReadState(File("end.txt")).at("doc.title"), "plate.proj");
    ExpectDeletedAndRenamed(File("end.txt"), 3);
}

// Two Brisel processes: the plate's creates Copper after the bracket's created Alu; then, while
// the plate's Show && Update dialog is open, another bracket's process creates Brass, and the
// plate's deletes Copper and renames Steel. Each material the others made stays.
TEST_F(SharedLibrary, TwoProgramsKeepEachOthersMaterials) {
    std::future<RunResult> plate = RunBeside(
        Then(Then({"pane:drawing", "dump:" + File("a-ready.txt"), "time-limit:180000",
                   "until-file:" + File("b-alu.txt"), "pane:drawing"},
                  CreateSteps("Copper", "1.2e5", "0.34", "8.9")),
             Then({"dump:" + File("a-three.txt"), kUpdate, kShown, "controls:" + File("a-dialog.txt"),
                   "until-file:" + File("b-brass.txt")},
                  Then(kDeleteAndRename, {"dump:" + File("a-end.txt")}))),
        "plate.proj");
    AwaitFile(File("a-ready.txt"));
    ExpectClean(
        RunBrisel(Then({"pane:drawing"}, Then(CreateSteps("Alu", "7e4", "0.33", "2.7"), {"dump:" + File("b-alu.txt")})),
                  File("bracket.proj")));
    AwaitFile(File("a-dialog.txt"));
    ExpectClean(RunBrisel(
        Then({"pane:drawing"}, Then(CreateSteps("Brass", "1e5", "0.35", "8.5"), {"dump:" + File("b-brass.txt")})),
        File("bracket.proj")));
    ExpectClean(plate.get());

    EXPECT_EQ(ReadState(File("a-three.txt")).at("doc.materials"), "Steel\tAlu\tCopper");
    // The dialog showed what the file held when it opened; Brass came while it was open.
    EXPECT_EQ(ReadState(File("a-dialog.txt")).at("control.1251.items"), "Steel\tAlu\tCopper");
    ExpectDeletedAndRenamed(File("a-end.txt"), 1);
}

// A material added to the library with a text editor while the plate is open stays, as
// typed, when the plate's window creates Copper. Then, while its Show && Update dialog is
// open, Steel's modulus is changed by hand, and the window modifies Steel too: the question
// comes in the toolkit's own box, and Return (No, its default) keeps the hand's value.
TEST_F(SharedLibrary, AMaterialAddedOrChangedByHandStays) {
    const std::string asked = "Material\tThe material \"Steel\" was changed in the material library '" +
                              File("material.mat") +
                              "' by another window or program since this window read it.|Do you want to replace it "
                              "with this window's \"Steel\"?";
    std::vector<std::string> steps = {"pane:drawing", "dump:" + File("ready.txt"), "time-limit:180000",
                                      "until-file:" + File("edited"), "pane:drawing"};
    steps = Then(steps, CreateSteps("Copper", "1.2e5", "0.34", "8.9"));
    steps = Then(steps, {"dump:" + File("created.txt"), kUpdate, kShown, "dump:" + File("dialog.txt"),
                         "until-file:" + File("changed"), "type:1241:3e5", "answer:yes", "click:3", "message-dialog",
                         "click:1", "until:message=" + asked, "dialog:Material", "key:Return",
                         "until-gone:window=Material\t1", "dump:" + File("end.txt")});
    std::future<RunResult> plate = RunBeside(steps, "plate.proj", Screen::Desktop);
    AwaitFile(File("ready.txt"));
    const std::string bundled = ReadFile(File("material.mat"));
    WriteFile(File("material.mat"), "2" + bundled.substr(1) + "Hand\n0 0 -1 -1 -1\n123456.7 0.25 1 0 0 0 0\n");
    WriteFile(File("edited"), "");
    AwaitFile(File("dialog.txt"));
    const std::string created = ReadFile(File("material.mat"));
    EXPECT_EQ(created, LibraryOf({steel, Elastic("Hand", 123456.7, 0.25, 1), copper}));
    const std::string byHand = "3\nSteel 0 0 -1 -1 -1 2.1e5 0.3 7.8 0 0 0 0\n" + created.substr(created.find("Hand"));
    WriteFile(File("material.mat"), byHand);
    WriteFile(File("changed"), "");
    ExpectClean(plate.get());

    EXPECT_EQ(ReadState(File("created.txt")).at("doc.materials"), "Steel\tHand\tCopper");
    const State end = ReadState(File("end.txt"));
    EXPECT_EQ(end.at("message"),
              "Material\tDo you want to create another material\nQuarn2D\tDo you want to modify the material: Steel?\n" +
                  asked);
    // Nothing was written: the file is the hand's, layout and all.
    EXPECT_EQ(ReadFile(File("material.mat")), byHand);
}

// The bracket's window gives Steel another modulus; the plate's window, which read the library
// before, meshes and saves: the analysis file takes the library's modulus, and the save says
// that the window showed another.
TEST_F(SharedLibrary, ASaveTakesTheMaterialAsTheLibraryHoldsItThen) {
    Run({"pane:drawing", PostCommand(brisel::ID_FILE_NEW), "until:documents=2", "file:" + File("bracket.proj"),
         PostCommand(brisel::ID_FILE_OPEN), "until:doc.title=bracket.proj", "pane:drawing", kUpdate, kShown,
         "type:1241:2.1e5", "answer:yes", "click:3", "click:1", "pointer-click:item:plate.proj",
         "until:doc.title=plate.proj", "pane:drawing", PostCommand(brisel::ID_DISCRETE_DOMAIN),
         "file:" + File("plate.proj"), PostCommand(brisel::ID_SAVE_PROJECT), "dump:" + File("saved.txt")},
        File("plate.proj"));
    const State saved = ReadState(File("saved.txt"));
    EXPECT_EQ(saved.at("message"),
              "Quarn2D\tDo you want to modify the material: Steel?\n"
              "Warning\tThe material library '" + File("material.mat") +
                  "' gives the material \"Steel\" other values than this window showed: another window or program "
                  "changed it since this window read the library. The analysis takes the library's: Elastic Modulus "
                  "210000 (this window showed 2e+05).");
    EXPECT_EQ(saved.at("doc.modified"), "0");
    const std::string analysis = ReadFile(File("plate.in"));
    EXPECT_NE(analysis.find("\nSteel  Elastic   2.10e+05   3.00e-01   7.80e+00\n"), std::string::npos) << analysis;
}

}  // namespace
