#include "modeller/ui/core/LaunchRules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "kernel/ProgramFiles.h"
#include "kernel/TokenReader.h"
#include "modeller/model/TextFormat.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/OutputFile.h"
#include "platform/PathNames.h"

namespace brisel {

namespace fs = std::filesystem;

namespace {

// Two spellings of one folder (a link, "..") are the same folder.
std::string FolderKey(const std::string& folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

// Whether the first step of the result file holds the mesh of the mesh file as a solver
// reads it: the same nodes at the same coordinates and the same cells. An adaptive program
// writes the mesh it started from as its first step, so this tells whether a run began on
// that mesh file whatever the files' times; a file that cannot be read counts as another mesh.
bool RunBeganOnMesh(const std::string& result, const std::string& meshFile) {
    quarn::AnalysisModel mesh;
    try {
        quarn::TokenReader in;
        if (!in.Open(meshFile)) return false;
        mesh.ReadMeshFile(in);
    } catch (const std::exception&) {
        return false;
    }
    std::ifstream file(result, std::ios::binary);
    const auto read = [&file](std::size_t count) {
        std::vector<unsigned char> bytes(count);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) bytes.clear();
        return bytes;
    };
    const std::size_t nodes = mesh.Nodes.size(), cells = mesh.Cells.size();
    const std::vector<unsigned char> head = read(quarn::AnalysisModel::kResultHeaderSize + 16);
    if (head.empty()) return false;
    const unsigned char* counts = head.data() + quarn::AnalysisModel::kResultHeaderSize;
    if (quarn::GetInt32(counts) != static_cast<std::int64_t>(nodes) ||
        quarn::GetInt32(counts + 4) != static_cast<std::int64_t>(cells))
        return false;
    // The mesh step's node records (block, x, y), then its cell records (three vertices first).
    const std::size_t nodeRecord = quarn::AnalysisModel::kResultRecordSizes[0];
    const std::size_t cellRecord = quarn::AnalysisModel::kResultRecordSizes[1];
    const std::size_t size = nodeRecord * nodes + cellRecord * cells;
    const std::vector<unsigned char> records = read(size);
    if (records.size() != size) return false;
    const unsigned char* at = records.data();
    for (const quarn::Node& node : mesh.Nodes) {
        if (quarn::GetDouble(at + 4) != node.x || quarn::GetDouble(at + 12) != node.y) return false;
        at += nodeRecord;
    }
    for (const quarn::Cell& cell : mesh.Cells) {
        for (int j = 0; j < 3; ++j)
            if (quarn::GetInt32(at + 4 * j) != cell.vertices[static_cast<std::size_t>(j)]->number) return false;
        at += cellRecord;
    }
    return true;
}

}  // namespace

const std::vector<SolverCommand>& SolverCommands() {
    static const std::vector<SolverCommand> commands = {
        {ID_RUN_ESPIM_LINEAR, "QuarnAppESFEM", true},
        {ID_RUN_NSPIM_LINEAR, "QuarnAppNSFEM", false},
        {ID_RUN_FEM, "QuarnAppFEM", false},
        {ID_RUN_ESPIM_QUADRATIC, "QuarnAppESPIM", false},
        {ID_RUN_NSPIM_QUADRATIC, "QuarnAppNSPIM", false},
        {ID_RUN_ESRPIM, "QuarnAppESRPIM", false},
        {ID_RUN_EFG_BUCKET, "QuarnAppEFGold", true},
        {ID_RUN_EFG_TRIANGLE, "QuarnAppEFGNew", true},
    };
    return commands;
}

const SolverCommand* FindSolverCommand(int command) {
    for (const SolverCommand& solver : SolverCommands())
        if (solver.command == command)
            return &solver;
    return nullptr;
}

quarn::AdaptiveParameters LaunchSettings::Parameters() const {
    quarn::AdaptiveParameters values;
    values.RefineFraction = m_dRefineFraction;
    values.ScalingUpdateMode = m_nIndicator;
    values.ScalingUpdateValue = m_dScalingUpdate;
    values.UnrefinementScaling = m_dUnrefinementScaling;
    values.AllowableError = m_dAllowableError;
    values.MaxRefinementSteps = m_nAllowableSteps;
    return values;
}

void LaunchSettings::SetParameters(const quarn::AdaptiveParameters& values) {
    m_dRefineFraction = values.RefineFraction;
    m_nIndicator = values.ScalingUpdateMode;
    m_dScalingUpdate = values.ScalingUpdateValue;
    m_dUnrefinementScaling = values.UnrefinementScaling;
    m_dAllowableError = values.AllowableError;
    m_nAllowableSteps = values.MaxRefinementSteps;
}

CommandState LaunchCommandState(int command, const LaunchSettings& settings) {
    if (const SolverCommand* solver = FindSolverCommand(command))
        return {true, solver->adaptive == (settings.m_bAdaptive != 0), false};
    if (command == ID_SET_ADAPTIVE)
        return {true, true, settings.m_bAdaptive != 0};
    if (command == ID_ADAPTIVE_PARAMETER)
        return {true, true, false};
    return {};
}

void ToggleAdaptive(LaunchSettings& settings) { settings.m_bAdaptive = 1 - settings.m_bAdaptive; }

SolverLaunch PlanSolverLaunch(const std::string& program, const std::string& basePath,
                              const std::vector<quarn::platform::ChildProcesses::Child>& running) {
    SolverLaunch launch;
    launch.program = program;
    const std::string again = "Discretise the domain and save the project again before starting " +
                              program + ".";
    if (basePath.empty()) {
        launch.refusal = "The project has not been saved yet: save it with \"Save project\" "
                         "before starting " + program + ".";
        return launch;
    }

    // The child works in another folder than ours, so every path it gets is absolute; as
    // given otherwise ("link/.." is not shortened to nothing: the link leads elsewhere).
    std::error_code error;
    const fs::path base = quarn::platform::AbsolutePath(basePath);
    const std::string name = base.filename().string();
    const std::string full = base.string();
    launch.input = full + ".in";
    launch.workingFolder = base.parent_path().string();
    // The log is ours: a name as long as the folder takes, the project's cut short where the
    // program's name would not fit after it, as a temporary's is.
    const std::size_t limit = quarn::platform::NameLimit(launch.workingFolder);
    launch.logPath = (base.parent_path() / quarn::platform::FittedName(name, "." + program + ".log", limit)).string();

    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        launch.refusal = "The project name \"" + name + "\" holds a '.': " + program +
                         " would read \"" + name.substr(0, dot) + ".tem\" instead of \"" +
                         name + ".tem\". Save the project under a name without '.'.";
        return launch;
    }

    // The program's own files are named after the project, with no room to spare.
    if (const quarn::ProgramFiles* files = quarn::FindProgramFiles(program)) {
        quarn::AdaptiveParameters parameters;
        if (files->refinementSteps < 0)
            quarn::ReadAdaptiveParameterFile(quarn::AdaptiveParameterFileName(full), parameters,
                                             quarn::AdaptiveParameterRules::kSolver);
        const std::string longest = quarn::LongestOwnFileName(*files, name, parameters.MaxRefinementSteps);
        if (longest.size() > limit) {
            const std::size_t added = longest.size() - name.size();
            launch.refusal = model::Format("The project name is too long for %s: it would name its file \"%s\", "
                                           "%zu bytes, where the folder takes names of at most %zu. Save the "
                                           "project under a name of at most %zu bytes.",
                                           program.c_str(), longest.c_str(), longest.size(), limit,
                                           limit > added ? limit - added : 0);
            return launch;
        }
    }

    // File times tell nothing here: a checkout or a copy writes the files in any order. A save
    // that writes no solver files removes those of the save before, so a missing one is the
    // sign of a save whose mesh or material was refused.
    for (const char* ending : {".in", ".tem"}) {
        const fs::path file = full + ending;
        if (!fs::is_regular_file(file, error)) {
            launch.refusal = file.string() + " is missing. " + again;
            return launch;
        }
    }

    const std::string folder = FolderKey(launch.workingFolder);
    for (const auto& child : running) {
        if (!child.workingFolder.empty() && FolderKey(child.workingFolder) == folder) {
            launch.refusal = child.name + " is still running in " + launch.workingFolder +
                             "; " + program + " can start there once it has finished.";
            return launch;
        }
    }
    return launch;
}

EarlierAdaptiveRun FindEarlierAdaptiveRun(const SolverLaunch& launch) {
    EarlierAdaptiveRun run;
    static const std::string kInput = ".in";
    if (launch.input.size() <= kInput.size()) return run;
    const std::string full = launch.input.substr(0, launch.input.size() - kInput.size());
    const std::string result = full + ".out";
    std::string fault;
    const int steps = quarn::AnalysisModel::EarlierAdaptiveSteps(result, fault);
    if (steps < 2) return run;
    // A run that began on the mesh saved now went on from this save: the solvers go on from
    // its last step, as they should. One that began on another mesh is of an earlier model.
    if (RunBeganOnMesh(result, full + ".tem")) return run;

    run.steps = steps;
    run.files.push_back(result);
    const fs::path base(full);
    const std::string name = base.filename().string();
    std::vector<std::string> stepFiles;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(base.parent_path(), error)) {
        const std::string file = entry.path().filename().string();
        // "<name>_<k>." with k a step of that run.
        if (file.compare(0, name.size() + 1, name + "_") != 0) continue;
        const std::size_t digits = name.size() + 1;
        std::size_t end = digits;
        while (end < file.size() && file[end] >= '0' && file[end] <= '9') ++end;
        if (end == digits || end - digits > 9 || end >= file.size() || file[end] != '.') continue;
        const int k = std::stoi(file.substr(digits, end - digits));
        if (k >= 1 && k < steps && entry.is_regular_file(error)) stepFiles.push_back(entry.path().string());
    }
    std::sort(stepFiles.begin(), stepFiles.end());
    run.files.insert(run.files.end(), stepFiles.begin(), stepFiles.end());

    run.question = model::Format("An earlier adaptive run of %d refinement steps, older than the saved project, is in "
                          "%s; a solver would analyse its last refined mesh %s_%d.tem instead of the mesh just "
                          "saved.\nRemove that run's files before starting?\n",
                          steps, launch.workingFolder.c_str(), name.c_str(), steps - 1);
    for (const std::string& file : run.files) run.question += "\n" + fs::path(file).filename().string();
    return run;
}

std::string RemoveEarlierAdaptiveRun(const EarlierAdaptiveRun& run) {
    for (const std::string& file : run.files) {
        std::error_code error;
        fs::remove(file, error);
        if (error) return "Could not remove " + file + ": " + error.message() + ".";
    }
    return std::string();
}

std::string NotStartedAfterSaveText(const std::string& program) {
    return program + " was not started: the save did not write all of the project's files.";
}

std::vector<std::string> SolverArguments(const std::string& programPath,
                                         const SolverLaunch& launch) {
    return {programPath, launch.input};
}

std::string FinishedText(const quarn::platform::FinishedProcess& end) {
    std::string text;
    if (end.exited)
        text = end.name + " finished (exit status " + std::to_string(end.exitStatus) + ")";
    else if (end.signal != 0)
        text = end.name + " was ended by signal " + std::to_string(end.signal) + " (" +
               strsignal(end.signal) + ")";
    else
        text = end.name + " finished";
    if (!end.logPath.empty())
        text += "; output in " + end.logPath;
    return text;
}

std::string AdaptiveParameterPath(const std::string& basePath) {
    return basePath.empty() ? std::string() : quarn::AdaptiveParameterFileName(basePath);
}

std::string NoParameterFileText() {
    return "The adaptive parameters are kept beside the project: save it with \"Save project\" "
           "first.";
}

std::string LoadAdaptiveParameters(const std::string& path, LaunchSettings& settings) {
    quarn::AdaptiveParameters values = settings.Parameters();
    const quarn::AdaptiveParameterRead read = quarn::ReadAdaptiveParameterFile(path, values);
    settings.SetParameters(values);
    if (!read.error.empty())
        return read.error;
    std::string text;
    for (const std::string& problem : read.problems)
        text += (text.empty() ? "" : "\n") + problem;
    return text;
}

std::string SaveAdaptiveParameters(const std::string& path, const LaunchSettings& settings) {
    return quarn::WriteAdaptiveParameterFile(path, settings.Parameters());
}

}  // namespace brisel
