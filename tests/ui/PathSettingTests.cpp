// A path kept in a settings file comes back as the bytes it was, and a plain path an earlier
// version wrote reads as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PathSetting.h"
#include "platform/ReadableText.h"

using quarn::platform::PathFromSettingText;
using quarn::platform::PathSettingText;

namespace {

struct PathCase {
    const char* name;
    std::string path;
    std::string text;  // what the setting holds
};

class PathSetting : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSetting, IsWrittenAsTextAndReadBackByteForByte) {
    const PathCase& c = GetParam();
    EXPECT_EQ(PathSettingText(c.path), c.text);
    EXPECT_EQ(PathFromSettingText(c.text), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathSetting,
    ::testing::Values(
        PathCase{"Plain", "/home/user/runs/plateFEM.out", "/home/user/runs/plateFEM.out"},
        // What looks like a variable is the name's own text.
        PathCase{"Dollar", "/home/user/$HOME.out", "/home/user/$HOME.out"},
        PathCase{"Braces", "/w/${HOME}/%HOME%/~/r.out", "/w/${HOME}/%HOME%/~/r.out"},
        PathCase{"Utf8", "/w/caf\xC3\xA9 \xE2\x82\xAC/\xF0\x9F\x98\x80.out", "/w/caf\xC3\xA9 \xE2\x82\xAC/\xF0\x9F\x98\x80.out"},
        PathCase{"ByteFF", "/w/r\xFF.out", "/w/r\\xFF.out"},
        PathCase{"Latin1", "/w/caf\xE9.out", "/w/caf\\xE9.out"},
        PathCase{"CutCharacter", "/w/r.out\xC3", "/w/r.out\\xC3"},
        PathCase{"Overlong", "/w/\xC0\xAF", "/w/\\xC0\\xAF"},
        PathCase{"Surrogate", "/w/\xED\xA0\x80", "/w/\\xED\\xA0\\x80"},
        PathCase{"LoneContinuation", "/w/\x80x", "/w/\\x80x"},
        // A backslash stays as it is unless an escape would start at it.
        PathCase{"Backslash", "/w/a\\b\\x4.out\\", "/w/a\\b\\x4.out\\"},
        PathCase{"BackslashBeforeEscapeText", "/w/a\\xFF.out", "/w/a\\x5CxFF.out"},
        PathCase{"BackslashBeforeByte", "/w/a\\\xFF", "/w/a\\\\xFF"},
        PathCase{"Controls", "/w/a\tb\nc\r\"d\" ", "/w/a\tb\nc\r\"d\" "}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Every path of up to four bytes from an alphabet of the bytes that matter comes back, and
// its setting is text.
TEST(PathSettingProperty, EveryPathComesBackAndItsSettingIsText) {
    const std::string alphabet = std::string("\\xF0a$") + "\xC3\xA9\xFF\x80\xE2";
    std::vector<std::string> paths = {""};
    for (std::size_t length = 0; length < 4; ++length) {
        const std::size_t from = paths.size();
        for (std::size_t i = 0; i < from; ++i)
            if (paths[i].size() == length)
                for (char c : alphabet) paths.push_back(paths[i] + c);
    }
    for (int b = 1; b < 256; ++b) paths.push_back(std::string(1, static_cast<char>(b)));
    for (const std::string& path : paths) {
        const std::string text = PathSettingText(path);
        ASSERT_EQ(quarn::platform::ReadableText(text), text) << path;
        ASSERT_EQ(PathFromSettingText(text), path) << text;
    }
}

// A plain path an earlier version wrote, escaped or not in a way this one never writes,
// reads as it stands.
TEST(PathSettingProperty, TextTheWriterWouldNotWriteIsThePathItself) {
    for (const std::string text : {"/w/a\\xffb.out",     // lower-case digits
                                   "/w/a\\x41b.out",      // a character written as an escape
                                   "/w/caf\\xC3\\xA9",    // a valid character's bytes
                                   "/w/a\\x5Cb.out",      // a backslash escaped that need not be
                                   "/w/a\\x5C\\xFF.out",  // the same before an escaped byte
                                   "/w/a\\xG0.out", "/w/\\x"})
        EXPECT_EQ(PathFromSettingText(text), text);
}

}  // namespace
