/*
 * Gives tests scoped changes to process state, each undone by its destructor: environment
 * variables, the file-size limit, the working folder, the account programs run under, and an
 * alarm. RunProgram starts a built program and collects its status and output. ScopedRunAs shares
 * its account with RunProgram through one global, and ChildEnvironment copies the current
 * environment, so settings made by live scoped objects reach the programs started. MaskTimeStamps
 * and PrintedBlockEnergies turn captured console text into comparable values.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <thread>

extern char** environ;

namespace quarn_test {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is kept only when set, so the destructor can tell a variable to restore from
    // one to remove.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes) {
    rlimit limit{};
    // This only lowers the limit: when it is already finite and at or below `bytes`, nothing
    // changes and the destructor does nothing.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bytes))
        return;
    before_ = limit.rlim_cur;
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG rather than end the process;
    // programs started meanwhile inherit both the limit and the ignored signal across exec.
    handler_ = signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    // A failed setrlimit puts the old handler back at once, and applied_ stays false so the
    // destructor leaves both alone.
    if (!applied_) signal(SIGXFSZ, handler_);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    if (!applied_) return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = before_;
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, handler_);
}

ScopedTempDir::ScopedTempDir() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
    // The working folder changes for the whole process, so relative paths in later calls and in
    // started programs point into the new folder.
    std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ec;
    // Leaving the folder comes before removing it, and the error_code overloads keep the
    // destructor from throwing.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

namespace {
const Account* gRunAs = nullptr;
}  // namespace

ScopedRunAs::ScopedRunAs(Account account) {
    // Switching accounts needs root; without root, or while another instance is active, this
    // object stays inactive and its destructor does nothing.
    if (geteuid() != 0 || gRunAs) return;
    gRunAs = new Account(std::move(account));
    active_ = true;
    if (const char* authority = std::getenv("XAUTHORITY")) {
        struct stat st{};
        // The display authority file is given to the account so programs run under it can read it,
        // and its old owner is kept for the destructor.
        if (stat(authority, &st) == 0 && chown(authority, gRunAs->uid, gRunAs->gid) == 0) {
            authority_ = authority;
            authorityUid_ = st.st_uid;
            authorityGid_ = st.st_gid;
        }
    }
}

ScopedRunAs::~ScopedRunAs() {
    if (!active_) return;
    if (!authority_.empty() && chown(authority_.c_str(), authorityUid_, authorityGid_) != 0) {
        // The display ends with the test; an authority file left to the account does no harm.
    }
    // Clearing the global makes RunProgram start programs under the current account again.
    delete gRunAs;
    gRunAs = nullptr;
}

const Account* ScopedRunAs::Current() { return gRunAs; }

namespace {

void OnTimeLimit(int) {
    // Only write and _exit run here, both callable from a signal handler; the exit status is 1, or
    // 2 when the message cannot be written.
    static const char kText[] = "\nThe time limit ran out: a call that should return at once is still waiting.\n";
    if (write(STDERR_FILENO, kText, sizeof kText - 1) < 0) _exit(2);
    _exit(1);
}

}  // namespace

TimeLimit::TimeLimit(unsigned seconds) {
    // The handler stays installed after the destructor, which only cancels the pending alarm; a
    // second TimeLimit replaces the first one's alarm.
    signal(SIGALRM, OnTimeLimit);
    alarm(seconds);
}

TimeLimit::~TimeLimit() { alarm(0); }

void MakeNotAFile(const std::string& path, NotAFile kind) {
    bool made = false;
    switch (kind) {
    case NotAFile::NamedPipe: made = mkfifo(path.c_str(), 0600) == 0; break;
    case NotAFile::DeviceLink: made = symlink("/dev/zero", path.c_str()) == 0; break;
    // create_directory returns false when the path already exists, which throws like the other two
    // failures.
    case NotAFile::Folder: made = std::filesystem::create_directory(path); break;
    }
    if (!made) throw std::runtime_error("cannot make " + path);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

long FileSize(const std::string& path) {
    std::error_code ec;
    auto s = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long>(s);
}

namespace {

// The environment of a started program: this one's, with the sanitizers told to end the
// program by abort() after a report rather than by exit status 1, which the programs use
// for their own failures. Settings already present come later and so keep the last word.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    bool asan = false, ubsan = false;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // For example, "ASAN_OPTIONS=detect_leaks=0" becomes
        // "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0".
        for (auto [name, seen] : {std::pair<const char*, bool*>{"ASAN_OPTIONS=", &asan}, {"UBSAN_OPTIONS=", &ubsan}}) {
            const std::size_t n = std::char_traits<char>::length(name);
            if (entry.compare(0, n, name) == 0) {
                entry.insert(n, "abort_on_error=1:");
                *seen = true;
            }
        }
        env.push_back(entry);
    }
    if (!asan) env.push_back("ASAN_OPTIONS=abort_on_error=1");
    if (!ubsan) env.push_back("UBSAN_OPTIONS=abort_on_error=1");
    return env;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     int timeoutSeconds, unsigned long long addressSpaceLimit) {
    RunResult result;
    char outTemplate[] = "/tmp/quarn-run-XXXXXX";
    // The output goes to a temporary file that is unlinked at once, so it leaves no name behind
    // and stays readable through outFd.
    const int outFd = mkostemp(outTemplate, O_CLOEXEC);
    if (outFd < 0) throw std::runtime_error("mkstemp failed");
    unlink(outTemplate);
    // Neither end may leak into the program (or into others started meanwhile) other than
    // as its standard input: an inherited write end would keep the pipe open on its own.
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        close(outFd);
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is the pipe's read end, and stdout and stderr share the output file, so their
    // text interleaves in writing order.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outFd, 2);

    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = ChildEnvironment();
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int rc = 0;
    const Account* account = ScopedRunAs::Current();
    std::vector<gid_t> groups;
    // The group list is copied before fork so the child needs no allocation.
    if (account) groups.assign(account->groups.begin(), account->groups.end());
    if (addressSpaceLimit == 0 && !account) {
        rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    } else {
        // posix_spawn sets no limits and keeps the account: the child sets both itself before
        // it becomes the program, with nothing but calls that are safe between fork and exec.
        const rlimit limit{static_cast<rlim_t>(addressSpaceLimit), static_cast<rlim_t>(addressSpaceLimit)};
        pid = fork();
        if (pid == 0) {
            if (dup2(input[0], 0) < 0 || dup2(outFd, 1) < 0 || dup2(outFd, 2) < 0) _exit(127);
            if (addressSpaceLimit != 0 && setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
            // Groups and group id are set before the user id, since after setuid the process can
            // no longer change them; any failure ends the child with 127.
            if (account && (setgroups(groups.size(), groups.data()) != 0 || setgid(account->gid) != 0 ||
                            setuid(account->uid) != 0))
                _exit(127);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        rc = pid < 0 ? errno : 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent writes nothing and keeps the write end open until the child has ended.
    close(input[0]);
    if (rc != 0) {
        close(input[1]);
        close(outFd);
        throw std::runtime_error("cannot start " + program);
    }

    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // This polls every 5 ms; after the deadline the child is killed and then reaped with a
        // blocking wait so no zombie is left.
        const pid_t w = wait4(pid, &status, WNOHANG, &usage);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(input[1]);
    // exitCode is set only for a normal exit, and signal only when a signal ended the child; on
    // Linux ru_maxrss is in KiB.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.peakKiB = usage.ru_maxrss;
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);

    if (result.timedOut) result.output = "(killed after timeout)\n";
    // The child's writes moved the shared file offset, so reading starts again from the beginning.
    lseek(outFd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(outFd, buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    close(outFd);
    return result;
}

std::string BinaryPath(const std::string& name) { return std::string(QUARN_BIN_DIR) + "/" + name; }

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

std::string MaskTimeStamps(const std::string& text) {
    // d digit, D digit or blank, A upper-case letter, a lower-case letter, anything else itself.
    static const std::string shape = "dd:dd:dd.ddd, Aaa Aaa Dd, dddd";
    auto fits = [&](std::size_t at) {
        // A stamp must fit whole, and D lets a one-digit day be padded with a blank.
        if (at + shape.size() > text.size()) return false;
        for (std::size_t k = 0; k < shape.size(); ++k) {
            const unsigned char c = static_cast<unsigned char>(text[at + k]);
            const char s = shape[k];
            const bool ok = s == 'd'   ? std::isdigit(c) != 0
                            : s == 'D' ? (std::isdigit(c) != 0 || c == ' ')
                            : s == 'A' ? std::isupper(c) != 0
                            : s == 'a' ? std::islower(c) != 0
                                       : c == static_cast<unsigned char>(s);
            if (!ok) return false;
        }
        return true;
    };
    std::string out;
    // Matches are replaced left to right without overlap, and the scan resumes right after each
    // masked stamp.
    for (std::size_t i = 0; i < text.size();) {
        if (fits(i)) {
            out += "<time>";
            i += shape.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::vector<double> PrintedBlockEnergies(const std::string& console) {
    static const std::string label = "Block energy: ";
    std::vector<double> energies;
    // strtod gives 0.0 when no number follows a label, so every label adds exactly one entry.
    for (std::size_t at = console.find(label); at != std::string::npos; at = console.find(label, at + 1))
        energies.push_back(std::strtod(console.c_str() + at + label.size(), nullptr));
    return energies;
}

}  // namespace quarn_test
