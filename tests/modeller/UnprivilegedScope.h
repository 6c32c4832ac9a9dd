// For tests whose point is a file or folder the user may not read or write, which root reads
// and writes all the same: inside the scope this process checks files as an unprivileged
// account (nobody, nogroup, no supplementary groups), and is root again afterwards. Only a
// test running as root can do so (Possible()); the test sets up files and modes as root first.
#pragma once

#include <vector>

#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quarn_test {

class UnprivilegedScope {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    static bool Possible() { return ::geteuid() == 0; }

    UnprivilegedScope() {
        const int count = ::getgroups(0, nullptr);
        groups_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (count > 0 && ::getgroups(count, groups_.data()) != count) groups_.clear();
        gid_ = ::getegid();
        // Groups first: once the user is not root, neither may be changed.
        active_ = ::setgroups(0, nullptr) == 0 && ::setegid(kGid) == 0 && ::seteuid(kUid) == 0;
        EXPECT_TRUE(active_) << "cannot act as the unprivileged account";
    }
    ~UnprivilegedScope() {
        const bool back = ::seteuid(0) == 0 && ::setegid(gid_) == 0 && ::setgroups(groups_.size(), groups_.data()) == 0;
        EXPECT_TRUE(back) << "cannot become root again";
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    std::vector<gid_t> groups_;
    gid_t gid_ = 0;
    bool active_ = false;
};

}  // namespace quarn_test
