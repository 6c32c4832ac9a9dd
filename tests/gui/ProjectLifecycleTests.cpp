// A project window's life beyond drawing: the main window's title naming the active
// project, "Save changes?" before unsaved work would be lost (closing the window, leaving
// the program, opening another project), the offer to save before a solver starts, the
// figure export, the two pipeline modes and "About Tovi" with an address it cannot open.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

const std::string kSaveChanges = "Quarn2D\tSave changes?";

class ProjectLifecycle : public BriselGui {
protected:
    // The plate project with its solver files taken away, so that a save shows by their
    // coming back; the steps that open it and change it (a mesh is a change).
    std::vector<std::string> OpenAndMesh() {
        brisel::model::CBriselDoc doc;
        plate_ = WritePlateProject(doc);
        // The plate's material goes into the folder's library, so that a save finds it.
        doc.m_strBasePath = File("plate");
        EXPECT_EQ(doc.SaveMaterialFile(), 1);
        fs::remove(File("plate.tem"));
        fs::remove(File("plate.in"));
        return {"file:" + plate_, Post(brisel::ID_FILE_OPEN), "pane:drawing",
                Post(brisel::ID_DISCRETE_DOMAIN)};
    }

    bool Saved() const { return fs::exists(File("plate.tem")) && fs::exists(File("plate.in")); }

    static std::vector<std::string> Then(std::vector<std::string> steps,
                                         const std::vector<std::string>& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    }

    std::string plate_;
};

TEST_F(ProjectLifecycle, TitleNamesTheActiveProject) {
    Run(Then(OpenAndMesh(),
             {"dump:" + File("opened.txt"), "file:" + File("renamed.proj"),
              Post(brisel::ID_SAVE_PROJECT), "dump:" + File("saved.txt"), Post(brisel::ID_FILE_NEW),
              "dump:" + File("new.txt"), Post(brisel::ID_FILE_CLOSE), "dump:" + File("back.txt"),
              Post(brisel::ID_FILE_CLOSE), "dump:" + File("none.txt")}));
    EXPECT_EQ(ReadState(File("opened.txt")).at("frame.title"), "Quarn2D - plate.proj");
    const State saved = ReadState(File("saved.txt"));
    EXPECT_EQ(saved.at("frame.title"), "Quarn2D - renamed.proj");
    EXPECT_EQ(saved.at("doc.modified"), "0");
    // A new window has no project of its own; closing it brings the first one back.
    const State fresh = ReadState(File("new.txt"));
    EXPECT_EQ(fresh.at("documents"), "2");
    EXPECT_EQ(fresh.at("frame.title"), "Quarn2D");
    EXPECT_EQ(ReadState(File("back.txt")).at("frame.title"), "Quarn2D - renamed.proj");
    const State none = ReadState(File("none.txt"));
    EXPECT_EQ(none.at("documents"), "0");
    EXPECT_EQ(none.at("frame.title"), "Quarn2D");
    EXPECT_EQ(none.count("message"), 0u);  // nothing was unsaved when the windows closed
}

TEST_F(ProjectLifecycle, ClosingAWindowWithUnsavedWorkAsks) {
    // Cancel keeps the window, Yes saves under the project's name and closes it.
    Run(Then(OpenAndMesh(),
             {"dump:" + File("changed.txt"), "answer:cancel", Post(brisel::ID_FILE_CLOSE),
              "dump:" + File("kept.txt"), "answer:yes", Post(brisel::ID_FILE_CLOSE),
              "dump:" + File("closed.txt")}));
    EXPECT_EQ(ReadState(File("changed.txt")).at("doc.modified"), "1");
    const State kept = ReadState(File("kept.txt"));
    EXPECT_EQ(kept.at("documents"), "1");
    EXPECT_EQ(kept.at("message"), kSaveChanges);
    EXPECT_EQ(ReadState(File("closed.txt")).at("documents"), "0");
    EXPECT_TRUE(Saved());

    // No lets the work go.
    Run(Then(OpenAndMesh(), {"answer:no", Post(brisel::ID_FILE_CLOSE), "dump:" + File("no.txt")}));
    const State no = ReadState(File("no.txt"));
    EXPECT_EQ(no.at("documents"), "0");
    EXPECT_EQ(no.at("message"), kSaveChanges);
    EXPECT_FALSE(Saved());
}

TEST_F(ProjectLifecycle, LeavingTheProgramAsksAndYesSavesAnUnnamedProjectUnderANameAskedFor) {
    // A project never saved: Yes asks for its name in the save dialog.
    Run({Post(brisel::ID_DISCRETE_COEFFICIENT), "dialog:Coefficient for Mesh", "type:1135:0.5",
         "key:Return", "dump:" + File("changed.txt"), "answer:cancel", Post(brisel::ID_APP_EXIT),
         "dump:" + File("stayed.txt"), "answer:yes", "file:" + File("fresh.proj"),
         Post(brisel::ID_APP_EXIT)});
    const State changed = ReadState(File("changed.txt"));
    EXPECT_EQ(changed.at("doc.coefficients"), "0.5 1");
    EXPECT_EQ(changed.at("doc.modified"), "1");
    const State stayed = ReadState(File("stayed.txt"));
    EXPECT_EQ(stayed.at("documents"), "1");
    EXPECT_EQ(stayed.at("message"), kSaveChanges);
    // The project file holds the work although an empty model gives no solver files.
    ASSERT_TRUE(fs::exists(File("fresh.proj")));
    const std::string text = ReadFile(File("fresh.proj"));
    const std::size_t alpha = text.find("\nAlpha 1 ");
    ASSERT_NE(alpha, std::string::npos) << text;
    EXPECT_EQ(std::stod(text.substr(alpha + 9)), 0.5);
}

TEST_F(ProjectLifecycle, TheQuestionComesWithItsWindowInFrontAndTheHarnessEndAsksNothing) {
    // The changed project is behind a new window when the program is left.
    const RunResult run =
        RunBrisel(Then(OpenAndMesh(), {Post(brisel::ID_FILE_NEW), "dump:" + File("new.txt"),
                                       "answer:cancel", Post(brisel::ID_APP_EXIT),
                                       "dump:" + File("asked.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadState(File("new.txt")).at("doc.title"), "Quarn2D");
    const State asked = ReadState(File("asked.txt"));
    EXPECT_EQ(asked.at("documents"), "2");
    EXPECT_EQ(asked.at("doc.title"), "plate.proj");
    EXPECT_EQ(asked.at("frame.title"), "Quarn2D - plate.proj");
    EXPECT_EQ(asked.at("message"), kSaveChanges);
    // The run ended with the work unsaved and nobody asked again.
    EXPECT_FALSE(Saved());
    const std::string logged = "harness: message " + kSaveChanges;
    const std::size_t first = run.output.find(logged);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(logged, first + 1), std::string::npos) << run.output;
}

TEST_F(ProjectLifecycle, OpeningAnotherProjectAsksAfterItIsChosen) {
    brisel::model::CBriselDoc other;
    other.AddEntity("LINE", 0, 0, 1, 1, 0, 255, "", 0);
    brisel::model::WriteReport report;
    other.WriteProjectFiles(File("other"), report);  // no mesh: the project file alone
    ASSERT_TRUE(fs::exists(File("other.proj")));

    Run(Then(OpenAndMesh(),
             {"dump:" + File("plate.txt"), "file:" + File("other.proj"), "answer:cancel",
              Post(brisel::ID_FILE_OPEN), "dump:" + File("cancelled.txt"),
              "file:" + File("other.proj"), "answer:no", Post(brisel::ID_FILE_OPEN),
              "dump:" + File("other.txt")}));
    const State plate = ReadState(File("plate.txt"));
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("doc.title"), "plate.proj");
    EXPECT_EQ(cancelled.at("doc.model"), plate.at("doc.model"));
    EXPECT_EQ(cancelled.at("doc.modified"), "1");
    EXPECT_EQ(cancelled.at("message"), kSaveChanges);
    const State opened = ReadState(File("other.txt"));
    EXPECT_EQ(opened.at("doc.title"), "other.proj");
    EXPECT_EQ(opened.at("doc.model"), "1 0 0 0");
    EXPECT_EQ(opened.at("doc.modified"), "0");
    EXPECT_FALSE(Saved());
}

TEST_F(ProjectLifecycle, ASolverStartOnUnsavedWorkOffersToSaveFirst) {
    // Brisel alone in a folder: the solver it is asked for is not there to start.
    const std::string bin = File("bin");
    fs::create_directory(bin);
    fs::copy_file(BinaryPath("Brisel"), bin + "/Brisel");
    std::vector<std::string> args = {"--size", "1000x700"};
    for (const std::string& step :
         Then(OpenAndMesh(), {"answer:cancel", Post(brisel::ID_RUN_ESPIM_LINEAR),
                              "dump:" + File("cancelled.txt"), "answer:yes",
                              Post(brisel::ID_RUN_ESPIM_LINEAR), "dump:" + File("saved.txt")})) {
        args.push_back("--step");
        args.push_back(step);
    }
    const RunResult result = RunUnderX(bin + "/Brisel", args);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::string offer =
        "Quarn2D\tThe solver reads the project as it was last saved.|Save changes first?";
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("message"), offer);  // and nothing was started
    EXPECT_EQ(cancelled.at("doc.modified"), "1");
    const State saved = ReadState(File("saved.txt"));
    EXPECT_EQ(saved.at("doc.modified"), "0");
    EXPECT_TRUE(Saved());
    // Only after the save does the start fail, on the missing program.
    const std::string messages = saved.at("message");
    ASSERT_EQ(messages.rfind(offer + "\n" + offer + "\n", 0), 0u) << messages;
    EXPECT_NE(messages.find("QuarnAppESFEM", 2 * offer.size()), std::string::npos) << messages;
}

TEST_F(ProjectLifecycle, ASaveThatCannotMeshTellsWhyAndThatTheSolverDidNotStart) {
    // Two squares that overlap: the mesher refuses them, and says why.
    WriteFile(File("cross.proj"),
              "8\nLINE\n0 0 2 0\nLINE\n2 0 2 2\nLINE\n2 2 0 2\nLINE\n0 2 0 0\n"
              "LINE\n1 1 3 1\nLINE\n3 1 3 3\nLINE\n3 3 1 3\nLINE\n1 3 1 1\n0\nExtendedFileFormat\n"
              "Version 2 1 1\nBoundary 8 0 0 1 0 2 0 3 0\nBoundary 8 4 0 5 0 6 0 7 0\n");
    const std::string bin = File("bin");
    fs::create_directory(bin);
    fs::copy_file(BinaryPath("Brisel"), bin + "/Brisel");
    std::vector<std::string> args = {"--size", "1000x700"};
    for (const std::string& step :
         {"file:" + File("cross.proj"), Post(brisel::ID_FILE_OPEN), std::string("pane:drawing"),
          Post(brisel::ID_DISCRETE_DOMAIN), std::string("answer:yes"), Post(brisel::ID_RUN_FEM),
          "dump:" + File("state.txt")}) {
        args.push_back("--step");
        args.push_back(step);
    }
    const RunResult result = RunUnderX(bin + "/Brisel", args);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::istringstream messages(ReadState(File("state.txt")).at("message"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(messages, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << ReadState(File("state.txt")).at("message");
    const std::string meshing = "Message from meshing unit\tThis domain is not meshable!|";
    ASSERT_EQ(lines[0].rfind(meshing, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), meshing.size()) << lines[0];
    EXPECT_EQ(lines[1], "Quarn2D\tThe solver reads the project as it was last saved.|Save changes first?");
    EXPECT_EQ(lines[2], "Error\tThe domain has no mesh; discretise it before the solver files are written.");
    EXPECT_EQ(lines[3], "Quarn2D\tQuarnAppFEM was not started: the save did not write all of the project's files.");
    EXPECT_TRUE(fs::exists(File("cross.proj")));
    EXPECT_FALSE(fs::exists(File("cross.in")));
}

TEST_F(ProjectLifecycle, ExportWritesWhatTheAnswersAskFor) {
    const std::vector<std::string> open = OpenAndMesh();
    // What the modeller itself reads from the project and meshes.
    brisel::model::CBriselDoc expected;
    SilentWindow silent;
    ASSERT_EQ(expected.OpenProject(plate_, silent), 1);
    ASSERT_EQ(expected.DiscretizeDomain(), 1);
    const brisel::model::FigureContent some{true, false, true, false, false};
    const brisel::model::FigureContent all{true, true, true, true, true};

    Run(Then(open,
             {"file:" + File("some.fig"), "answer:yes", "answer:no", "answer:yes", "answer:no",
              "answer:no", Post(brisel::ID_EXPORT_FIG), "dump:" + File("some.txt"),
              "file:" + File("all"), Post(brisel::ID_EXPORT_FIG),
              "file:" + File("missing/x.fig"), Post(brisel::ID_EXPORT_FIG),
              "dump:" + File("failed.txt")}));
    EXPECT_EQ(ReadFile(File("some.fig")), expected.FigureText(some));
    // Unanswered questions take their first button; the ending comes with the dialog.
    EXPECT_EQ(ReadFile(File("all.fig")), expected.FigureText(all));
    const std::string questions =
        "Export .fig\tExport geometrical objects\nExport .fig\tExport boundary conditions\n"
        "Export .fig\tExport source nodes\nExport .fig\tExport boundary nodes\n"
        "Export .fig\tExport triangles";
    EXPECT_EQ(ReadState(File("some.txt")).at("message"), questions);
    // A file that cannot be made is told, with the reason, before any question.
    EXPECT_EQ(ReadState(File("failed.txt")).at("message"),
              questions + "\n" + questions +
                  "\nExport .fig\tUnable to open the following .fig file for writing|'" +
                  File("missing/x.fig") + "' (No such file or directory)");
}

TEST_F(ProjectLifecycle, PreprocessorAndAnalysisModes) {
    Run(Then(OpenAndMesh(),
             {Post(brisel::ID_PREPROCESSOR), "until:doc.pipeline=1", "dump:" + File("pre.txt"),
              Post(brisel::ID_ANALYSIS_MODE), "until:doc.pipeline=3", "dump:" + File("analysis.txt")}));
    const State pre = ReadState(File("pre.txt"));
    EXPECT_EQ(pre.at("doc.pipeline"), "1");
    EXPECT_EQ(pre.at("command.32888"), "110");  // never checked
    EXPECT_EQ(pre.at("view.modeling"), "1");
    const State analysis = ReadState(File("analysis.txt"));
    EXPECT_EQ(analysis.at("doc.pipeline"), "3");
    EXPECT_EQ(analysis.at("doc.model"), "0 0 0 0");
    EXPECT_EQ(analysis.at("view.modeling"), "0");  // the drawing leaves modelling
    EXPECT_EQ(analysis.at("command.32888"), "110");
}

TEST_F(ProjectLifecycle, AboutToviTellsWhyAnAddressCannotBeOpened) {
    // Without an address kept, the help book opens at its start page.
    Run({Post(brisel::ID_ABOUT_TOVI), "until:window=Quarn2D Help: Quarn2D\t0", "dump:" + File("book.txt")});
    const State book = ReadState(File("book.txt"));
    EXPECT_NE(book.at("window").find("Quarn2D Help: Quarn2D\t0"), std::string::npos)
        << book.at("window");
    EXPECT_EQ(book.count("message"), 0u);
    EXPECT_EQ(book.at("command.32885"), "110");

    const std::string missing = File("no such page.html");
    WriteFile(File("Brisel.conf"),
              "[Local AppWizard-Generated Applications/Settings]\nToviAddress=" + missing +
                  "\n");
    Run({Post(brisel::ID_ABOUT_TOVI), "dump:" + File("tovi.txt")});
    EXPECT_EQ(ReadState(File("tovi.txt")).at("message"),
              "Quarn2D\tUnable to open the page of Tovi|'" + missing + "'|No such file: '" +
                  missing + "'");
}

}  // namespace
