// Keeps standard input open and silent while the approximation tests run: a routine that
// waits for a key blocks until the test's timeout fails it, instead of reading end-of-file
// and passing.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class HoldStandardInput : public ::testing::Environment {
public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_GE(dup2(fds[0], STDIN_FILENO), 0);
        close(fds[0]);
        writeEnd_ = fds[1];
    }
    void TearDown() override {
        if (writeEnd_ >= 0) close(writeEnd_);
        writeEnd_ = -1;
    }

private:
    int writeEnd_ = -1;
};

[[maybe_unused]] ::testing::Environment* const kHoldStandardInput =
    ::testing::AddGlobalTestEnvironment(new HoldStandardInput);

}  // namespace
