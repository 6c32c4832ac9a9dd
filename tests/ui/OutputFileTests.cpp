// Writing a user's files: a write cut short leaves the earlier file whole and no temporary
// behind, the replaced file's permissions stay, a symbolic link is written through to its
// target, and what is not a regular file is never replaced. Also the text a window shows for
// a file name that is not UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/ui/core/BitmapFile.h"
#include "platform/OutputFile.h"
#include "platform/ReadableText.h"
#include "tests/support/TestSupport.h"

using namespace quarn::platform;
using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The old text, and a new one longer than the cap below, for each writer.
const std::string kOld = "the earlier file, which must stay whole\n";
const std::string kNew(64 * 1024, 'n');

TEST(OutputFile, AWriteCutShortLeavesTheEarlierFileWholeAndNoTemporary) {
    ScopedTempDir dir;
    // Each writer that replaces a user's file, given the path it writes.
    const struct {
        const char* name;
        bool (*write)(const std::string&);
    } writers[] = {
        {"project.proj",
         [](const std::string& p) {
             const OutputCheck check = WriteWholeFile(p, kNew);
             errno = check.error;
             return bool(check);
         }},
        {"image.bmp",
         [](const std::string& p) {
             return brisel::WriteFileBytes(p, std::vector<std::uint8_t>(kNew.begin(), kNew.end()));
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        WriteFile(w.name, kOld);
        bool written = true;
        int error = 0;
        {
            const ScopedFileSizeLimit limit(4096);
            if (!limit.Applied()) GTEST_SKIP() << "file size already limited";
            written = w.write(w.name);
            error = errno;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, EFBIG);
        EXPECT_EQ(ReadFile(w.name), kOld);
        // Without a cap the same write goes through whole.
        EXPECT_TRUE(w.write(w.name));
        EXPECT_EQ(ReadFile(w.name), kNew);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"image.bmp", "project.proj"}));

    // What went wrong, as a message shows it.
    WriteFile("plate.proj", kOld);
    OutputCheck check;
    {
        const ScopedFileSizeLimit limit(4096);
        check = WriteWholeFile("plate.proj", kNew);
    }
    EXPECT_EQ(check.problem, OutputProblem::kCannotWrite);
    EXPECT_EQ(check.Text(), "cannot be written (File too large)");
    EXPECT_EQ(check.Reason(), "File too large");
    EXPECT_EQ(ReadFile("plate.proj"), kOld);
}

TEST(OutputFile, TheReplacedFileKeepsItsPermissionsAndANewFileTakesTheUsual) {
    ScopedTempDir dir;
    for (const mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0755)}) {
        WriteFile("kept.proj", kOld);
        ASSERT_EQ(chmod("kept.proj", mode), 0);
        ASSERT_TRUE(WriteWholeFile("kept.proj", "new\n"));
        EXPECT_EQ(ReadFile("kept.proj"), "new\n");
        EXPECT_EQ(ModeOf("kept.proj"), mode);
    }
    const mode_t mask = umask(022);
    ASSERT_TRUE(WriteWholeFile("fresh.proj", "new\n"));
    umask(mask);
    EXPECT_EQ(ModeOf("fresh.proj"), mode_t(0644));
}

TEST(OutputFile, ASymbolicLinkIsWrittenThroughToItsTarget) {
    ScopedTempDir dir;
    fs::create_directories("real/deeper");
    WriteFile("real/deeper/plate.proj", kOld);
    ASSERT_EQ(chmod("real/deeper/plate.proj", 0640), 0);
    // A relative link counts from its own folder; a link to a link is followed to the end.
    fs::create_symlink("deeper/plate.proj", "real/relative.proj");
    fs::create_symlink(dir.Path() + "/real/relative.proj", "absolute.proj");
    fs::create_symlink("real/deeper/new.proj", "dangling.proj");
    EXPECT_EQ(WriteTarget("absolute.proj"), dir.Path() + "/real/deeper/plate.proj");

    ASSERT_TRUE(WriteWholeFile("absolute.proj", "through two links\n"));
    EXPECT_TRUE(fs::is_symlink("absolute.proj"));
    EXPECT_TRUE(fs::is_symlink("real/relative.proj"));
    EXPECT_EQ(ReadFile("real/deeper/plate.proj"), "through two links\n");
    EXPECT_EQ(ModeOf("real/deeper/plate.proj"), mode_t(0640));
    // A link to a file not there yet makes that file.
    ASSERT_TRUE(WriteWholeFile("dangling.proj", "made\n"));
    EXPECT_TRUE(fs::is_symlink("dangling.proj"));
    EXPECT_EQ(ReadFile("real/deeper/new.proj"), "made\n");
    EXPECT_EQ(Names("real/deeper"), (std::vector<std::string>{"new.proj", "plate.proj"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"absolute.proj", "dangling.proj", "real"}));
}

TEST(OutputFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten) {
    ScopedTempDir dir;
    fs::create_directory("folder.proj");
    ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
    const struct {
        const char* path;
        OutputProblem problem;
        int error;
        const char* text;
        const char* reason;  // what follows a message's file name
    } cases[] = {
        {"folder.proj", OutputProblem::kCannotCreate, EISDIR, "is a directory, not a regular file", "Is a directory"},
        {"pipe.bmp", OutputProblem::kCannotCreate, EINVAL, "is a named pipe, not a regular file",
         "Is a named pipe, not a regular file"},
        {"missing/x.fig", OutputProblem::kCannotCreate, ENOENT, "cannot be created (No such file or directory)",
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const OutputCheck check = WriteWholeFile(c.path, kNew);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.error, c.error);
        EXPECT_EQ(check.Text(), c.text);
        EXPECT_EQ(check.Reason(), c.reason);
    }
    EXPECT_TRUE(fs::is_directory("folder.proj"));
    EXPECT_TRUE(fs::is_fifo("pipe.bmp"));
    // A file the user may not write is not replaced behind the permission's back (the
    // superuser may write any file, so there it is replaced).
    WriteFile("locked.proj", kOld);
    ASSERT_EQ(chmod("locked.proj", 0444), 0);
    const OutputCheck locked = WriteWholeFile("locked.proj", "new\n");
    if (geteuid() != 0) {
        EXPECT_EQ(locked.problem, OutputProblem::kCannotCreate);
        EXPECT_EQ(locked.error, EACCES);
        EXPECT_EQ(ReadFile("locked.proj"), kOld);
    }
    EXPECT_EQ(ModeOf("locked.proj"), mode_t(0444));
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.proj", "locked.proj", "pipe.bmp"}));
}

TEST(OutputFile, TheTemporaryIsANameOfItsOwnBesideTheTarget) {
    ScopedTempDir dir;
    const std::string pid = std::to_string(getpid());
    EXPECT_EQ(TemporaryNameFor("plate.proj", 0), ".plate.proj." + pid + "-0.part");
    EXPECT_EQ(TemporaryNameFor("/a b/c.d/plate.proj", 3), "/a b/c.d/.plate.proj." + pid + "-3.part");
    EXPECT_EQ(TemporaryNameFor("/plate.proj", 1), "/.plate.proj." + pid + "-1.part");
    // A name of that form already there (what a program stopped in a write leaves) is left
    // alone and the next one taken.
    WriteFile(TemporaryNameFor("plate.proj", 0), "left by a stopped write\n");
    ReplacingFile file("plate.proj");
    ASSERT_TRUE(file.Check());
    EXPECT_EQ(file.TemporaryPath(), TemporaryNameFor("plate.proj", 1));
    ASSERT_TRUE(file.Write("new\n", 4));
    EXPECT_FALSE(fs::exists("plate.proj"));  // nothing replaced before the commit
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile("plate.proj"), "new\n");
    EXPECT_EQ(ReadFile(TemporaryNameFor("plate.proj", 0)), "left by a stopped write\n");
    // A file not committed leaves nothing.
    {
        ReplacingFile dropped("dropped.proj");
        ASSERT_TRUE(dropped.Write("x", 1));
    }
    EXPECT_EQ(Names().size(), 2u);
}

// Every name the file system takes can be written, also one at its limit of 255 bytes,
// where the temporary's own name would run past it: the temporary then takes as much of the
// name as fits, cut between characters, and stays beside the target.
TEST(OutputFile, ANameAsLongAsTheFileSystemTakesIsWritten) {
    ScopedTempDir dir;
    const std::string pid = std::to_string(getpid());
    const std::string umlauts = [] {
        std::string u;
        for (int i = 0; i < 125; ++i) u += "\xC3\xA4";  // 250 bytes of "ä"
        return u;
    }();
    // Two-byte characters from an even and an odd place, so that one cut falls inside one.
    for (const std::string& name : {std::string(250, 'p') + ".proj", umlauts + ".proj", "x" + umlauts.substr(2) + ".proj",
                                    std::string(245, 'q') + ".bmp"}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        const std::string temporary = TemporaryNameFor("sub/" + name, 7);
        const std::string tail = "." + pid + "-7.part";
        ASSERT_EQ(temporary.rfind("sub/.", 0), 0u) << temporary;
        EXPECT_LE(temporary.size() - 4, 255u);
        ASSERT_GT(temporary.size(), 5 + tail.size());
        EXPECT_EQ(temporary.substr(temporary.size() - tail.size()), tail);
        // The start of the name, whole characters only.
        const std::string kept = temporary.substr(5, temporary.size() - 5 - tail.size());
        EXPECT_EQ(name.rfind(kept, 0), 0u) << kept;
        EXPECT_EQ(ReadableText(kept), kept);
        EXPECT_GT(kept.size(), 200u);

        fs::create_directories("sub");
        for (const std::string& text : {std::string("first\n"), std::string("second\n")}) {
            const OutputCheck check = WriteWholeFile("sub/" + name, text);
            EXPECT_TRUE(check) << check.Text();
            EXPECT_EQ(ReadFile("sub/" + name), text);
        }
        EXPECT_EQ(Names("sub"), std::vector<std::string>{name});
        fs::remove("sub/" + name);
    }
    // A name that fits leaves its temporary's name whole.
    EXPECT_EQ(TemporaryNameFor(std::string(200, 'r'), 0), "." + std::string(200, 'r') + "." + pid + "-0.part");
}

// While a file is written, no one may read the temporary who may not read the file it
// replaces: a project of mode 600 is not readable by others half written, whatever the
// umask gives a new file. A new file is made as the umask makes it.
TEST(OutputFile, TheTemporaryIsReadableByNoMoreThanTheFileItReplaces) {
    ScopedTempDir dir;
    const mode_t mask = umask(022);
    const struct {
        const char* name;
        mode_t mode;  // 0: no file there before
        mode_t readable;  // the bits the temporary may have while it is written
    } cases[] = {
        {"private.proj", 0600, 0600},
        {"group.proj", 0640, 0600},
        {"shared.proj", 0664, 0600},
        {"fresh.proj", 0, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != 0) {
            WriteFile(c.name, kOld);
            ASSERT_EQ(chmod(c.name, c.mode), 0);
        }
        ReplacingFile file(c.name);
        ASSERT_TRUE(file.Check());
        // Stopped half way: what the temporary lets others do now.
        ASSERT_TRUE(file.Write(kNew.data(), kNew.size() / 2));
        EXPECT_EQ(ModeOf(file.TemporaryPath()) & ~c.readable, 0u) << std::oct << ModeOf(file.TemporaryPath());
        ASSERT_TRUE(file.Write(kNew.data() + kNew.size() / 2, kNew.size() - kNew.size() / 2));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadFile(c.name), kNew);
        EXPECT_EQ(ModeOf(c.name), c.mode != 0 ? c.mode : mode_t(0644));
    }
    umask(mask);
}

TEST(ReadableText, BytesThatAreNoUtf8ShowAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plate.proj", "plate.proj"},
        {"Pl\xC3\xA4tte mit Loch.proj", "Pl\xC3\xA4tte mit Loch.proj"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF.msg", "a" + r + ".msg"},
        {"Pl\xE4tte", "Pl" + r + "tte"},             // Latin-1
        {"\xC0\x80", r + r},                         // an overlong NUL
        {"\xED\xA0\x80", r + r + r},                 // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},         // beyond U+10FFFF
        {"end\xE2\x82", "end" + r + r},              // cut short
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableText(c.bytes), c.shown) << c.bytes;
}

}  // namespace
