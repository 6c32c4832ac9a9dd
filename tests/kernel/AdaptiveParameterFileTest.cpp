// The adaptive-parameter file: what the writer puts down byte for byte, what the reader
// takes back bit for bit, and what it keeps when a line is short, malformed or out of range.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "kernel/AdaptiveParameterFile.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// Compares the stored bytes, not the values, so 0.0 and -0.0 count as different; a round trip
// passes only when the reader gives back the exact double the writer was given.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Checks all six fields: the four doubles by their bits and the two integers by value. On a
// mismatch it prints the first argument's value, which is the one read.
void ExpectSame(const AdaptiveParameters& a, const AdaptiveParameters& b) {
    EXPECT_TRUE(SameBits(a.RefineFraction, b.RefineFraction)) << a.RefineFraction;
    EXPECT_EQ(a.ScalingUpdateMode, b.ScalingUpdateMode);
    EXPECT_TRUE(SameBits(a.ScalingUpdateValue, b.ScalingUpdateValue)) << a.ScalingUpdateValue;
    EXPECT_TRUE(SameBits(a.UnrefinementScaling, b.UnrefinementScaling))
        << a.UnrefinementScaling;
    EXPECT_TRUE(SameBits(a.AllowableError, b.AllowableError)) << a.AllowableError;
    EXPECT_EQ(a.MaxRefinementSteps, b.MaxRefinementSteps);
}

// Values no default shares, so a value that was kept is told from one that was read.
AdaptiveParameters Kept() {
    // Each field gets a value of its own, and none is a default, so a field the reader fails to
    // set shows up in ExpectSame.
    AdaptiveParameters kept;
    kept.RefineFraction = 0.25;
    kept.ScalingUpdateMode = 2;
    kept.ScalingUpdateValue = 0.75;
    kept.UnrefinementScaling = 0.125;
    kept.AllowableError = 0.02;
    kept.MaxRefinementSteps = 4;
    return kept;
}

}  // namespace

TEST(AdaptiveParameterFile, DefaultsAreWrittenAsSixFixedLinesAndReadBack) {
    ScopedTempDir dir;
    const AdaptiveParameters defaults;
    // The text pins the defaults: refine fraction 0.1, mode 0, scaling value 0.5, unrefinement
    // scaling 1.0, allowable error 0.07 and 5 steps. Each double is printed with six decimals
    // because each reads back exactly from that form.
    EXPECT_EQ(AdaptiveParameterText(defaults), "0.100000\n0\n0.500000\n1.000000\n0.070000\n5\n");
    ASSERT_EQ(WriteAdaptiveParameterFile("beam.pa", defaults), "");
    EXPECT_EQ(ReadFile("beam.pa"), "0.100000\n0\n0.500000\n1.000000\n0.070000\n5\n");

    // The read starts from Kept, so matching the defaults afterwards shows that all six lines were
    // read.
    AdaptiveParameters read = Kept();
    const AdaptiveParameterRead result = ReadAdaptiveParameterFile("beam.pa", read);
    // A present, well-formed file gives found set, an empty error and no problems.
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.problems.empty());
    ExpectSame(read, defaults);
    // Nothing of the writer's is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

// The writer uses six decimals only when they read back to the same bits, and a longer text
// otherwise. For example, 1e-7 at six decimals would be 0.000000. The tie 0.0078125 would lose its
// last digit.
TEST(AdaptiveParameterFile, ValuesSixDecimalsWouldLoseKeepTheirBits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e-7, "1e-07"},  // not 0.000000
        {0.1, "0.100000"},
        {0.07, "0.070000"},
        {123456.789, "123456.789000"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0078125, "0.0078125"},  // a tie at the sixth decimal
        {0.9999999, "0.9999999"},  // would round to 1.000000
        {2.5e-300, "2.5e-300"},
        {0.0, "0.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdaptiveParameterNumber(c.value), c.text) << c.value;

    ScopedTempDir dir;
    // Every field here is written in a form other than six fixed decimals, except the mode and the
    // step count.
    AdaptiveParameters values;
    values.RefineFraction = 1e-7;
    values.ScalingUpdateMode = 1;
    values.ScalingUpdateValue = 1.0 / 3.0;
    values.UnrefinementScaling = 0.9999999;
    values.AllowableError = 2.5e-300;
    // The largest int is written in full and read back, which is the top of the range the step
    // line accepts.
    values.MaxRefinementSteps = 2147483647;
    ASSERT_EQ(WriteAdaptiveParameterFile("a.pa", values), "");
    EXPECT_EQ(ReadFile("a.pa"), "1e-07\n1\n0.3333333333333333\n0.9999999\n2.5e-300\n2147483647\n");
    AdaptiveParameters read = Kept();
    EXPECT_TRUE(ReadAdaptiveParameterFile("a.pa", read).problems.empty());
    ExpectSame(read, values);
}

TEST(AdaptiveParameterFile, ShortFileSetsWhatItHoldsAndKeepsTheRest) {
    // A missing final newline and CRLF line ends read the same as plain LF; each text holds the
    // first three lines only.
    for (const char* text : {"0.2\n1\n0.3\n", "0.2\n1\n0.3", "0.2\r\n1\r\n0.3\r\n"}) {
        AdaptiveParameters values = Kept();
        const std::vector<std::string> problems = ParseAdaptiveParameters(text, "p.pa", values);
        AdaptiveParameters expected = Kept();
        expected.RefineFraction = 0.2;
        expected.ScalingUpdateMode = 1;
        expected.ScalingUpdateValue = 0.3;
        ExpectSame(values, expected);
        // One problem for each missing line, 4 to 6. Each names the file and line and gives the
        // value that stays, doubles with six decimals.
        ASSERT_EQ(problems.size(), 3u);
        EXPECT_EQ(problems[0], "p.pa, line 4: missing; the unrefinement scaling factor stays "
                               "0.125000.");
        EXPECT_EQ(problems[1], "p.pa, line 5: missing; the allowable global error stays "
                               "0.020000.");
        EXPECT_EQ(problems[2], "p.pa, line 6: missing; the allowable number of steps stays 4.");
    }
    AdaptiveParameters values = Kept();
    // An empty text lacks all six lines: six problems and nothing changed.
    EXPECT_EQ(ParseAdaptiveParameters("", "p.pa", values).size(), 6u);
    ExpectSame(values, Kept());
}

TEST(AdaptiveParameterFile, FilesFromElsewhereAreReadWithTheirLineEndsAndBlanks) {
    AdaptiveParameters values = Kept();
    // Leading and trailing blanks, a plus sign, CR, a trailing tab and exponent form are all
    // accepted. 7e-2 gives 0.07, and +0 gives 0. A seventh line is ignored, so the result equals
    // the defaults.
    const std::string text = "  0.100000\r\n+0\t\r\n0.5 \r\n1\r\n7e-2\r\n 5\r\nanything after\r\n";
    EXPECT_TRUE(ParseAdaptiveParameters(text, "p.pa", values).empty());
    ExpectSame(values, AdaptiveParameters());
}

// Each case puts one bad field into an otherwise valid file. It must give exactly one problem,
// leave that field at its Kept value and set the other five.
TEST(AdaptiveParameterFile, EachBadLineKeepsItsValueAndIsNamed) {
    const struct {
        int line;
        const char* field;
        const char* problem;
    } cases[] = {
        {1, "abc", "p.pa, line 1: \"abc\" is not a number greater than 0 and less than 1; "
                   "the refine fraction stays 0.250000."},
        {1, "0", "p.pa, line 1: \"0\" is not a number greater than 0 and less than 1; the "
                 "refine fraction stays 0.250000."},
        {1, "1", nullptr},
        {1, "0.1x", nullptr},
        {1, "nan", nullptr},
        {1, "", "p.pa, line 1: \"\" is not a number greater than 0 and less than 1; the "
                "refine fraction stays 0.250000."},
        {2, "3", "p.pa, line 2: \"3\" is not 0, 1 or 2; the scaling update mode stays 2."},
        {2, "-1", nullptr},
        {2, "1.0", nullptr},  // "%d" would stop at the point and misread the next line
        {2, "+-1", nullptr},
        {2, "-2147483649", "p.pa, line 2: \"-2147483649\" is too small: the smallest integer the file can "
                           "hold is -2147483648; the scaling update mode stays 2."},
        {3, "-0.1", "p.pa, line 3: \"-0.1\" is not a number from 0 to 1; the scaling update "
                    "value stays 0.750000."},
        {3, "1.0000001", nullptr},
        {4, "inf", nullptr},
        {4, "0.5 0.5", nullptr},
        {5, "0", "p.pa, line 5: \"0\" is not a number greater than 0; the allowable global "
                 "error stays 0.020000."},
        {5, "1e400", nullptr},
        {5, "-0.07", nullptr},
        {6, "0", "p.pa, line 6: \"0\" is not a whole number of at least 1; the allowable "
                 "number of steps stays 4."},
        {6, "5.5", nullptr},
        {6, "2147483648", "p.pa, line 6: \"2147483648\" is too large: the largest integer the file can hold "
                          "is 2147483647; the allowable number of steps stays 4."},
        {6, "+99999999999999999999", "p.pa, line 6: \"+99999999999999999999\" is too large: the largest "
                                     "integer the file can hold is 2147483647; the allowable number of steps "
                                     "stays 4."},
        {6, "2147483648x", "p.pa, line 6: \"2147483648x\" is not a whole number of at least 1; the allowable "
                           "number of steps stays 4."},
    };
    // Valid values that differ from both Kept and the defaults, so each field shows whether it was
    // read or kept.
    const char* good[6] = {"0.3", "1", "0.4", "0.6", "0.01", "9"};
    for (const auto& c : cases) {
        std::string text;
        for (int line = 1; line <= 6; ++line)
            text += std::string(line == c.line ? c.field : good[line - 1]) + "\n";
        AdaptiveParameters values = Kept();
        const std::vector<std::string> problems = ParseAdaptiveParameters(text, "p.pa", values);
        ASSERT_EQ(problems.size(), 1u) << c.line << " " << c.field;
        // A null problem checks only that the message opens with the file, the line and the quoted
        // field; the full text is pinned for the others.
        if (c.problem)
            EXPECT_EQ(problems[0], c.problem);
        else
            EXPECT_EQ(problems[0].rfind("p.pa, line " + std::to_string(c.line) + ": \"", 0), 0u)
                << problems[0];

        AdaptiveParameters expected;
        // Only the field of the bad line keeps its Kept value; every other field must hold its
        // good value.
        expected.RefineFraction = c.line == 1 ? Kept().RefineFraction : 0.3;
        expected.ScalingUpdateMode = c.line == 2 ? Kept().ScalingUpdateMode : 1;
        expected.ScalingUpdateValue = c.line == 3 ? Kept().ScalingUpdateValue : 0.4;
        expected.UnrefinementScaling = c.line == 4 ? Kept().UnrefinementScaling : 0.6;
        expected.AllowableError = c.line == 5 ? Kept().AllowableError : 0.01;
        expected.MaxRefinementSteps = c.line == 6 ? Kept().MaxRefinementSteps : 9;
        ExpectSame(values, expected);
    }
}

// A NUL (or another control character) inside a line would end the message printed where
// it stands: it is shown by its code, and the message goes on to say what the line must hold.
TEST(AdaptiveParameterFile, AControlCharacterInALineIsShownByItsCode) {
    const std::string text = std::string("0.3\n1\n0.4\n0.6\n0.0\0002\n9\n", 22);
    const struct {
        AdaptiveParameterRules rules;
        const char* problem;
    } cases[] = {
        {AdaptiveParameterRules::kSolver, "p.pa, line 5: \"0.0\\x002\" is not a finite number of at least 0."},
        {AdaptiveParameterRules::kDialog,
         "p.pa, line 5: \"0.0\\x002\" is not a number greater than 0; the allowable global error stays 0.020000."},
    };
    for (const auto& c : cases) {
        AdaptiveParameters values = Kept();
        const std::vector<std::string> problems = ParseAdaptiveParameters(text, "p.pa", values, c.rules);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], c.problem);
        // Under either rule set the bad line leaves the allowable error at its Kept value.
        EXPECT_EQ(values.AllowableError, Kept().AllowableError);
    }
}

TEST(AdaptiveParameterFile, BoundsOfEachRange) {
    // The refine fraction must lie strictly between 0 and 1; the largest double below 1 is
    // accepted.
    EXPECT_FALSE(ValidRefineFraction(0.0));
    EXPECT_TRUE(ValidRefineFraction(1e-300));
    EXPECT_TRUE(ValidRefineFraction(0.9999999999999999));
    EXPECT_FALSE(ValidRefineFraction(1.0));
    // The scaling value is accepted from 0 to 1 inclusive; the next double above 1 is refused.
    EXPECT_TRUE(ValidScalingValue(0.0));
    EXPECT_TRUE(ValidScalingValue(1.0));
    EXPECT_FALSE(ValidScalingValue(1.0000000000000002));
    // The allowable error must be above 0 and finite, however large.
    EXPECT_FALSE(ValidAllowableError(0.0));
    EXPECT_FALSE(ValidAllowableError(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(ValidAllowableError(1e300));
    // The mode takes 0 to 2 and the step count starts at 1.
    EXPECT_FALSE(ValidScalingUpdateMode(-1));
    EXPECT_TRUE(ValidScalingUpdateMode(2));
    EXPECT_FALSE(ValidRefinementSteps(0));
    EXPECT_TRUE(ValidRefinementSteps(1));
}

TEST(AdaptiveParameterFile, MissingAndUnreadableFilesLeaveTheValues) {
    ScopedTempDir dir;
    AdaptiveParameters values = Kept();
    // A file that does not exist is not an error: found is false, the error is empty and the
    // values stay.
    AdaptiveParameterRead result = ReadAdaptiveParameterFile("none.pa", values);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.error, "");
    // Only a regular file is read: a named pipe without a writer would wait for ever.
    std::filesystem::create_directory("folder.pa");
    // The FIFO is created with owner read and write permission; the test stops if it cannot be
    // made.
    ASSERT_EQ(mkfifo("pipe.pa", 0600), 0);
    for (const char* name : {"folder.pa", "pipe.pa"}) {
        result = ReadAdaptiveParameterFile(name, values);
        EXPECT_TRUE(result.found);
        // The leading 'f' picks the folder, whose message says directory; the pipe is named as a
        // named pipe. Both count as found, yet neither changes a value.
        EXPECT_EQ(result.error, std::string(name) + (name[0] == 'f' ? " is a directory, not a regular file"
                                                                      : " is a named pipe, not a regular file"));
        ExpectSame(values, Kept());
    }
}

TEST(AdaptiveParameterFile, FailedWriteNamesTheFileAndLeavesWhatWasThere) {
    ScopedTempDir dir;
    // A write failure gives "Could not write", the path and the system's error text, here for a
    // missing folder.
    EXPECT_EQ(WriteAdaptiveParameterFile("no/such/folder/x.pa", AdaptiveParameters()),
              "Could not write no/such/folder/x.pa: No such file or directory");

    // The rename over a folder fails after the text was written: the folder stays and the
    // temporary file goes.
    std::filesystem::create_directory("taken.pa");
    WriteFile("taken.pa/inside", "kept");
    // The text is written to a temporary file first. The failed rename leaves the folder and its
    // content in place.
    EXPECT_EQ(WriteAdaptiveParameterFile("taken.pa", AdaptiveParameters()),
              "Could not write taken.pa: Is a directory");
    EXPECT_EQ(ReadFile("taken.pa/inside"), "kept");
    // A single entry in the temporary directory shows that the temporary file was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);

    // A successful write replaces the old file whole.
    WriteFile("beam.pa", "0.5\n2\n0.1\n0.2\n0.3\n40\nmore text than the new file has\n");
    ASSERT_EQ(WriteAdaptiveParameterFile("beam.pa", AdaptiveParameters()), "");
    EXPECT_EQ(ReadFile("beam.pa"), AdaptiveParameterText(AdaptiveParameters()));
    // The name gets ".pa" appended; spaces and the dot in a folder name do not change that.
    EXPECT_EQ(AdaptiveParameterFileName("/a b/c.d/beam"), "/a b/c.d/beam.pa");
}
