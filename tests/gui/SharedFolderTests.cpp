// A folder a group shares: the folder is one member's and the group's, mode 775, the project's
// files a second member's and the group's, mode 664. Members save the project in turn, each
// through Brisel running as that member: every save goes through, and the files stay the
// group's, mode 664, each the last writer's (only the superuser may give a file away).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kGroup = 60100;
const char* const kEndings[] = {".proj", ".tem", ".in"};

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST_F(BriselGui, MembersOfAGroupSaveAProjectInTurnAndItsFilesStayTheGroups) {
    if (geteuid() != 0) GTEST_SKIP() << "the members are accounts of their own, which only root can set up";
    const Account owner{60101, 60101, {kGroup}}, second{60102, 60102, {kGroup}}, third{60103, 60103, {kGroup}};
    // The members pass through the test's folder, and through the server's own to the
    // authority file ScopedRunAs hands to each of them.
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->Running()) << display_->Error();
    ASSERT_EQ(chmod(fs::path(display_->AuthorityFile()).parent_path().c_str(), 0711), 0);
    const std::string shared = File("shared");
    fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", shared);
    ASSERT_EQ(chown(shared.c_str(), owner.uid, kGroup), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0775), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
        ASSERT_EQ(chown(entry.path().c_str(), second.uid, kGroup), 0);
        ASSERT_EQ(chmod(entry.path().c_str(), 0664), 0);
    }

    // The third member saves, then the second, then the third again; each meshes first, so
    // that every file of the project is written anew.
    for (const Account* member : {&third, &second, &third}) {
        const std::string who = std::to_string(member->uid);
        SCOPED_TRACE(who);
        // A home of the member's own for what the toolkit and the program keep there.
        const std::string home = File("home" + who);
        fs::create_directories(home);
        ASSERT_EQ(chown(home.c_str(), member->uid, member->gid), 0);
        const ScopedEnv homeEnv("HOME", home.c_str()), config("XDG_CONFIG_HOME", home.c_str()),
            data("XDG_DATA_HOME", home.c_str()), cache("XDG_CACHE_HOME", home.c_str());
        const ScopedRunAs as(*member);
        ASSERT_TRUE(as.Active());
        Run({"pane:drawing", PostCommand(brisel::ID_DISCRETE_DOMAIN), "file:" + shared + "/plate.proj",
             PostCommand(brisel::ID_SAVE_PROJECT), "dump:" + home + "/saved.txt"},
            shared + "/plate.proj");
        const State saved = ReadState(home + "/saved.txt");
        EXPECT_EQ(saved.count("message"), 0u) << saved.at("message");
        EXPECT_EQ(saved.at("doc.modified"), "0");
        for (const char* ending : kEndings) {
            const struct stat st = StatOf(shared + "/plate" + ending);
            EXPECT_EQ(st.st_uid, member->uid) << ending;
            EXPECT_EQ(st.st_gid, kGroup) << ending;
            EXPECT_EQ(st.st_mode & 07777, 0664u) << ending;
        }
        EXPECT_EQ(StatOf(shared + "/material.mat").st_gid, kGroup);
    }
}

}  // namespace
