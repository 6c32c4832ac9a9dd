// A path names what the system finds when it follows it part by part: "a/link/.." is the
// folder above the link's target. Made absolute, a path keeps its ".."; a folder a dialog
// starts in is the one the system resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/PathNames.h"
#include "tests/support/TestSupport.h"

using namespace quarn::platform;
namespace fs = std::filesystem;

namespace {

TEST(PathNames, ALinkBeforeDotDotIsFollowedNotShortenedAsText) {
    quarn_test::ScopedTempDir dir;
    const std::string root = fs::canonical(dir.Path()).string();
    // a/link -> ../b/c: "a/link/.." is b, not a.
    fs::create_directories("a");
    fs::create_directories("b/c");
    fs::create_symlink("../b/c", "a/link");

    const struct {
        std::string path, absolute;
    } cases[] = {
        {"a/link/../r.out", root + "/a/link/../r.out"},
        {"./a//link/./../r.out", root + "/a/link/../r.out"},
        {"a/link/../", root + "/a/link/../"},
        {"a/.", root + "/a/"},
        {root + "/a/link/../r.out", root + "/a/link/../r.out"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;

    EXPECT_EQ(ResolvedFolder("a/link/.."), root + "/b");
    EXPECT_EQ(ResolvedFolder(root + "/a/link/../"), root + "/b");
    EXPECT_EQ(ResolvedFolder("a/link"), root + "/b/c");
    EXPECT_EQ(ResolvedFolder(""), root);
    // What names no folder gives none: the dialog then starts where the toolkit chooses.
    quarn_test::WriteFile("b/file", "x");
    EXPECT_EQ(ResolvedFolder("b/file"), "");
    EXPECT_EQ(ResolvedFolder("missing"), "");
}

}  // namespace
