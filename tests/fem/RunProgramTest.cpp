// The way the tests start programs: a program that waits for input must not go on, and a
// crash must not pass for an exit status.
#include <csignal>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace quarn_test;

TEST(RunProgram, AProgramWaitingForInputRunsIntoTheTimeout) {
    // cat ends at once on end-of-file; on a held standard input it waits for ever.
    const RunResult r = RunProgram("/bin/cat", {}, 1);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.signal, SIGKILL);
}

TEST(RunProgram, ExitStatusAndSignalAreToldApart) {
    const struct {
        const char* script;
        int exitCode, signal;
    } cases[] = {
        {"exit 1", 1, 0},
        {"exit 0", 0, 0},
        {"kill -SEGV $$", -1, SIGSEGV},
        {"kill -ABRT $$", -1, SIGABRT},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram("/bin/sh", {"-c", c.script}, 30);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(r.signal, c.signal) << c.script;
        EXPECT_FALSE(r.timedOut) << c.script;
    }
}
