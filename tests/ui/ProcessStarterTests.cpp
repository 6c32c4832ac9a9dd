// Finding and starting the suite's programs: the lookup beside the executable and on PATH,
// the argument vector, working folder, descriptors and log of the child, the messages of
// starts that fail, and the reaping of children that ended.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/ProcessStarter.h"
#include "tests/support/TestSupport.h"

using namespace quarn::platform;
using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

// The script only exits 0; the default owner_all makes it executable, while read-only or
// read-write permissions leave a plain file that lookup passes over or a start must reject.
void MakeProgram(const std::string& path, fs::perms perms = fs::perms::owner_all) {
    WriteFile(path, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, perms);
}

// The last record the stand-in solver appended, as key=value pairs.
std::map<std::string, std::string> LastRecord(const std::string& path) {
    std::map<std::string, std::string> record;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (line == "end")
            continue;
        // Each "pid=" line starts a new record, so only the fields after the last one survive:
        // "pid=1, argc=2, end, pid=5, argc=7, end" gives {pid=5, argc=7}.
        if (line.rfind("pid=", 0) == 0)
            record.clear();
        // Only the first '=' splits the line, so a value that itself holds '=' is kept whole.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            record[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return record;
}

std::vector<FinishedProcess> WaitForEnd(ChildProcesses& children) {
    // The loop polls up to 3000 times, 10 ms apart (about 30 seconds), and returns the first
    // non-empty batch; on timeout it returns an empty list, so the callers' size assertions stop
    // the test.
    for (int i = 0; i < 3000; ++i) {
        std::vector<FinishedProcess> ended = children.Poll();
        if (!ended.empty())
            return ended;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the child did not end";
    return {};
}

}  // namespace

TEST(ProgramLookup, OnlyAbsolutePathEntriesAreSearched) {
    // Only entries beginning with '/' are kept, in order and as written: "", ".", "bin" and the
    // trailing empty entry are dropped, and "/opt/x/" keeps its slash.
    EXPECT_EQ(AbsoluteSearchFolders("/usr/bin::.:bin:/opt/x/:"),
              (std::vector<std::string>{"/usr/bin", "/opt/x/"}));
    EXPECT_TRUE(AbsoluteSearchFolders("").empty());
}

TEST(ProgramLookup, BesideFirstThenPathNeverTheCurrentFolder) {
    ScopedTempDir dir;
    for (const char* folder : {"beside", "first", "second", "rel", "empty"})
        fs::create_directory(folder);
    const std::string root = dir.Path();
    const std::string path = root + "/first:" + root + "/second";

    MakeProgram("beside/both");
    MakeProgram("second/both");
    // Not executable, so the search goes past it to second/late.
    MakeProgram("first/late", fs::perms::owner_read | fs::perms::owner_write);
    MakeProgram("second/late");
    fs::create_directory("first/folder");
    MakeProgram("second/folder");
    MakeProgram("beside/plain", fs::perms::owner_read);
    MakeProgram("rel/here");
    // "here" exists in the current folder and under rel, so a lookup that searched either of them
    // would find it.
    MakeProgram("here");

    const struct {
        const char* program;
        std::string found;
    } cases[] = {
        {"both", root + "/beside/both"},
        {"late", root + "/second/late"},        // an executable later on beats a plain file
        {"folder", root + "/second/folder"},    // a folder of that name is no program
        {"plain", root + "/beside/plain"},      // found, so its start can say why it fails
    };
    for (const auto& c : cases) {
        // The second argument is the folder searched before PATH; the fourth is the name the error
        // message says the program was looked for beside.
        const ProgramLookup lookup = FindProgram(c.program, root + "/beside", path, "Brisel");
        EXPECT_EQ(lookup.path, c.found) << c.program;
        EXPECT_EQ(lookup.error, "") << c.program;
    }

    // The current folder, whether named by "", "." or a relative entry, is never searched.
    const ProgramLookup here =
        FindProgram("here", root + "/empty", "::.:rel:" + path, "Brisel");
    EXPECT_EQ(here.path, "");
    EXPECT_EQ(here.error,
              "here was not found beside Brisel (" + root + "/empty) or on PATH.");
    // A name holding a slash is not looked up at all, even though root/beside/both exists.
    EXPECT_EQ(FindProgram("beside/both", root, path, "Brisel").path, "");
    // An empty beside folder still shows in the message, as "()".
    EXPECT_EQ(FindProgram("both", "", "", "the solver").error,
              "both was not found beside the solver () or on PATH.");
}

TEST(ProgramLookup, TheRunningExecutablesFolderComesFromTheSystem) {
    EXPECT_EQ(ExecutableFolder(), fs::path(BinaryPath("ui_tests")).parent_path().string());
    // The suite's programs are looked for in the running test binary's own folder, which
    // ExecutableFolder was just checked to report.
    const ProgramLookup lookup = FindSuiteProgram("quarn_fake_solver", "Brisel");
    EXPECT_EQ(lookup.path, BinaryPath("quarn_fake_solver"));
}

TEST(ProcessStarter, ChildGetsTheArgumentsFolderLogAndNothingElse) {
    ScopedTempDir dir;
    // Quotes, '$' and ';' in the folder would change under a shell, so the recorded cwd must equal
    // this text byte for byte.
    const std::string folder = dir.Path() + "/my \"dir\" 'x' $y;z";
    fs::create_directory(folder);
    const std::string base = folder + "/b\xc3\xa9 am";
    const std::string log = base + ".QuarnAppFEM.log";
    // Only the child's two lines are expected in the log afterwards, so this older content must be
    // truncated.
    WriteFile(log, "an older log that goes\n");
    ScopedEnv record("QUARN_FAKE_RECORD", dir.Path() + "/record");
    ScopedEnv status("QUARN_FAKE_EXIT", "3");

    // A descriptor of ours without close-on-exec must stay ours.
    const int stray = open("/dev/null", O_RDONLY);
    // open returns the lowest free descriptor, at least 3 while 0 to 2 are open; it is open across
    // the start, so "fds=0,1,2" below shows it was not inherited.
    ASSERT_GE(stray, 3);
    StartRequest request;
    request.program = BinaryPath("quarn_fake_solver");
    // Shell metacharacters and a final empty argument must arrive unchanged; argc of 7 shows the
    // empty one was passed.
    request.args = {request.program, base + ".in", "a;b", "$HOME", "`x`", "\"q\" 'r'", ""};
    request.workingFolder = folder;
    request.logPath = log;
    ChildProcesses children;
    const StartedProcess started = children.Start("QuarnAppFEM", request);
    close(stray);
    ASSERT_GT(started.pid, 0) << started.error;
    EXPECT_EQ(started.error, "");
    ASSERT_EQ(children.Running().size(), 1u);

    const std::vector<FinishedProcess> ended = WaitForEnd(children);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].pid, started.pid);
    EXPECT_EQ(ended[0].name, "QuarnAppFEM");
    EXPECT_EQ(ended[0].workingFolder, folder);
    EXPECT_EQ(ended[0].logPath, log);
    EXPECT_TRUE(ended[0].exited);
    EXPECT_EQ(ended[0].exitStatus, 3);
    EXPECT_TRUE(children.Running().empty());
    // Reaped: no zombie is left.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(started.pid)));

    auto r = LastRecord(dir.Path() + "/record");
    EXPECT_EQ(r["argc"], "7");
    for (std::size_t i = 0; i < request.args.size(); ++i)
        EXPECT_EQ(r["argv" + std::to_string(i)], request.args[i]) << i;
    EXPECT_EQ(r["cwd"], folder);
    EXPECT_EQ(r["fds"], "0,1,2");
    EXPECT_EQ(r["fd0"], "/dev/null");
    EXPECT_EQ(r["fd1"], log);
    EXPECT_EQ(r["fd2"], log);
    // Standard input is /dev/null, so the child reads end of file at once; standard output and
    // standard error both go to the log.
    EXPECT_EQ(r["stdin"], "eof");
    EXPECT_EQ(ReadFile(log), "standard output of " + request.program + "\nstandard error of " +
                                 request.program + "\n");
    // Our own folder never moved.
    EXPECT_EQ(fs::current_path().string(), dir.Path());
}

TEST(ProcessStarter, WithoutLogOrFolderTheChildSharesOursAndPollDoesNotWait) {
    ScopedTempDir dir;
    ScopedEnv record("QUARN_FAKE_RECORD", dir.Path() + "/record");
    // The child is expected to keep running until the file named here exists, so the first poll
    // can be seen not to block.
    ScopedEnv hold("QUARN_FAKE_HOLD", dir.Path() + "/go");
    StartRequest request;
    request.program = BinaryPath("quarn_fake_solver");
    // argv0 differs from the program path, and the check below shows the vector is passed as
    // given.
    request.args = {"QuarnPost"};
    ChildProcesses children;
    const StartedProcess started = children.Start("QuarnPost", request);
    ASSERT_GT(started.pid, 0) << started.error;
    // Still running: the poll returns at once and keeps it.
    EXPECT_TRUE(children.Poll().empty());
    EXPECT_EQ(children.Running().size(), 1u);
    // The relative name lands beside the record, because the current folder is the temporary one.
    WriteFile("go", "");
    const std::vector<FinishedProcess> ended = WaitForEnd(children);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].exitStatus, 0);
    auto r = LastRecord(dir.Path() + "/record");
    EXPECT_EQ(r["argv0"], "QuarnPost");
    EXPECT_EQ(r["cwd"], dir.Path());
    EXPECT_EQ(r["fds"], "0,1,2");
    EXPECT_EQ(r["fd0"], "/dev/null");
}

TEST(ProcessStarter, AChildEndedByASignalIsToldSo) {
    StartRequest request;
    request.program = "/bin/sh";
    // The shell signals itself, so the result is reported as a signal, not an exit.
    request.args = {"sh", "-c", "kill -TERM $$"};
    ChildProcesses children;
    ASSERT_GT(children.Start("sh", request).pid, 0);
    const std::vector<FinishedProcess> ended = WaitForEnd(children);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].exited);
    EXPECT_EQ(ended[0].signal, SIGTERM);
}

TEST(ProcessStarter, FailedStartsNameTheProgramAndTheReason) {
    ScopedTempDir dir;
    // Not executable: the start fails with Permission denied.
    MakeProgram("plain", fs::perms::owner_read | fs::perms::owner_write);
    // Executable, but its interpreter does not exist, which gives the same message as a missing
    // program.
    WriteFile("orphan", "#!/no/such/interpreter\n");
    fs::permissions("orphan", fs::perms::owner_all);
    const std::string root = dir.Path();
    const struct {
        std::string program;
        std::string log;
        std::string error;
    } cases[] = {
        {root + "/plain", root + "/plain.log",
         "Could not start " + root + "/plain: Permission denied"},
        {root + "/orphan", "", "Could not start " + root + "/orphan: No such file or directory"},
        {root + "/gone", "", "Could not start " + root + "/gone: No such file or directory"},
        {BinaryPath("quarn_fake_solver"), root + "/no/such.log",
         "Could not create " + root + "/no/such.log: No such file or directory"},
    };
    for (const auto& c : cases) {
        StartRequest request;
        request.program = c.program;
        request.args = {c.program, "x.in"};
        request.logPath = c.log;
        ChildProcesses children;
        const StartedProcess started = children.Start("x", request);
        // A failed start gives pid -1 and adds nothing to the running list.
        EXPECT_EQ(started.pid, -1) << c.program;
        EXPECT_EQ(started.error, c.error);
        EXPECT_TRUE(children.Running().empty());
        // A log made for a program that never ran does not stay.
        if (!c.log.empty()) {
            // In the first case the log is made before the start fails and must be removed; in the
            // last its folder does not exist.
            EXPECT_FALSE(fs::exists(c.log)) << c.log;
        }
    }
}
