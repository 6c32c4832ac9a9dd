/*
 * Finds the suite's programs and starts them with posix_spawn, then keeps track of them until they
 * end. FindSuiteProgram puts the running executable's folder (ExecutableFolder) in front of the
 * absolute PATH folders (AbsoluteSearchFolders) and passes them to FindProgram, whose path goes
 * into a StartRequest. StartProcess opens the log first, then builds the spawn file actions and
 * attributes, then spawns; the LogFile and SpawnSetup guards undo what was set up on every early
 * return. ChildProcesses::Start records each child that started, and Poll, called again and again,
 * drops each child once waitpid reports that it ended.
 */
#include "platform/ProcessStarter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The caller's environment, passed unchanged to every child.
extern char** environ;

namespace quarn::platform {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// 1: an executable regular file; 0: a regular file that cannot be executed; -1: none.
int Candidate(const std::string& path) {
    // stat follows links, so a link to an executable regular file counts as that file; access then
    // checks execute permission for the real user.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return access(path.c_str(), X_OK) == 0 ? 1 : 0;
}

// One slash between folder and name: "/" and "ls" give "/ls", and "/usr/bin" and "ls" give
// "/usr/bin/ls".
std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Owns a set of spawn file actions and attributes for the length of one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // Each flag is set only once its init succeeded, so the destructor destroys just what was
    // made.
    bool haveActions = false;
    bool haveAttributes = false;

    ~SpawnSetup() {
        if (haveActions)
            posix_spawn_file_actions_destroy(&actions);
        if (haveAttributes)
            posix_spawnattr_destroy(&attributes);
    }
};

// The log is opened here rather than in the child, so that a log that cannot be written is
// told apart from a program that cannot be started.
// A log this start created goes again when the program does not start.
class LogFile {
public:
    ~LogFile() {
        if (fd_ >= 0)
            close(fd_);
        if (created_ && !kept_)
            unlink(path_.c_str());
    }
    int Open(const std::string& path) {
        path_ = path;
        // O_EXCL makes this open fail on an existing file, which tells whether this start made the
        // log; only then is created_ set and the file unlinked when the start fails. An existing
        // log is opened again with O_TRUNC and stays whatever happens.
        fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        created_ = fd_ >= 0;
        if (fd_ < 0 && errno == EEXIST)
            fd_ = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        // 0 on success, else the errno of the open that failed last.
        return fd_ >= 0 ? 0 : errno;
    }
    int fd() const { return fd_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

}  // namespace

std::string ExecutableFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        // readlink neither terminates the text nor reports that it was cut, so a result that fills
        // the buffer is taken as possibly cut and read again into twice the room (256, then 512,
        // and on).
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A program at "/prog" gives "/", not an empty folder.
    return slash == 0 ? "/" : buffer.substr(0, slash);
}

std::vector<std::string> AbsoluteSearchFolders(const std::string& pathValue) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = pathValue.find(':', start);
        // Example: "/usr/bin::bin:/opt/" gives "/usr/bin" and "/opt/"; the empty entry and "bin"
        // are left out, and a trailing colon adds one more empty entry.
        const std::string entry = pathValue.substr(
            start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!entry.empty() && entry.front() == '/')
            folders.push_back(entry);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return folders;
}

ProgramLookup FindProgram(const std::string& program, const std::string& besideFolder,
                          const std::string& pathValue, const std::string& owner) {
    std::vector<std::string> folders;
    if (!besideFolder.empty())
        folders.push_back(besideFolder);
    for (std::string& folder : AbsoluteSearchFolders(pathValue))
        folders.push_back(std::move(folder));

    ProgramLookup result;
    std::string notExecutable;
    // An empty name, or one holding a slash, is not searched for and ends in the not-found error.
    if (!program.empty() && program.find('/') == std::string::npos) {
        for (const std::string& folder : folders) {
            const std::string path = Join(folder, program);
            const int kind = Candidate(path);
            if (kind == 1) {
                result.path = path;
                return result;
            }
            // Only the first non-executable file is remembered; an executable one later in the
            // order still wins over it.
            if (kind == 0 && notExecutable.empty())
                notExecutable = path;
        }
    }
    if (!notExecutable.empty()) {
        // The error stays empty here, so the caller goes on to start this file and StartProcess
        // reports why that fails.
        result.path = notExecutable;
        return result;
    }
    result.error =
        program + " was not found beside " + owner + " (" + besideFolder + ") or on PATH.";
    return result;
}

ProgramLookup FindSuiteProgram(const std::string& program, const std::string& owner) {
    const char* path = std::getenv("PATH");
    return FindProgram(program, ExecutableFolder(), path ? path : "", owner);
}

StartedProcess StartProcess(const StartRequest& request) {
    StartedProcess result;
    const std::string failure = "Could not start " + request.program + ": ";
    // argv[0] is required; an empty vector fails with the EINVAL text before the log is touched.
    if (request.args.empty()) {
        result.error = failure + Reason(EINVAL);
        return result;
    }

    LogFile log;
    if (!request.logPath.empty()) {
        // Opened before any spawn setup, so a log that cannot be written gets its own message and
        // no spawn is tried.
        if (const int error = log.Open(request.logPath)) {
            result.error = "Could not create " + request.logPath + ": " + Reason(error);
            return result;
        }
    }

    SpawnSetup setup;
    int error = posix_spawn_file_actions_init(&setup.actions);
    setup.haveActions = error == 0;
    if (error == 0) {
        error = posix_spawnattr_init(&setup.attributes);
        setup.haveAttributes = error == 0;
    }
    // Each step runs only while every earlier one succeeded; the first error is reported once,
    // below.
    if (error == 0)
        error = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null",
                                                 O_RDONLY, 0);
    // The log's own descriptor is close-on-exec, but the copies dup2 makes on 1 and 2 are not, so
    // only those reach the program.
    if (error == 0 && log.fd() >= 0) {
        error = posix_spawn_file_actions_adddup2(&setup.actions, log.fd(), STDOUT_FILENO);
        if (error == 0)
            error = posix_spawn_file_actions_adddup2(&setup.actions, log.fd(), STDERR_FILENO);
    }
    // Whatever else the caller has open (windows, sockets, the log itself) stays with it.
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    if (error == 0 && !request.workingFolder.empty())
        error = posix_spawn_file_actions_addchdir_np(&setup.actions,
                                                     request.workingFolder.c_str());
    // A GUI toolkit blocks and catches signals of its own; the child starts clean.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&setup.attributes, &none);
    // Every signal goes back to its default action in the child, not only those the caller
    // catches.
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // The mask and default sets take effect only with these flags set.
    if (error == 0)
        error = posix_spawnattr_setflags(&setup.attributes,
                                         POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error != 0) {
        result.error = failure + Reason(error);
        return result;
    }

    // The pointers borrow the strings of request.args, which outlive the spawn; posix_spawn does
    // not change them, and the const_cast only fits its signature.
    std::vector<char*> argv;
    argv.reserve(request.args.size() + 1);
    for (const std::string& arg : request.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn takes the program as a path and does no PATH search, so the path FindProgram
    // gave is the one started.
    error = posix_spawn(&pid, request.program.c_str(), &setup.actions, &setup.attributes,
                        argv.data(), environ);
    if (error != 0) {
        result.error = failure + Reason(error);
        return result;
    }
    // From here the log stays, even when this start created it.
    log.Keep();
    result.pid = pid;
    return result;
}

StartedProcess ChildProcesses::Start(const std::string& name, const StartRequest& request) {
    // Only a child that started, with a positive pid, is kept; the result, failure text included,
    // is passed back either way.
    StartedProcess started = StartProcess(request);
    if (started.pid > 0)
        Add({started.pid, name, request.workingFolder, request.logPath});
    return started;
}

void ChildProcesses::Add(const Child& child) { running_.push_back(child); }

std::vector<FinishedProcess> ChildProcesses::Poll() {
    std::vector<FinishedProcess> finished;
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        pid_t done;
        do {
            // With WNOHANG, waitpid returns 0 at once for a child still running, so one poll never
            // waits; a call cut short by a signal is made again.
            done = waitpid(it->pid, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++it;
            continue;
        }
        FinishedProcess end;
        end.pid = it->pid;
        end.name = it->name;
        end.workingFolder = it->workingFolder;
        end.logPath = it->logPath;
        // done < 0: someone else has reaped it, so how it ended is not known.
        if (done > 0 && WIFEXITED(status)) {
            end.exited = true;
            end.exitStatus = WEXITSTATUS(status);
        } else if (done > 0 && WIFSIGNALED(status)) {
            end.signal = WTERMSIG(status);
        } else if (done > 0) {
            ++it;  // stopped or continued: it has not ended
            continue;
        }
        // A child whose end is unknown is reported with exited false and signal 0.
        finished.push_back(std::move(end));
        // erase returns the next child, so none is skipped or seen twice, and the children left
        // keep their start order.
        it = running_.erase(it);
    }
    return finished;
}

}  // namespace quarn::platform
