// Shared helpers of the test programs: temporary folders, files, running programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarn_test {

// Sets an environment variable (or, with a null value, removes it) for the lifetime of the
// object, and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh temporary folder that becomes the current directory for the lifetime of the
// object; the previous directory is restored and the folder removed afterwards.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Ends the test program with a message when it is still inside the object's scope after
// `seconds`: for calls that must return at once whatever stands at a path (a reader that
// opened a named pipe would wait for a writer for ever, one that read /dev/zero never ends).
class TimeLimit {
public:
    explicit TimeLimit(unsigned seconds);
    ~TimeLimit();
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
};

// What stands in a file's place in the tests of readers that take regular files only.
enum class NotAFile { NamedPipe, DeviceLink, Folder };
// Makes it at the path: a named pipe that no one writes to, a symbolic link to /dev/zero
// (a device that never ends), or a folder.
void MakeNotAFile(const std::string& path, NotAFile kind);

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
long FileSize(const std::string& path);

struct RunResult {
    int exitCode = -1;      // exit status, or -1 when the program did not exit by itself
    int signal = 0;         // the signal that ended the program, 0 when it exited
    bool timedOut = false;  // killed because it outlived its time
    std::string output;     // standard output and standard error, interleaved
    // The program's peak resident memory as the system reports it. The program starts as a
    // copy of this process, so the figure is at least this process's own peak so far.
    long peakKiB = 0;
};

// Caps the size of the files this process writes at `bytes` for the lifetime of the object,
// with SIGXFSZ ignored, so that a write beyond the cap fails (EFBIG) rather than ending the
// process; both are put back afterwards. Applied() is false, and nothing is changed, where
// a cap at or below `bytes` was already in force.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    bool Applied() const { return applied_; }

private:
    bool applied_ = false;
    unsigned long long before_ = 0;
    void (*handler_)(int) = nullptr;
};

// Starts every program that RunProgram runs, for the lifetime of the object, as another
// account: for tests whose point is a file or folder the user may not read or write, which
// root reads and writes all the same. Active() is false, and programs run as this process,
// where this process is not root (it is then unprivileged already, and cannot become
// another user). Where a virtual X server's authority file is named in XAUTHORITY, it is
// given to that account for the lifetime of the object, so that window programs still
// reach their display.
struct Account {
    unsigned uid = 65534;                // nobody
    unsigned gid = 65534;                // nogroup
    std::vector<unsigned> groups;        // supplementary groups
};
class ScopedRunAs {
public:
    explicit ScopedRunAs(Account account = {});
    ~ScopedRunAs();
    ScopedRunAs(const ScopedRunAs&) = delete;
    ScopedRunAs& operator=(const ScopedRunAs&) = delete;
    bool Active() const { return active_; }
    // The account programs run as now, if not this process's own.
    static const Account* Current();

private:
    bool active_ = false;
    std::string authority_;
    unsigned authorityUid_ = 0, authorityGid_ = 0;
};

// Runs a program with an argument vector (no shell) in the current directory; kills it
// after timeoutSeconds. Its standard input is a pipe that stays open and silent until the
// program ends, so a program that waits for input runs into the timeout instead of reading
// end-of-file. A sanitizer's report ends the program by a signal, so that it cannot pass
// for an exit status of its own. A non-zero addressSpaceLimit caps the program's virtual
// memory at that many bytes, so that running out of memory can be tried without using it
// up (a sanitizer build reserves far more address space than any such cap: skip there).
// Inside a ScopedRunAs, the program runs as that account.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     int timeoutSeconds = 60, unsigned long long addressSpaceLimit = 0);

// True in a build with AddressSanitizer, whose programs cannot run under an address-space cap.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// Path of a program built by this tree.
std::string BinaryPath(const std::string& name);

// Splits text into whitespace-separated tokens.
std::vector<std::string> Tokens(const std::string& text);

// Replaces every console time stamp ("14:03:27.045, Sun Dec 13, 2026") by "<time>".
std::string MaskTimeStamps(const std::string& text);

// The energies a solver program's console prints ("Block energy: <figure>"), one a pass in
// order, as printed: every program of the suite prints its block energy so.
std::vector<double> PrintedBlockEnergies(const std::string& console);

}  // namespace quarn_test
