// Starting the solvers and the result viewer from the modeller, without a window: which
// program each command starts, the "Adaptive" switch, when a start is refused and why, the
// argument vector, the log and the status-bar texts, and the adaptive parameters a drawing
// view keeps.
#pragma once

#include <string>
#include <vector>

#include "kernel/AdaptiveParameterFile.h"
#include "modeller/ui/core/FrameCommands.h"
#include "platform/ProcessStarter.h"


namespace brisel {

// The result viewer, started by the main frame's command.
constexpr const char* kViewerProgram = "QuarnPost";
// Whose folder is searched first, in the message about a program not found.
constexpr const char* kLauncherName = "Brisel";

struct SolverCommand {
    int command;
    const char* program;
    bool adaptive;  // enabled while "Adaptive" is checked; the others while it is not
};

// The eight solver commands in menu order.
const std::vector<SolverCommand>& SolverCommands();
// Null for a command that starts no solver.
const SolverCommand* FindSolverCommand(int command);

// What a drawing view keeps for the launcher; none of it goes into the project.
struct LaunchSettings {
    int m_bAdaptive = 1;
    double m_dRefineFraction = 0.1;
    int m_nIndicator = 0;
    double m_dScalingUpdate = 0.5;
    double m_dUnrefinementScaling = 1.0;
    double m_dAllowableError = 0.07;
    int m_nAllowableSteps = 5;

    quarn::AdaptiveParameters Parameters() const;
    void SetParameters(const quarn::AdaptiveParameters& values);
};

// The solver commands, "Adaptive" (checked while set) and "Adaptive Parameter";
// `handled` is false for the others.
CommandState LaunchCommandState(int command, const LaunchSettings& settings);
// One choice of "Adaptive".
void ToggleAdaptive(LaunchSettings& settings);

// A solver start worked out from the document's base path; `refusal` is set when it must
// not start, and says why.
struct SolverLaunch {
    std::string refusal;
    std::string program;        // the plain name, e.g. "QuarnAppFEM"
    std::string input;          // the absolute base path + ".in"
    std::string workingFolder;  // the project's folder: the block files land there
    // base path + "." + program + ".log", the project's name cut (at the start of a UTF-8
    // character) so that the log's name fits the folder's limit
    std::string logPath;
};

// Refused without a base path (a project never saved), when the project's name holds a '.'
// (the solvers cut a name at its first '.'), when a file the program names after the
// project ("<name>ESRPIM.out", the step files of an adaptive run) would not fit the folder's
// name limit, when the ".in" or ".tem" file is missing (the
// last save wrote no solver files and removed those of the save before), and when one of
// `running` works in the project's folder (its block files would be overwritten). File
// times are never compared: a checkout or a copy writes the files in any order.
SolverLaunch PlanSolverLaunch(const std::string& program, const std::string& basePath,
                              const std::vector<quarn::platform::ChildProcesses::Child>&
                                  running = {});

// An earlier adaptive run whose last refined mesh a solver would analyse in place of the mesh
// saved: the solvers go on from "<name>_<k>.tem" while "<name>.out" holds k + 1 steps. It
// counts only when "<name>.out" holds more than one step and its first step is not the mesh
// "<name>.tem" holds now (the run began on the mesh of an earlier save, or of another model).
struct EarlierAdaptiveRun {
    int steps = 0;
    // "<name>.out", then that run's step files "<name>_<k>.*" (k from 1 to steps - 1), in
    // the project's folder; empty when there is no such run.
    std::vector<std::string> files;
    // The question whether to remove them before the start, naming them.
    std::string question;
};
EarlierAdaptiveRun FindEarlierAdaptiveRun(const SolverLaunch& launch);
// Removes the run's files; empty on success, else the reason, naming the file.
std::string RemoveEarlierAdaptiveRun(const EarlierAdaptiveRun& run);
// Said when a solver command ends without a start because the offered save did not write
// every file of the project.
std::string NotStartedAfterSaveText(const std::string& program);

// {program path, input}: the path goes unquoted and whole, blanks and all.
std::vector<std::string> SolverArguments(const std::string& programPath,
                                         const SolverLaunch& launch);

// The status-bar text once a started program has ended:
// "<program> finished (exit status N); output in <log>".
std::string FinishedText(const quarn::platform::FinishedProcess& end);

// The ".pa" file of a base path; empty without one (a project never saved), for which
// NoParameterFileText says what to do.
std::string AdaptiveParameterPath(const std::string& basePath);
std::string NoParameterFileText();

// Reads the ".pa" file into the settings before the dialog shows them; what was read stays
// even when the dialog is then cancelled. A value that is missing or bad keeps the
// setting's value. Gives the text to show: empty when there is no file or nothing was wrong
// with it, else the reason the file could not be read or one line per value kept.
std::string LoadAdaptiveParameters(const std::string& path, LaunchSettings& settings);
// Writes the settings' parameters; empty on success, else the reason naming the file.
std::string SaveAdaptiveParameters(const std::string& path, const LaunchSettings& settings);

}  // namespace brisel
