// Starting the suite's programs as separate processes: found beside the running executable
// or on PATH, started with an argument vector (never through a shell), in a working folder
// of their own, and reaped without blocking once they end.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace quarn::platform {

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::string ExecutableFolder();

// The absolute folders of a PATH value in order. Empty and relative entries are left out:
// they stand for the current folder, which is never searched.
std::vector<std::string> AbsoluteSearchFolders(const std::string& pathValue);

struct ProgramLookup {
    std::string path;   // the program found; empty when none was
    std::string error;  // why none was found; empty when one was
};

// Looks for a plain program name in `besideFolder`, then in the absolute folders of
// `pathValue`. The first executable regular file wins; when a file of that name exists but
// none is executable, the first such file is given, so that starting it names the program
// and the reason. When nothing is found the error reads
// "<program> was not found beside <owner> (<besideFolder>) or on PATH."
ProgramLookup FindProgram(const std::string& program, const std::string& besideFolder,
                          const std::string& pathValue, const std::string& owner);

// FindProgram beside the running executable and on the process's own PATH.
ProgramLookup FindSuiteProgram(const std::string& program, const std::string& owner);

struct StartRequest {
    std::string program;              // the path of the program to start
    std::vector<std::string> args;    // the whole argument vector, argv[0] included
    std::string workingFolder;        // the child's working folder; empty: the caller's
    std::string logPath;              // standard output and error, truncated first; empty:
                                      // the caller's own standard output and error
};

struct StartedProcess {
    pid_t pid = -1;     // -1 when the program did not start
    std::string error;  // "Could not start <program>: <reason>", or about the log file
};

// Starts the program with standard input from /dev/null, standard output and error in the
// log, the default signal handling and an empty signal mask, and no other descriptor of the
// caller. The caller's working folder never changes.
StartedProcess StartProcess(const StartRequest& request);

// One child that ended.
struct FinishedProcess {
    pid_t pid = -1;
    std::string name;           // as given to Add
    std::string workingFolder;  // as given to Add
    std::string logPath;        // as given to Add
    bool exited = false;        // true: ended by itself with exitStatus
    int exitStatus = 0;
    int signal = 0;             // the signal that ended it, when it did not exit
};

// The children a program started and has not yet seen end. Poll reaps those that ended
// without waiting for the others; children still running when this goes away are left to
// run on.
class ChildProcesses {
public:
    struct Child {
        pid_t pid = -1;
        std::string name;
        std::string workingFolder;
        std::string logPath;
    };

    // Starts the request and, when it started, keeps the child under `name`.
    StartedProcess Start(const std::string& name, const StartRequest& request);
    void Add(const Child& child);
    // The children that ended since the last poll, in the order they were started.
    std::vector<FinishedProcess> Poll();
    const std::vector<Child>& Running() const { return running_; }

private:
    std::vector<Child> running_;
};

}  // namespace quarn::platform
