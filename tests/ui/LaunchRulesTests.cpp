// The launcher's rules without a window: the program of each command, the "Adaptive"
// switch, the refusals and their reasons, the argument vector, the log and the status text.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "kernel/BinaryIO.h"
#include "modeller/model/TextFormat.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/LaunchRules.h"
#include "platform/OutputFile.h"
#include "tests/support/TestSupport.h"

using namespace brisel;
using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

// A project as a save with a mesh leaves it.
void WriteProject(const std::string& base) {
    for (const char* ending : {".proj", ".tem", ".in"})
        WriteFile(base + ending, "x\n");
}

void Age(const std::string& path, int seconds) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
}

// The unit square in two cells, as the modeller writes a mesh file.
const char* const kSquareMesh =
    "4\n1\n2\n1 0.0 0.0\n2 1.0 0.0\n3 1.0 1.0\n4 0.0 1.0\n1 4\n1 1\n2 2\n3 3\n4 4\n1 1 2 3\n2 1 3 4\n1\n";

void PutInt(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The counts, node and cell records of a result file's mesh block (no segments, no points);
// the cells default to those of the square mesh.
std::string MeshBlock(const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<std::int32_t>& vertices = {0, 1, 2, 0, 2, 3}) {
    quarn::RecordBuffer r;
    for (std::int32_t count : {static_cast<std::int32_t>(x.size()), static_cast<std::int32_t>(vertices.size() / 3), 0, 0})
        r.Int(count);
    for (std::size_t i = 0; i < x.size(); ++i) {
        r.Int(0);
        r.Real(x[i]);
        r.Real(y[i]);
    }
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        for (std::size_t j = 0; j < 3; ++j) r.Int(vertices[i + j]);
        for (int j = 0; j < 3; ++j) r.Int(0);
    }
    return r.Bytes();
}

// A result file as an adaptive run of `steps` refinement steps leaves it: the header with its
// step count and record sizes, the first step's mesh block when given, and room for the
// steps' counts.
std::string ResultFile(std::int32_t steps, const std::string& firstMesh = "") {
    std::string bytes(64 + 16 * static_cast<std::size_t>(steps), '\0');
    const std::string magic = "{QuarnCenterForTovi}";
    bytes.replace(0, magic.size(), magic);
    PutInt(bytes, magic.size(), steps);
    const std::int32_t sizes[6] = {20, 24, 16, 28, 64, 108};
    for (int i = 0; i < 6; ++i) PutInt(bytes, 40 + 4 * static_cast<std::size_t>(i), sizes[i]);
    bytes.replace(64, firstMesh.size(), firstMesh);
    return bytes;
}

}  // namespace

TEST(LaunchCommands, EachCommandStartsItsProgramAndAdaptiveSwitchesTheGroups) {
    const struct {
        int command;
        const char* program;
        bool adaptive;
    } cases[] = {
        {ID_RUN_ESPIM_LINEAR, "QuarnAppESFEM", true},
        {ID_RUN_EFG_BUCKET, "QuarnAppEFGold", true},
        {ID_RUN_EFG_TRIANGLE, "QuarnAppEFGNew", true},
        {ID_RUN_NSPIM_LINEAR, "QuarnAppNSFEM", false},
        {ID_RUN_FEM, "QuarnAppFEM", false},
        {ID_RUN_ESPIM_QUADRATIC, "QuarnAppESPIM", false},
        {ID_RUN_NSPIM_QUADRATIC, "QuarnAppNSPIM", false},
        {ID_RUN_ESRPIM, "QuarnAppESRPIM", false},
    };
    EXPECT_EQ(SolverCommands().size(), 8u);
    LaunchSettings settings;
    ASSERT_EQ(settings.m_bAdaptive, 1);
    for (int round = 0; round < 3; ++round) {
        const bool adaptive = round % 2 == 0;
        for (const auto& c : cases) {
            const SolverCommand* solver = FindSolverCommand(c.command);
            ASSERT_NE(solver, nullptr) << c.command;
            EXPECT_STREQ(solver->program, c.program);
            const CommandState state = LaunchCommandState(c.command, settings);
            EXPECT_TRUE(state.handled);
            EXPECT_EQ(state.enabled, c.adaptive == adaptive) << c.command << " " << round;
            EXPECT_FALSE(state.checked);
        }
        const CommandState toggle = LaunchCommandState(ID_SET_ADAPTIVE, settings);
        EXPECT_TRUE(toggle.handled && toggle.enabled);
        EXPECT_EQ(toggle.checked, adaptive);
        const CommandState parameters = LaunchCommandState(ID_ADAPTIVE_PARAMETER, settings);
        EXPECT_TRUE(parameters.handled && parameters.enabled && !parameters.checked);
        ToggleAdaptive(settings);
    }
    EXPECT_EQ(FindSolverCommand(ID_RESULT_VIEWER), nullptr);
    EXPECT_FALSE(LaunchCommandState(ID_RESULT_VIEWER, settings).handled);
    EXPECT_FALSE(LaunchCommandState(ID_SAVE_PROJECT, settings).handled);
}

TEST(LaunchSettings, StartWithTheProposedParametersAndHandThemOnWhole) {
    LaunchSettings settings;
    const quarn::AdaptiveParameters proposed;
    EXPECT_EQ(quarn::AdaptiveParameterText(settings.Parameters()),
              quarn::AdaptiveParameterText(proposed));
    quarn::AdaptiveParameters values;
    values.RefineFraction = 1e-7;
    values.ScalingUpdateMode = 2;
    values.ScalingUpdateValue = 0.3;
    values.UnrefinementScaling = 0.0;
    values.AllowableError = 123456.789;
    values.MaxRefinementSteps = 17;
    settings.SetParameters(values);
    EXPECT_EQ(settings.m_dRefineFraction, 1e-7);
    EXPECT_EQ(settings.m_nIndicator, 2);
    EXPECT_EQ(quarn::AdaptiveParameterText(settings.Parameters()),
              quarn::AdaptiveParameterText(values));
    EXPECT_EQ(settings.m_bAdaptive, 1);

    EXPECT_EQ(AdaptiveParameterPath(""), "");
    EXPECT_EQ(AdaptiveParameterPath("/p/my dir/beam"), "/p/my dir/beam.pa");
    EXPECT_EQ(NoParameterFileText(), "The adaptive parameters are kept beside the project: "
                                     "save it with \"Save project\" first.");
}

TEST(SolverLaunch, ASavedProjectGivesTheArgumentsFolderAndLog) {
    ScopedTempDir dir;
    const std::string folder = dir.Path() + "/my \"dir\" 'x' $y;z";
    fs::create_directory(folder);
    const std::string base = folder + "/b\xc3\xa9 am";
    WriteProject(base);
    const SolverLaunch launch = PlanSolverLaunch("QuarnAppFEM", base);
    EXPECT_EQ(launch.refusal, "");
    EXPECT_EQ(launch.program, "QuarnAppFEM");
    EXPECT_EQ(launch.input, base + ".in");
    EXPECT_EQ(launch.workingFolder, folder);
    EXPECT_EQ(launch.logPath, base + ".QuarnAppFEM.log");
    EXPECT_EQ(SolverArguments("/opt/q/QuarnAppFEM", launch),
              (std::vector<std::string>{"/opt/q/QuarnAppFEM", base + ".in"}));

    // A relative base path is made absolute: the child works in another folder.
    const SolverLaunch relative =
        PlanSolverLaunch("QuarnAppESFEM", "my \"dir\" 'x' $y;z/./b\xc3\xa9 am");
    EXPECT_EQ(relative.refusal, "");
    EXPECT_EQ(relative.input, base + ".in");
    EXPECT_EQ(relative.workingFolder, folder);
    EXPECT_EQ(relative.logPath, base + ".QuarnAppESFEM.log");
}

// A base path through a linked folder and ".." names the project the system finds there,
// never the one the path would name with "link/.." cut out as text.
TEST(SolverLaunch, ABasePathThroughALinkStartsTheSolverOnTheProjectItNames) {
    ScopedTempDir dir;
    fs::create_directories("a");
    fs::create_directories("b/c");
    fs::create_symlink("../b/c", "a/link");
    WriteProject("b/plate");
    WriteProject("a/plate");  // another project, where the text alone would lead
    const SolverLaunch launch = PlanSolverLaunch("QuarnAppFEM", "a/link/../plate");
    EXPECT_EQ(launch.refusal, "");
    EXPECT_TRUE(fs::path(launch.input).is_absolute()) << launch.input;
    EXPECT_TRUE(fs::equivalent(launch.input, "b/plate.in")) << launch.input;
    EXPECT_TRUE(fs::equivalent(launch.workingFolder, "b")) << launch.workingFolder;
    EXPECT_TRUE(fs::equivalent(fs::path(launch.logPath).parent_path(), "b")) << launch.logPath;
}

TEST(SolverLaunch, RefusalsSayWhy) {
    ScopedTempDir dir;
    const std::string root = dir.Path();
    const std::string again =
        "Discretise the domain and save the project again before starting QuarnAppFEM.";

    WriteProject("a.b");
    WriteProject("nomesh");
    fs::remove("nomesh.tem");
    WriteProject("noinput");
    fs::remove("noinput.in");
    WriteProject("folderin");
    fs::remove("folderin.in");
    fs::create_directory("folderin.in");
    WriteProject("busy");

    const std::vector<quarn::platform::ChildProcesses::Child> running = {
        {101, "QuarnPost", "", ""},  // the viewer blocks no folder
        {102, "QuarnAppNSFEM", root + "/sub/..", root + "/busy.QuarnAppNSFEM.log"},
    };
    fs::create_directory("sub");

    const struct {
        std::string base;
        std::string refusal;
    } cases[] = {
        {"", "The project has not been saved yet: save it with \"Save project\" before "
             "starting QuarnAppFEM."},
        {root + "/a.b", "The project name \"a.b\" holds a '.': QuarnAppFEM would read "
                        "\"a.tem\" instead of \"a.b.tem\". Save the project under a name "
                        "without '.'."},
        {root + "/nomesh", root + "/nomesh.tem is missing. " + again},
        {root + "/noinput", root + "/noinput.in is missing. " + again},
        {root + "/folderin", root + "/folderin.in is missing. " + again},
        {root + "/busy", "QuarnAppNSFEM is still running in " + root +
                             "; QuarnAppFEM can start there once it has finished."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanSolverLaunch("QuarnAppFEM", c.base, running).refusal, c.refusal) << c.base;

    // A project in another folder starts while a solver runs here; with no ".proj" left
    // the files are only required to exist.
    fs::create_directory("other");
    WriteProject("other/busy");
    EXPECT_EQ(PlanSolverLaunch("QuarnAppFEM", root + "/other/busy", running).refusal, "");
    fs::remove("other/busy.proj");
    EXPECT_EQ(PlanSolverLaunch("QuarnAppFEM", root + "/other/busy", running).refusal, "");
}

// Project names up to the longest a project file takes, of ASCII, of two-byte characters and
// of bytes that are no text. The log's name always fits the folder: the project's name, cut
// where the program's name would not fit after it and never inside a character. A start is
// refused, saying why, exactly where one of the files the program names after the project
// would be longer than the folder takes.
TEST(SolverLaunch, ALongProjectNameGetsALogThatFitsAndIsRefusedOnlyWhereTheSolversFilesWouldNot) {
    ScopedTempDir dir;
    const std::size_t limit = quarn::platform::NameLimit(dir.Path());
    ASSERT_GE(limit, 64u);
    const auto nameOf = [](std::size_t size, const std::string& unit) {
        std::string name;
        while (name.size() + unit.size() <= size) name += unit;
        return name + std::string(size - name.size(), 'p');
    };
    int refused = 0, started = 0;
    for (const std::string& unit : {std::string("p"), std::string("\xc3\xa9"), std::string("\xff\xe9")}) {
        for (std::size_t size = limit - 16; size <= limit - 5; ++size) {
            const std::string name = nameOf(size, unit);
            const std::string base = dir.Path() + "/" + name;
            WriteProject(base);
            for (const SolverCommand& solver : SolverCommands()) {
                SCOPED_TRACE(std::string(solver.program) + ", " + std::to_string(size) + " bytes of " + unit);
                const SolverLaunch launch = PlanSolverLaunch(solver.program, base);
                const std::string log = fs::path(launch.logPath).filename().string();
                const std::string tail = std::string(".") + solver.program + ".log";
                EXPECT_LE(log.size(), limit);
                ASSERT_GT(log.size(), tail.size());
                EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
                const std::string start = log.substr(0, log.size() - tail.size());
                EXPECT_EQ(name.compare(0, start.size(), start), 0);
                if (name.size() + tail.size() <= limit) {
                    EXPECT_EQ(start, name);
                } else {
                    // As long as it may be, short only by a character it would have split.
                    EXPECT_GE(start.size() + tail.size() + (unit == "p" ? 0 : 1), limit);
                    if (unit == "\xc3\xa9") {
                        EXPECT_EQ(start.size() % 2, 0u);
                    }
                }
                const int fd = ::open(launch.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                EXPECT_GE(fd, 0) << std::strerror(errno);
                if (fd >= 0) ::close(fd);
                fs::remove(launch.logPath);

                // The longest of the program's own names: its result file, or an adaptive
                // run's step files one step past the limit (10 for the element-free Galerkin
                // programs, the parameter file's 5 for QuarnAppESFEM).
                const std::string program = solver.program;
                const std::size_t own =
                    program == "QuarnAppESRPIM"                                  ? 10
                    : program == "QuarnAppESPIM" || program == "QuarnAppNSPIM" ||
                            program == "QuarnAppNSFEM"                            ? 9
                    : program == "QuarnAppFEM" || program == "QuarnAppEFGold" ||
                            program == "QuarnAppEFGNew"                           ? 7
                                                                                  : 6;
                if (size + own <= limit) {
                    EXPECT_EQ(launch.refusal, "");
                    ++started;
                } else {
                    EXPECT_NE(launch.refusal.find("The project name is too long for " + program +
                                                  ": it would name its file \""),
                              std::string::npos)
                        << launch.refusal;
                    EXPECT_NE(launch.refusal.find(model::Format("\", %zu bytes, where the folder takes names of at "
                                                                "most %zu. Save the project under a name of at "
                                                                "most %zu bytes.",
                                                                size + own, limit, limit - own)),
                              std::string::npos)
                        << launch.refusal;
                    ++refused;
                }
            }
            for (const char* ending : {".proj", ".tem", ".in"}) fs::remove(base + ending);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(started, 0);

    // The name of 245 bytes, where the file system takes 255: every program starts, and
    // QuarnAppESRPIM's result file takes the last byte.
    if (limit != 255) return;
    const std::string base = dir.Path() + "/" + std::string(245, 'p');
    WriteProject(base);
    for (const SolverCommand& solver : SolverCommands())
        EXPECT_EQ(PlanSolverLaunch(solver.program, base).refusal, "") << solver.program;
    EXPECT_EQ(PlanSolverLaunch("QuarnAppFEM", base).logPath, dir.Path() + "/" + std::string(239, 'p') +
                                                                 ".QuarnAppFEM.log");
    // A parameter file that lets the adaptive run go on longer names longer step files.
    quarn::AdaptiveParameters steps;
    steps.MaxRefinementSteps = 99999;
    ASSERT_EQ(quarn::WriteAdaptiveParameterFile(base + ".pa", steps), "");
    EXPECT_EQ(PlanSolverLaunch("QuarnAppESFEM", base).refusal,
              "The project name is too long for QuarnAppESFEM: it would name its file \"" + std::string(245, 'p') +
                  "_100000.msg\", 256 bytes, where the folder takes names of at most 255. Save the project under a name "
                  "of at most 244 bytes.");
}

TEST(SolverLaunch, AnEarlierAdaptiveRunOfAnotherMeshIsNamedAndRemovedOnRequest) {
    ScopedTempDir folder;
    const std::string base = folder.Path() + "/plate";
    WriteProject(base);
    WriteFile(base + ".tem", kSquareMesh);
    // A run of three steps that began on another mesh: the solvers would go on from
    // plate_2.tem. Written after the project, as a copy may leave it.
    WriteFile(base + ".out", ResultFile(3, MeshBlock({0.0, 1.0, 1.0, 0.0}, {0.0, 0.0, 2.0, 1.0})));
    Age(base + ".proj", 60);
    const std::vector<std::string> stepFiles = {"plate_1.msg", "plate_1.tem", "plate_2.msg", "plate_2.tem"};
    for (const std::string& file : stepFiles) WriteFile(folder.Path() + "/" + file, "x\n");
    // Not that run's: another step, another project, a name that only starts alike.
    const std::vector<std::string> others = {"plate_3.tem", "plate2_1.tem", "plate_x.tem", "plateFEM.out", "plate_1"};
    for (const std::string& file : others) WriteFile(folder.Path() + "/" + file, "x\n");
    const SolverLaunch launch = PlanSolverLaunch("QuarnAppFEM", base);
    ASSERT_EQ(launch.refusal, "");

    const EarlierAdaptiveRun run = FindEarlierAdaptiveRun(launch);
    EXPECT_EQ(run.steps, 3);
    std::vector<std::string> expected = {base + ".out"};
    for (const std::string& file : stepFiles) expected.push_back(folder.Path() + "/" + file);
    EXPECT_EQ(run.files, expected);
    EXPECT_EQ(run.question, "An earlier adaptive run of 3 refinement steps, older than the saved project, is in " +
                                folder.Path() + "; a solver would analyse its last refined mesh plate_2.tem instead "
                                "of the mesh just saved.\nRemove that run's files before starting?\n\nplate.out\n"
                                "plate_1.msg\nplate_1.tem\nplate_2.msg\nplate_2.tem");
    EXPECT_EQ(RemoveEarlierAdaptiveRun(run), "");
    for (const std::string& file : expected) EXPECT_FALSE(fs::exists(file)) << file;
    for (const std::string& file : others) EXPECT_TRUE(fs::exists(folder.Path() + "/" + file)) << file;
    EXPECT_TRUE(FindEarlierAdaptiveRun(launch).files.empty());

    // What the run's first step holds decides, whatever the files' times say: a run that began
    // on the mesh saved now went on from this save, and the solvers go on from it.
    const std::string saved = MeshBlock({0.0, 1.0, 1.0, 0.0}, {0.0, 0.0, 1.0, 1.0});
    const struct {
        const char* what;
        std::string bytes;
        int age;  // of the result file, in seconds before the project file
        bool asked;
    } cases[] = {
        {"one step", ResultFile(1), 60, false},
        {"a run on the mesh saved, older than the project", ResultFile(3, saved), 60, false},
        {"a run on the mesh saved, newer than the project", ResultFile(3, saved), -60, false},
        {"a node moved", ResultFile(3, MeshBlock({0.0, 1.0, 1.0, 0.0}, {0.0, 0.0, 1.0, 1.5})), -60, true},
        {"other cells", ResultFile(3, MeshBlock({0.0, 1.0, 1.0, 0.0}, {0.0, 0.0, 1.0, 1.0}, {0, 1, 3, 1, 2, 3})),
         -60, true},
        {"more nodes", ResultFile(3, MeshBlock({0.0, 1.0, 1.0, 0.0, 0.5}, {0.0, 0.0, 1.0, 1.0, 0.5})), -60, true},
        {"only counts", ResultFile(3), -60, true},
        {"no result file", "plain text\n", 60, false},
    };
    for (const auto& c : cases) {
        WriteFile(base + ".proj", "x\n");
        WriteFile(base + ".out", c.bytes);
        Age(base + ".out", c.age);
        EXPECT_EQ(FindEarlierAdaptiveRun(launch).files.empty(), !c.asked) << c.what;
    }
    // The mesh file cannot be read: nothing tells that the run is of this model.
    WriteFile(base + ".out", ResultFile(3, saved));
    WriteFile(base + ".tem", "4 1\n");
    EXPECT_FALSE(FindEarlierAdaptiveRun(launch).files.empty());
}

TEST(SolverLaunch, StatusTextTellsHowTheProgramEnded) {
    quarn::platform::FinishedProcess end;
    end.name = "QuarnAppFEM";
    end.logPath = "/p/my dir/beam.QuarnAppFEM.log";
    end.exited = true;
    end.exitStatus = 1;
    EXPECT_EQ(FinishedText(end),
              "QuarnAppFEM finished (exit status 1); output in /p/my dir/beam.QuarnAppFEM.log");
    end.exited = false;
    end.signal = 9;
    EXPECT_EQ(FinishedText(end), "QuarnAppFEM was ended by signal 9 (Killed); output in "
                                 "/p/my dir/beam.QuarnAppFEM.log");
    end.signal = 0;
    end.logPath.clear();
    end.name = "QuarnPost";
    EXPECT_EQ(FinishedText(end), "QuarnPost finished");
    end.exited = true;
    end.exitStatus = 0;
    EXPECT_EQ(FinishedText(end), "QuarnPost finished (exit status 0)");
}

TEST(AdaptiveParameterDialogFile, WhatWasReadStaysAndBadValuesAreToldAndKept) {
    ScopedTempDir dir;
    LaunchSettings settings;
    settings.m_bAdaptive = 0;
    settings.m_dAllowableError = 1e-7;
    // No file yet: nothing to tell and nothing changes.
    EXPECT_EQ(LoadAdaptiveParameters(dir.Path() + "/beam.pa", settings), "");
    EXPECT_EQ(settings.m_dAllowableError, 1e-7);

    WriteFile("beam.pa", "0.2\r\n7\r\n0.25\r\n0.5\r\n");
    EXPECT_EQ(LoadAdaptiveParameters("beam.pa", settings),
              "beam.pa, line 2: \"7\" is not 0, 1 or 2; the scaling update mode stays 0.\n"
              "beam.pa, line 5: missing; the allowable global error stays 1e-07.\n"
              "beam.pa, line 6: missing; the allowable number of steps stays 5.");
    EXPECT_EQ(settings.m_dRefineFraction, 0.2);
    EXPECT_EQ(settings.m_nIndicator, 0);
    EXPECT_EQ(settings.m_dScalingUpdate, 0.25);
    EXPECT_EQ(settings.m_dUnrefinementScaling, 0.5);
    EXPECT_EQ(settings.m_dAllowableError, 1e-7);
    EXPECT_EQ(settings.m_bAdaptive, 0);

    ASSERT_EQ(SaveAdaptiveParameters("beam.pa", settings), "");
    EXPECT_EQ(ReadFile("beam.pa"), "0.200000\n0\n0.250000\n0.500000\n1e-07\n5\n");
    EXPECT_EQ(SaveAdaptiveParameters(dir.Path() + "/gone/beam.pa", settings),
              "Could not write " + dir.Path() + "/gone/beam.pa: No such file or directory");
}
