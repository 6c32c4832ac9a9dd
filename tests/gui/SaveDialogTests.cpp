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
    const std::string asked = caption + "\t" + File("cantilever.proj") + " already exists.|Do you want to replace it?";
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

// The drawing view's other save dialogs, Save Image and Export .Fig, the toolkit's own with
// an empty name field, worked with real keys on the desktop: a name typed without its ending
// that names a file there with it asks, and No keeps the file to the byte and shows the
// dialog again; typed with its ending, the dialog asks itself.
TEST_F(BriselGui, SaveImageAndFigureExportAskBeforeANameGivenItsEndingReplacesAFile) {
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    const std::vector<ToolkitSave> saves = {{"post:" + std::to_string(brisel::ID_SAVE_IMAGE), ".bmp"},
                                            {"post:" + std::to_string(brisel::ID_EXPORT_FIG), ".fig"}};
    const char* const filters[] = {"save\tBitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*",
                                   "save\tFigure Files (*.fig)|*.fig|All Files (*.*)|*.*"};
    std::vector<std::string> steps = {"pane:drawing"};
    const std::vector<std::string> save = ToolkitSaveSteps(saves);
    steps.insert(steps.end(), save.begin(), save.end());
    Run(steps, project, Screen::Desktop);
    if (HasFatalFailure()) return;

    // Each dialog three times: the name, the dialog again after No, the name with its ending.
    std::string dialogs;
    for (const char* filter : filters)
        for (int shown = 0; shown < 3; ++shown) dialogs += std::string(dialogs.empty() ? "" : "\n") + filter;
    EXPECT_EQ(ExpectToolkitSavesAsked(saves).at("dialog"), dialogs);
}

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
