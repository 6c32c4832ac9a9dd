// "Save project" writes under a file name, never under the dialog's pattern: accepting the
// proposed "*.proj" writes no file and shows the dialog again; nor does it replace another
// project unasked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

TEST_F(BriselGui, AcceptingTheProposedPatternWritesNoFileAndAsksAgain) {
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    Run({"post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN), "file:" + File("*.proj"), "file:" + File("p?.proj"),
         "file:" + File("named.proj"), save, "dump:" + File("saved.txt"), "file:" + File("*.proj"), save,
         "dump:" + File("cancelled.txt")},
        project);

    const State saved = ReadState(File("saved.txt"));
    EXPECT_EQ(saved.at("dialog"), "save\t*.proj|*.proj\nsave\t*.proj|*.proj\nsave\t*.proj|*.proj");
    EXPECT_EQ(saved.count("message"), 0u) << saved.at("message");
    EXPECT_EQ(saved.at("doc.title"), "named.proj");
    for (const char* ending : {".proj", ".tem", ".in"}) EXPECT_TRUE(fs::exists(File("named") + ending)) << ending;
    // The pattern, and then Cancel: nothing is written and the project keeps its name.
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("doc.title"), "named.proj");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find_first_of("*?"), std::string::npos) << name;
    }
}

// Under the window manager with the toolkit's own save dialog: "cantilever" typed without its
// ending names the project beside the plate. The dialog asked nothing about that name, so the
// question comes after it; No writes nothing and shows the dialog again. Typed with its
// ending, the name is asked about by the dialog itself, as before.
TEST_F(BriselGui, ANameTypedWithoutItsEndingAsksBeforeReplacingAProject) {
    const fs::path examples = fs::path(QUARN_SOURCE_DIR) / "examples";
    for (const fs::directory_entry& entry : fs::directory_iterator(examples / "plate-with-hole"))
        fs::copy_file(entry.path(), File(entry.path().filename().string()));
    std::map<std::string, std::string> cantilever;
    for (const char* ending : {".proj", ".tem", ".in"}) {
        fs::copy_file(examples / "cantilever" / (std::string("cantilever") + ending), File(std::string("cantilever") + ending));
        cantilever[ending] = ReadFile(File(std::string("cantilever") + ending));
    }
    const std::string caption = "Save Parameter Set";
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    // The question names the project's solver files with it, which the save, the plate having
    // no mesh, would remove.
    const std::string asked = caption + "\t" + File("cantilever.proj") + ", " + File("cantilever.tem") + " and " +
                              File("cantilever.in") + " already exist.|The save writes no solver files for the model "
                              "as it stands.|Do you want to replace " + File("cantilever.proj") + ", and remove " +
                              File("cantilever.tem") + " and " + File("cantilever.in") + "?";
    Run({"file:" + File("plate.proj"), "post:" + std::to_string(brisel::ID_FILE_OPEN), "pane:drawing",
         // Typed without its ending: our question, answered No, and the dialog again.
         "file-dialog", "answer:no", "file-dialog", save, "dialog:" + caption, "key:Ctrl+a", "type::cantilever",
         "key:Return", "until:message=" + asked, "dialog:" + caption, "dump:" + File("again.txt"), "key:Escape",
         "dump:" + File("cancelled.txt"),
         // Typed with its ending: the dialog's own question, and Escape there keeps the dialog.
         "file-dialog", save, "dialog:" + caption, "key:Ctrl+a", "type::cantilever.proj", "key:Return",
         "until:window=\t1", "dump:" + File("own.txt"), "key:Escape", "dump:" + File("own-declined.txt"), "key:Escape",
         "dump:" + File("end.txt")},
        "", Screen::Desktop);

    // After No (and after the dialog's own question declined) the cantilever is as it was.
    for (const auto& [ending, bytes] : cantilever)
        EXPECT_EQ(fs::exists(File("cantilever" + ending)) ? ReadFile(File("cantilever" + ending)) : "(none)", bytes)
            << ending;
    const std::string again = ReadFile(File("again.txt"));
    EXPECT_NE(again.find("message=" + asked + "\n"), std::string::npos) << again;
    EXPECT_NE(again.find("window=" + caption + "\t1\n"), std::string::npos) << again;
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("dialog"), "open\t*.proj|*.proj\nsave\t*.proj|*.proj\nsave\t*.proj|*.proj");
    EXPECT_EQ(cancelled.at("doc.title"), "plate.proj");
    EXPECT_EQ(ReadFile(File("cancelled.txt")).find("window=" + caption), std::string::npos);

    // The toolkit's question shows over its dialog (a window of its own without a title).
    const std::string own = ReadFile(File("own.txt"));
    EXPECT_NE(own.find("window=\t1\n"), std::string::npos) << own;
    EXPECT_EQ(ReadState(File("own.txt"))["message"], ReadState(File("again.txt"))["message"]);
    const std::string declined = ReadFile(File("own-declined.txt"));
    EXPECT_NE(declined.find("window=" + caption + "\t1\n"), std::string::npos) << declined;
    EXPECT_EQ(declined.find("window=\t1\n"), std::string::npos) << declined;
    EXPECT_EQ(ReadState(File("end.txt"))["doc.title"], "plate.proj");
}

// A name with a dot in it: "plate.v2" is saved as plate.v2.proj, a project beside the plate.
// The toolkit's dialog asked nothing about that file, so our question comes, in the toolkit's
// own message box; Return there answers No, which leaves the three files of plate.v2 to the
// byte and shows the dialog again. A project whose own name holds a dot asks too, and keeps
// its name in the title.
TEST_F(BriselGui, ANameWithADotAsksAboutTheProjectItIsSavedAs) {
    const fs::path examples = fs::path(QUARN_SOURCE_DIR) / "examples";
    for (const fs::directory_entry& entry : fs::directory_iterator(examples / "plate-with-hole"))
        fs::copy_file(entry.path(), File(entry.path().filename().string()));
    std::map<std::string, std::string> other, own;
    for (const std::string ending : {".proj", ".tem", ".in"}) {
        fs::copy_file(examples / "cantilever" / ("cantilever" + ending), File("plate.v2" + ending));
        fs::copy_file(File("plate" + ending), File("plate.v1" + ending));
        other[ending] = ReadFile(File("plate.v2" + ending));
        own[ending] = ReadFile(File("plate.v1" + ending));
    }
    const std::string caption = "Save Parameter Set";
    const std::string dialog = "dialog:" + caption;
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    const std::string open = "post:" + std::to_string(brisel::ID_FILE_OPEN);
    const std::string askedOther = caption + "\t" + File("plate.v2.proj") + ", " + File("plate.v2.tem") + " and " +
                                   File("plate.v2.in") + " already exist.|The save writes no solver files for the "
                                   "model as it stands.|Do you want to replace " + File("plate.v2.proj") +
                                   ", and remove " + File("plate.v2.tem") + " and " + File("plate.v2.in") + "?";
    const std::string askedOwn = ReplaceAsked(caption, File("plate.v1.proj"));
    Run({"file:" + File("plate.proj"), open, "pane:drawing", "file-dialog", "message-dialog", "file-dialog", save,
         dialog, "key:Ctrl+a", "type::plate.v2", "key:Return", "until:message=" + askedOther, dialog, "key:Return",
         dialog, "dump:" + File("again.txt"), "key:Escape", "dump:" + File("cancelled.txt"),
         // The project plate.v1, saved as "plate.v1", and Yes.
         "file:" + File("plate.v1.proj"), open, "pane:drawing", "file-dialog", "answer:yes", save, dialog,
         "key:Ctrl+a", "type::plate.v1", "key:Return", "until:message=" + askedOwn, "dump:" + File("own.txt")},
        "", Screen::Desktop);

    for (const auto& [ending, bytes] : other)
        EXPECT_EQ(FileExists(File("plate.v2" + ending)) ? ReadFile(File("plate.v2" + ending)) : "(none)", bytes)
            << ending;
    EXPECT_FALSE(FileExists(File("plate.v2")));
    // The question, then the dialog again (the box has the dialog's caption: the dialog was
    // asked for twice, and the question came once).
    const State again = ReadState(File("again.txt"));
    EXPECT_EQ(again.at("message"), askedOther);
    EXPECT_EQ(again.at("dialog"), "open\t*.proj|*.proj\nsave\t*.proj|*.proj\nsave\t*.proj|*.proj");
    EXPECT_NE(ReadFile(File("again.txt")).find("window=" + caption + "\t1\n"), std::string::npos);
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_EQ(ReadFile(File("cancelled.txt")).find("window=" + caption), std::string::npos);

    // Saved under its own name, unchanged: the project file is written, its solver files stay.
    const State saved = ReadState(File("own.txt"));
    EXPECT_EQ(saved.at("message"), askedOther + "\n" + askedOwn);
    EXPECT_EQ(saved.at("frame.title"), "Quarn2D - plate.v1.proj");
    EXPECT_EQ(saved.at("doc.modified"), "0");
    for (const auto& [ending, bytes] : own) EXPECT_EQ(ReadFile(File("plate.v1" + ending)), bytes) << ending;
    EXPECT_FALSE(FileExists(File("plate.v1")));
}

// The drawing view's other save dialogs, Save Image and Export .Fig, the toolkit's own with
// an empty name field, worked with real keys on the desktop: a name without its ending, with
// a dot in it or none, that names a file there with it asks, and Return at the question keeps
// the file to the byte and shows the dialog again; typed with its ending, the dialog asks
// itself. One save a test, so that they run side by side.
class DrawingSaveDialog : public BriselGui, public ::testing::WithParamInterface<int> {};

TEST_P(DrawingSaveDialog, AsksBeforeANameGivenItsEndingReplacesAFile) {
    const struct {
        ToolkitSave save;
        const char* filter;
    } saves[] = {{{"post:" + std::to_string(brisel::ID_SAVE_IMAGE), ".bmp", "Confirm Save As"},
                  "save\tBitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*"},
                 {{"post:" + std::to_string(brisel::ID_EXPORT_FIG), ".fig", "Confirm Save As"},
                  "save\tFigure Files (*.fig)|*.fig|All Files (*.*)|*.*"}};
    const std::vector<ToolkitSave> save = {saves[GetParam()].save};
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    std::vector<std::string> steps = {"pane:drawing"};
    const std::vector<std::string> worked = ToolkitSaveSteps(save);
    steps.insert(steps.end(), worked.begin(), worked.end());
    Run(steps, project, Screen::Desktop);
    if (HasFatalFailure()) return;

    // The dialog four times: the name, the dialog again after each No, the name with its
    // ending.
    const std::string filter = saves[GetParam()].filter;
    EXPECT_EQ(ExpectToolkitSavesAsked(save).at("dialog"), filter + "\n" + filter + "\n" + filter + "\n" + filter);
}

INSTANTIATE_TEST_SUITE_P(BriselGui, DrawingSaveDialog, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "SaveImage" : "ExportFig");
                         });

// Started in the plate's folder with the project's bare name, as a user in a terminal starts
// it: saved unchanged through the toolkit's dialog as "plate" (Yes to the question), the
// project keeps its solver files. So it does after a save under another name that wrote none
// ("copyB": the domain has no mesh), saved back under its own name.
TEST_F(BriselGui, AnUnchangedProjectKeepsItsSolverFilesWhateverNameItWasOpenedAndSavedUnder) {
    const fs::path example = fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole";
    std::map<std::string, std::string> bundled;
    for (const fs::directory_entry& entry : fs::directory_iterator(example)) {
        const std::string name = entry.path().filename().string();
        fs::copy_file(entry.path(), File(name));
        bundled[name] = ReadFile(File(name));
    }
    const std::string caption = "Save Parameter Set";
    const std::string asked = caption + "\t" + File("plate.proj") + " already exists.|Do you want to replace it?";
    const std::string noMesh = "Error\tThe domain has no mesh; discretise it before the solver files are written.";
    // Yes to the question where one comes.
    const auto saveAs = [&](const std::string& name, const std::string& answer, const std::string& until) {
        return std::vector<std::string>{"file-dialog", answer, "post:" + std::to_string(brisel::ID_SAVE_PROJECT),
                                        "dialog:" + caption, "key:Ctrl+a", "type::" + name, "key:Return", until};
    };
    std::vector<std::string> steps = {"pane:drawing"};
    for (const std::vector<std::string>& save :
         {saveAs("plate", "answer:yes", "until:message=" + asked), saveAs("copyB", "answer:ok", "until:message=" + noMesh),
          saveAs("plate", "answer:yes", "until:doc.title=plate.proj")})
        steps.insert(steps.end(), save.begin(), save.end());
    steps.push_back("dump:" + File("end.txt"));
    Run(steps, "plate.proj", Screen::Desktop);

    EXPECT_EQ(ReadState(File("end.txt"))["message"], asked + "\n" + noMesh + "\n" + asked);
    for (const auto& [name, bytes] : bundled) EXPECT_TRUE(FileExists(File(name)) && ReadFile(File(name)) == bytes) << name;
    EXPECT_EQ(ReadFile(File("copyB.proj")), bundled["plate.proj"]);
    EXPECT_FALSE(FileExists(File("copyB.tem")));
    EXPECT_FALSE(FileExists(File("copyB.in")));
}
