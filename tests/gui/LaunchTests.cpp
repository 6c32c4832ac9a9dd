// Brisel starting the solvers and the viewer: a copy of Brisel and stand-in solvers in a
// folder of their own, a project saved in a folder whose name a shell would take apart,
// and what each started program saw (arguments, folders, descriptors, standard input),
// the logs, the status bar, the refusals and the adaptive parameters.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kernel/AdaptiveParameterFile.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/ReadableText.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/modeller/RecordingWindow.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }

// Every record the stand-in programs appended, in order, as key=value maps.
std::vector<State> Records(const std::string& path) {
    std::vector<State> records;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pid=", 0) == 0)
            records.emplace_back();
        const auto eq = line.find('=');
        if (eq != std::string::npos && !records.empty())
            records.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return records;
}

// Whether a process is gone or ended (a zombie of a parent that is not ours).
bool Ended(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class LaunchGui : public BriselGui {
protected:
    void SetUp() override {
        BriselGui::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        bin_ = File("bin");
        project_ = File("my \"dir\" 'x' $y;z");
        fs::create_directory(bin_);
        fs::create_directory(project_);
        fs::copy_file(BinaryPath("Brisel"), bin_ + "/Brisel");
        fs::permissions(bin_ + "/Brisel", fs::perms::owner_all);
        setenv("QUARN_FAKE_RECORD", File("record").c_str(), 1);
        unsetenv("QUARN_FAKE_HOLD");
        unsetenv("QUARN_FAKE_EXIT");
    }

    void TearDown() override {
        BriselGui::TearDown();
        unsetenv("QUARN_FAKE_RECORD");
        unsetenv("QUARN_FAKE_HOLD");
        unsetenv("QUARN_FAKE_EXIT");
    }

    // The stand-in solver under a program's name, in `folder` (Brisel's own by default).
    void Install(const std::string& program, const std::string& folder = "",
                 fs::perms perms = fs::perms::owner_all) {
        const std::string path = (folder.empty() ? bin_ : folder) + "/" + program;
        fs::copy_file(BinaryPath("quarn_fake_solver"), path);
        fs::permissions(path, perms);
    }

    // The meshed plate with a hole and its material library, written by the library under
    // `name` in the project folder; its project files are made older, so that a later save is told from them.
    std::string WriteProject(const std::string& name) {
        brisel::model::CBriselDoc doc;
        EXPECT_TRUE(quarn_gen::BuildPlateWithHole(doc));
        brisel::model::WriteReport report;
        const std::string base = project_ + "/" + name;
        EXPECT_EQ(doc.WriteProjectFiles(base, report), 1) << report.error;
        // The plate's material goes into the folder's library, so that a save finds it.
        doc.m_strBasePath = base;
        EXPECT_EQ(doc.SaveMaterialFile(), 1);
        for (const char* ending : {".proj", ".tem", ".in"})
            fs::last_write_time(base + ending,
                                fs::last_write_time(base + ending) - std::chrono::seconds(60));
        return base;
    }

    // Brisel from its copy, the drawing view active first; the run must end cleanly. On a
    // desktop it takes no size of its own, as a user starts it.
    void Run(const std::vector<std::string>& steps, const std::string& path = "", Screen screen = Screen::Bare) {
        std::vector<std::string> args;
        if (screen == Screen::Bare) args = {"--size", "1000x700"};
        for (const std::string& step : steps) {
            args.push_back("--step");
            args.push_back(step);
        }
        if (!path.empty()) {
            // The PATH Brisel looks in after its own folder.
            setenv("PATH", (path + ":" + savedPath_).c_str(), 1);
        }
        const RunResult result = RunUnderX(bin_ + "/Brisel", args, screen);
        setenv("PATH", savedPath_.c_str(), 1);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
    }

    // Opens the project, meshes it and saves it again, as a user would before a run.
    static std::vector<std::string> OpenAndSave(const std::string& base) {
        return {"file:" + base + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing",
                Post(brisel::ID_DISCRETE_DOMAIN), "file:" + base + ".proj",
                Post(brisel::ID_SAVE_PROJECT)};
    }

    // A copy of a bundled project whose solver files are older than its project file, as a
    // copy or a checkout may leave them, starts the solver from the menu. Saved unchanged, it
    // keeps both files to the byte and a solver starts again. A condition changed in its
    // dialog and saved before the domain is meshed leaves no solver files, and the start is
    // refused then, naming the missing file, also once the window is closed and the project
    // opened again.
    void CopiedExampleKeepsItsFilesUntilItChanges(const quarn_gen::ExampleProject& example) {
        Install("QuarnAppFEM");
        Install("QuarnAppNSFEM");
        const std::string folder = project_ + "/" + example.folder;
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / example.folder, folder, fs::copy_options::recursive);
        const std::string base = folder + "/" + example.name;
        const std::string project = base + ".proj";
        for (const char* ending : {".in", ".tem"})
            fs::last_write_time(base + ending, fs::last_write_time(project) - std::chrono::hours(1));
        const std::string mesh = ReadFile(base + ".tem"), analysis = ReadFile(base + ".in");

        // The first condition of the project and the dialog that edits it.
        brisel::model::CBriselDoc doc;
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(project, window), 1);
        int entity = 0;
        while (entity < doc.GetEntityCount() && doc.GetEntity(entity)->GetConditions().empty()) ++entity;
        ASSERT_LT(entity, doc.GetEntityCount());
        brisel::model::ConditionRecord record;
        doc.GetEntity(entity)->GetConditions().front()->GetRecord(record);
        const struct {
            const char* caption;
            int value;  // the edit of the (start) value
        } dialogs[] = {{"Distribution Displacement", 1190}, {"Distributed Loading", 1165},
                       {"Intensive Displacement", 1182}, {"Intensive Force", 1159}};
        ASSERT_GE(record.kind, 1);
        ASSERT_LE(record.kind, 4);
        const auto& dialog = dialogs[record.kind - 1];

        const std::string fem = Post(brisel::ID_RUN_FEM);
        const std::string open = Post(brisel::ID_FILE_OPEN);
        const std::string save = Post(brisel::ID_SAVE_PROJECT);
        Run({"file:" + project, open, "pane:drawing", Post(brisel::ID_SET_ADAPTIVE), fem,
             "until:status.0=QuarnAppFEM finished (exit status 0); output in " + base + ".QuarnAppFEM.log",
             "dump:" + File("started.txt"), "file:" + project, save, "dump:" + File("saved.txt"),
             Post(brisel::ID_RUN_NSPIM_LINEAR),
             "until:status.0=QuarnAppNSFEM finished (exit status 0); output in " + base + ".QuarnAppNSFEM.log"});
        EXPECT_EQ(ReadState(File("started.txt")).count("message"), 0u) << ReadFile(File("started.txt"));
        const State saved = ReadState(File("saved.txt"));
        EXPECT_EQ(saved.count("message"), 0u) << saved.at("message");
        EXPECT_EQ(saved.at("doc.modified"), "0");
        EXPECT_EQ(ReadFile(base + ".tem"), mesh);
        EXPECT_EQ(ReadFile(base + ".in"), analysis);
        std::vector<State> records = Records(File("record"));
        ASSERT_EQ(records.size(), 2u);
        for (const State& run : records) EXPECT_EQ(run.at("argv1"), base + ".in");

        Run({"file:" + project, open, "pane:drawing", "condition:" + std::to_string(entity) + ",0",
             std::string("dialog:") + dialog.caption, "type:" + std::to_string(dialog.value) + ":0.5", "click:1",
             "file:" + project, save, Post(brisel::ID_SET_ADAPTIVE), fem, Post(brisel::ID_FILE_CLOSE),
             "until:documents=0", Post(brisel::ID_FILE_NEW), "file:" + project, open, "pane:drawing",
             Post(brisel::ID_SET_ADAPTIVE), fem, "dump:" + File("refused.txt")});
        EXPECT_EQ(Records(File("record")).size(), 2u);
        const std::string refused = "Quarn2D\t" + base + ".in is missing. Discretise the domain and save the "
                                    "project again before starting QuarnAppFEM.";
        EXPECT_EQ(ReadState(File("refused.txt")).at("message"),
                  "Error\tThe domain has no mesh; discretise it before the solver files are written.|The following "
                  "files were removed, so that no solver starts on them:|'" + base + ".tem'|'" + base + ".in'\n" +
                      refused + "\n" + refused);
        EXPECT_TRUE(fs::exists(project));
        EXPECT_FALSE(fs::exists(base + ".tem"));
        EXPECT_FALSE(fs::exists(base + ".in"));
    }

    std::string bin_;
    std::string project_;
    std::string savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

// The states of the solver commands in a dump: enabled flags in menu order.
std::string SolverStates(const State& s) {
    std::string flags;
    for (int command : {brisel::ID_RUN_ESPIM_LINEAR, brisel::ID_RUN_NSPIM_LINEAR,
                        brisel::ID_RUN_FEM, brisel::ID_RUN_ESPIM_QUADRATIC,
                        brisel::ID_RUN_NSPIM_QUADRATIC, brisel::ID_RUN_ESRPIM,
                        brisel::ID_RUN_EFG_BUCKET, brisel::ID_RUN_EFG_TRIANGLE})
        flags += s.at("command." + std::to_string(command)).substr(1, 1);
    return flags;
}

}  // namespace

TEST_F(LaunchGui, SolverGetsItsArgumentsFolderLogAndNothingElseAndIsReaped) {
    Install("QuarnAppFEM");
    Install("QuarnPost");
    setenv("QUARN_FAKE_EXIT", "3", 1);
    const std::string base = WriteProject("plate");
    std::vector<std::string> steps = OpenAndSave(base);
    steps.insert(steps.end(),
                 {"dump:" + File("adaptive.txt"), Post(brisel::ID_SET_ADAPTIVE),
                  "dump:" + File("plain.txt"), Post(brisel::ID_RUN_FEM),
                  "until:status.0=QuarnAppFEM finished (exit status 3); output in " + base +
                      ".QuarnAppFEM.log",
                  "dump:" + File("ran.txt"), Post(brisel::ID_RESULT_VIEWER),
                  "until:status.0=QuarnPost finished (exit status 3)", "dump:" + File("viewer.txt")});
    Run(steps);

    // "Adaptive" starts checked with the three adaptive solvers; unchecked, the five others.
    const State adaptive = ReadState(File("adaptive.txt"));
    EXPECT_EQ(adaptive.at("command.33251"), "111");
    EXPECT_EQ(SolverStates(adaptive), "10000011");
    const State plain = ReadState(File("plain.txt"));
    EXPECT_EQ(plain.at("command.33251"), "110");
    EXPECT_EQ(SolverStates(plain), "01111100");
    EXPECT_EQ(plain.count("message"), 0u) << plain.at("message");

    const std::string log = base + ".QuarnAppFEM.log";
    const std::vector<State> records = Records(File("record"));
    ASSERT_EQ(records.size(), 2u);
    State run = records[0];
    EXPECT_EQ(run["argc"], "2");
    EXPECT_EQ(run["argv0"], bin_ + "/QuarnAppFEM");
    EXPECT_EQ(run["argv1"], base + ".in");
    EXPECT_EQ(run["cwd"], project_);
    EXPECT_EQ(run["parentcwd"], dir_.Path());  // Brisel's own folder never moved
    EXPECT_EQ(run["fds"], "0,1,2");
    EXPECT_EQ(run["fd0"], "/dev/null");
    EXPECT_EQ(run["fd1"], log);
    EXPECT_EQ(run["fd2"], log);
    EXPECT_EQ(run["stdin"], "eof");
    EXPECT_EQ(ReadFile(log), "standard output of " + bin_ + "/QuarnAppFEM\nstandard error of " +
                                 bin_ + "/QuarnAppFEM\n");
    const State ran = ReadState(File("ran.txt"));
    EXPECT_EQ(ran.at("status.0"), "QuarnAppFEM finished (exit status 3); output in " + log);

    // The viewer needs no project: it starts in Brisel's folder, and by then the solver has
    // been waited for.
    State viewer = records[1];
    EXPECT_EQ(viewer["argc"], "1");
    EXPECT_EQ(viewer["argv0"], bin_ + "/QuarnPost");
    EXPECT_EQ(viewer["cwd"], dir_.Path());
    EXPECT_EQ(viewer["fds"], "0,1,2");
    EXPECT_EQ(viewer["fd0"], "/dev/null");
    EXPECT_EQ(viewer["zombies"], "0");
    EXPECT_EQ(ReadState(File("viewer.txt")).at("status.0"), "QuarnPost finished (exit status 3)");
}

// One test a project, so that they run side by side.
TEST_F(LaunchGui, ACopiedCantileverKeepsItsSolverFilesUntilItChanges) {
    CopiedExampleKeepsItsFilesUntilItChanges(quarn_gen::kExampleProjects[0]);
}

TEST_F(LaunchGui, ACopiedPlateWithHoleKeepsItsSolverFilesUntilItChanges) {
    CopiedExampleKeepsItsFilesUntilItChanges(quarn_gen::kExampleProjects[1]);
}

TEST_F(LaunchGui, ACopiedBracketKeepsItsSolverFilesUntilItChanges) {
    CopiedExampleKeepsItsFilesUntilItChanges(quarn_gen::kExampleProjects[2]);
}

TEST_F(LaunchGui, ProgramsThatCannotStartAreNamedWithTheReason) {
    Install("QuarnAppESFEM");
    Install("QuarnAppEFGNew", "", fs::perms::owner_read | fs::perms::owner_write);
    // A script whose interpreter is missing.
    WriteFile(bin_ + "/QuarnAppNSFEM", "#!/no/such/interpreter\n");
    fs::permissions(bin_ + "/QuarnAppNSFEM", fs::perms::owner_all);
    // Found on PATH only; a relative PATH entry that holds one is never searched.
    fs::create_directory(File("path"));
    Install("QuarnAppESPIM", File("path"));
    fs::create_directory(File("rel"));
    Install("QuarnAppNSPIM", File("rel"));

    const std::string base = WriteProject("plate");
    std::vector<std::string> steps = OpenAndSave(base);
    steps.insert(steps.end(),
                 {Post(brisel::ID_RUN_EFG_BUCKET), Post(brisel::ID_RUN_EFG_TRIANGLE),
                  Post(brisel::ID_RUN_ESPIM_LINEAR), Post(brisel::ID_SET_ADAPTIVE),
                  // The solver started ends before the next start in its folder.
                  "until:status.0=QuarnAppESFEM finished (exit status 0); output in " + base +
                      ".QuarnAppESFEM.log",
                  Post(brisel::ID_RUN_NSPIM_LINEAR),
                  Post(brisel::ID_RUN_NSPIM_QUADRATIC), Post(brisel::ID_RUN_ESPIM_QUADRATIC),
                  "dump:" + File("state.txt")});
    Run(steps, File("path") + ":rel");

    const State s = ReadState(File("state.txt"));
    EXPECT_EQ(s.at("message"),
              "Quarn2D\tQuarnAppEFGold was not found beside Brisel (" + bin_ + ") or on PATH.\n"
              "Quarn2D\tCould not start " + bin_ + "/QuarnAppEFGNew: Permission denied\n"
              "Quarn2D\tCould not start " + bin_ + "/QuarnAppNSFEM: No such file or directory\n"
              "Quarn2D\tQuarnAppNSPIM was not found beside Brisel (" + bin_ + ") or on PATH.");
    const std::vector<State> records = Records(File("record"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("argv0"), bin_ + "/QuarnAppESFEM");
    EXPECT_EQ(records[1].at("argv0"), File("path") + "/QuarnAppESPIM");
    EXPECT_EQ(records[1].at("cwd"), project_);
    // A program that did not start leaves no log.
    EXPECT_FALSE(fs::exists(base + ".QuarnAppEFGNew.log"));
    EXPECT_FALSE(fs::exists(base + ".QuarnAppNSFEM.log"));
    EXPECT_TRUE(fs::exists(base + ".QuarnAppESPIM.log"));
}

TEST_F(LaunchGui, AnEarlierAdaptiveRunIsRemovedOnlyWhenTheUserSaysSo) {
    Install("QuarnAppFEM");
    const std::string plate = WriteProject("plate");
    // A run of three steps before the last save: FEM would analyse plate_2.tem.
    std::string out(64 + 16 * 3, '\0');
    const std::string magic = "{QuarnCenterForTovi}";
    out.replace(0, magic.size(), magic);
    const std::int32_t header[7] = {3, 20, 24, 16, 28, 64, 108};
    for (int i = 0; i < 7; ++i)
        for (int b = 0; b < 4; ++b)
            out[(i == 0 ? 20 : 36 + 4 * i) + b] = static_cast<char>((header[i] >> (8 * b)) & 0xff);
    WriteFile(plate + ".out", out);
    const std::vector<std::string> run = {plate + ".out", plate + "_1.tem", plate + "_2.tem", plate + "_2.msg"};
    for (std::size_t i = 1; i < run.size(); ++i) WriteFile(run[i], "x\n");
    for (const std::string& file : run)
        fs::last_write_time(file, fs::last_write_time(plate + ".proj") - std::chrono::seconds(60));

    const std::string fem = Post(brisel::ID_RUN_FEM);
    Run({"file:" + plate + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_SET_ADAPTIVE),
         "answer:no", fem, "dump:" + File("kept.txt"), "answer:yes", fem, "dump:" + File("removed.txt")});

    const std::string question = "Quarn2D\tAn earlier adaptive run of 3 refinement steps, older than the saved "
                                 "project, is in " + project_ + "; a solver would analyse its last refined mesh "
                                 "plate_2.tem instead of the mesh just saved.|Remove that run's files before "
                                 "starting?||plate.out|plate_1.tem|plate_2.msg|plate_2.tem";
    EXPECT_EQ(ReadState(File("kept.txt")).at("message"), question);
    EXPECT_EQ(ReadState(File("removed.txt")).at("message"), question + "\n" + question);
    for (const std::string& file : run) EXPECT_FALSE(fs::exists(file)) << file;
    // No started nothing; Yes started the solver once, on the project's own files.
    const std::vector<State> records = Records(File("record"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("argv0"), bin_ + "/QuarnAppFEM");
}

TEST_F(LaunchGui, StartsThatWouldGoWrongAreRefusedWithTheReason) {
    Install("QuarnAppFEM");
    Install("QuarnAppNSFEM");
    Install("QuarnAppESFEM");
    const std::string plate = WriteProject("plate");
    const std::string dotted = WriteProject("a.b");
    const std::string stale = WriteProject("stale");
    setenv("QUARN_FAKE_HOLD", File("go").c_str(), 1);

    const std::string fem = Post(brisel::ID_RUN_FEM);
    Run({// A new document has never been saved.
         "pane:drawing", Post(brisel::ID_SET_ADAPTIVE), fem, Post(brisel::ID_ADAPTIVE_PARAMETER),
         // The solvers would cut "a.b" at its '.'.
         "file:" + dotted + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing",
         Post(brisel::ID_SET_ADAPTIVE), fem,
         // Changed and saved without a mesh: the save took the solver files of the one before
         // away.
         "file:" + stale + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_UNDO),
         Post(brisel::ID_SET_ADAPTIVE), "file:" + stale + ".proj", Post(brisel::ID_SAVE_PROJECT),
         fem,
         // A second solver in the folder where one runs.
         "file:" + plate + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing",
         Post(brisel::ID_SET_ADAPTIVE), fem, Post(brisel::ID_RUN_NSPIM_LINEAR),
         Post(brisel::ID_SET_ADAPTIVE), Post(brisel::ID_RUN_ESPIM_LINEAR),
         "dump:" + File("state.txt")});
    WriteFile(File("go"), "");

    const State s = ReadState(File("state.txt"));
    const std::string again =
        "Discretise the domain and save the project again before starting QuarnAppFEM.";
    std::istringstream messages(s.at("message"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(messages, line);)
        lines.push_back(line.substr(line.find('\t') + 1));
    ASSERT_EQ(lines.size(), 7u) << s.at("message");
    EXPECT_EQ(lines[0], "The project has not been saved yet: save it with \"Save project\" "
                        "before starting QuarnAppFEM.");
    EXPECT_EQ(lines[1], "The adaptive parameters are kept beside the project: save it with "
                        "\"Save project\" first.");
    EXPECT_EQ(lines[2], "The project name \"a.b\" holds a '.': QuarnAppFEM would read \"a.tem\" "
                        "instead of \"a.b.tem\". Save the project under a name without '.'.");
    // The save's own error, which names the files it removed.
    EXPECT_EQ(lines[3], "The domain has no mesh; discretise it before the solver files are written.|The following "
                        "files were removed, so that no solver starts on them:|'" + stale + ".tem'|'" + stale + ".in'");
    EXPECT_EQ(lines[4], stale + ".in is missing. " + again);
    EXPECT_EQ(lines[5], "QuarnAppFEM is still running in " + project_ +
                            "; QuarnAppNSFEM can start there once it has finished.");
    EXPECT_EQ(lines[6], "QuarnAppFEM is still running in " + project_ +
                            "; QuarnAppESFEM can start there once it has finished.");

    // Only the one start that was allowed ran; it goes once released.
    const std::vector<State> records = Records(File("record"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("argv0"), bin_ + "/QuarnAppFEM");
    for (int i = 0; i < 500 && !Ended(records[0].at("pid")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Ended(records[0].at("pid")));
}

// A folder whose name holds bytes that are no text, and a project name of 245 bytes: each
// solver run from the menu ends with the status bar naming its log, with the replacement
// character for each byte that is no character (as the title shows such a name), and the
// log of the long name is the name cut to fit the folder with the program's name after it.
TEST_F(LaunchGui, TheStatusBarNamesTheLogWhateverTheProjectsNameIs) {
    Install("QuarnAppFEM");
    const std::string folder = project_;
    project_ = File("r\xe9sultats \xff");
    fs::create_directory(project_);
    const std::string odd = WriteProject("plate");
    project_ = folder;
    const std::string longName = WriteProject(std::string(245, 'p'));
    const std::string longLog = project_ + "/" + std::string(239, 'p') + ".QuarnAppFEM.log";

    const std::string status = "until:status.0=QuarnAppFEM finished (exit status 0); output in ";
    Run({"file:" + odd + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_SET_ADAPTIVE),
         Post(brisel::ID_RUN_FEM), status + quarn::platform::ReadableText(odd + ".QuarnAppFEM.log"),
         "file:" + longName + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_SET_ADAPTIVE),
         Post(brisel::ID_RUN_FEM), status + longLog, "dump:" + File("ran.txt")});

    EXPECT_EQ(ReadState(File("ran.txt")).count("message"), 0u) << ReadState(File("ran.txt")).at("message");
    const std::vector<State> records = Records(File("record"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("fd1"), odd + ".QuarnAppFEM.log");
    EXPECT_EQ(records[1].at("argv1"), longName + ".in");
    EXPECT_EQ(records[1].at("fd1"), longLog);
    EXPECT_EQ(ReadFile(longLog), "standard output of " + bin_ + "/QuarnAppFEM\nstandard error of " + bin_ +
                                     "/QuarnAppFEM\n");
}

// plate.in edited by hand while the plate is open (here while a solver the window started is
// still running), then the unchanged project saved under its own name through the toolkit's
// dialog: after the toolkit's own question, ours names plate.in as changed and both solver
// files as what the save removes, in the toolkit's box; Return there (No) writes nothing.
// Yes removes both, and the failure names them.
TEST_F(LaunchGui, AnAnalysisFileEditedByHandIsAskedAboutWithEveryFileTheSaveRemoves) {
    Install("QuarnAppFEM");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole"))
        fs::copy_file(entry.path(), project_ + "/" + entry.path().filename().string());
    const std::string plate = project_ + "/plate";
    const std::string edited = ReadFile(plate + ".in") + "edited by hand\n";
    const std::string mesh = ReadFile(plate + ".tem");
    setenv("QUARN_FAKE_HOLD", File("go").c_str(), 1);
    // The hand: once the solver has started (and the window has the plate open), it edits
    // plate.in and lets the solver end.
    std::thread hand([&] {
        for (int i = 0; i < 6000 && !FileExists(File("record")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WriteFile(plate + ".in", edited);
        WriteFile(File("go"), "");
    });
    const std::string caption = "Save Parameter Set";
    const std::string asked = caption + "\t" + plate + ".in was changed by another program since this window opened "
                              "or saved it.|The save writes no solver files for the model as it stands.|Do you want "
                              "to remove " + plate + ".tem and " + plate + ".in?";
    Run({"file:" + plate + ".proj", Post(brisel::ID_FILE_OPEN), "pane:drawing", Post(brisel::ID_SET_ADAPTIVE),
         Post(brisel::ID_RUN_FEM),
         "until:status.0=QuarnAppFEM finished (exit status 0); output in " + plate + ".QuarnAppFEM.log",
         "file-dialog", "message-dialog", "file-dialog", Post(brisel::ID_SAVE_PROJECT), "dialog:" + caption,
         "key:Ctrl+a", "type::plate.proj", "key:Return", "until:window=\t1", "key:Return", "until:message=" + asked,
         "dialog:" + caption, "dump:" + File("asked.txt"), "key:Return", "dialog:" + caption,
         "dump:" + File("again.txt"), "key:Escape", "dump:" + File("declined.txt"), "answer:yes",
         "file:" + plate + ".proj", Post(brisel::ID_SAVE_PROJECT), "dump:" + File("yes.txt")},
        "", Screen::Desktop);
    hand.join();

    EXPECT_EQ(ReadState(File("asked.txt")).at("message"), asked);
    EXPECT_NE(ReadFile(File("again.txt")).find("window=" + caption + "\t1\n"), std::string::npos);
    // No: both files as they were, the edit kept.
    EXPECT_EQ(ReadState(File("declined.txt")).at("message"), asked);
    const std::string removed = "Error\tThe domain has no mesh; discretise it before the solver files are written."
                                "|The following files were removed, so that no solver starts on them:|'" +
                                plate + ".tem'|'" + plate + ".in'";
    EXPECT_EQ(ReadState(File("yes.txt")).at("message"), asked + "\n" + asked + "\n" + removed);
    EXPECT_FALSE(FileExists(plate + ".tem"));
    EXPECT_FALSE(FileExists(plate + ".in"));
    EXPECT_TRUE(FileExists(plate + ".proj"));
}
