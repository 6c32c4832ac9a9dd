// The "Adaptive parameter" dialog's edits without a window: what each shows, takes back and
// refuses, and that what it lets through is what the ".pa" reader accepts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/AdaptiveParameterFile.h"
#include "modeller/ui/core/AdaptiveParamRules.h"
#include "modeller/ui/core/LaunchRules.h"

using namespace brisel;
using quarn::platform::IntegerField;
using quarn::platform::NumberField;

namespace {

// Compares the eight stored bytes rather than the values: unlike ==, it tells 0.0 from -0.0, so a
// shown text must read back to the very same double.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Each value must show as the shortest text that reads back to it: 1e-7 shows as "1e-07", while
// atan(1) needs all sixteen significant digits of "0.7853981633974483" to come back bit for bit.
TEST(AdaptiveParamDialog, ShowsTheProposedValuesShortAndGivesThemBackBitForBit) {
    const LaunchSettings settings;
    const struct {
        NumberField field;
        double value;
        const char* text;
    } cases[] = {
        {NumberField(RefineFractionRule()), settings.m_dRefineFraction, "0.1"},
        {NumberField(ScalingFactorRule()), settings.m_dScalingUpdate, "0.5"},
        {NumberField(ScalingFactorRule()), settings.m_dUnrefinementScaling, "1"},
        {NumberField(AllowableErrorRule()), settings.m_dAllowableError, "0.07"},
        {NumberField(RefineFractionRule()), 1e-7, "1e-07"},
        {NumberField(AllowableErrorRule()), 123456.789, "123456.789"},
        {NumberField(ScalingFactorRule()), std::atan(1.0), "0.7853981633974483"},
        {NumberField(AllowableErrorRule()), std::acos(-1.0) / 2, "1.5707963267948966"},
    };
    for (auto c : cases) {
        EXPECT_EQ(c.field.Show(c.value), c.text);
        // Starts at -1, which no case expects, so a Read that reports success without storing
        // anything fails the bit check.
        double back = -1;
        std::string refusal;
        ASSERT_TRUE(c.field.Read(c.text, back, refusal)) << c.text << ": " << refusal;
        EXPECT_TRUE(SameBits(back, c.value)) << c.text;
    }
    // The step count goes through the integer field; only its shown default is checked here.
    const IntegerField steps(AllowableStepsRule());
    EXPECT_EQ(steps.Show(settings.m_nAllowableSteps), "5");
}

// Each dialog field must refuse at least what the matching quarn::Valid* check refuses, and
// anything it takes must pass that check, so the dialog cannot write a value the ".pa" reader
// rejects.
TEST(AdaptiveParamDialog, EachEditRefusesWhatTheFileReaderWouldRefuse) {
    // The fraction and scaling messages read alike although their bounds differ: the fraction
    // refuses 0 and 1 themselves, while the scaling factor takes both, as the cases below show.
    const std::string fraction = "Please enter a number between 0 and 1.";
    const std::string scaling = "Please enter a number between 0 and 1.";
    const std::string error = "Please enter a number greater than 0.";
    const std::string number = "Please enter a number.";
    const struct {
        quarn::platform::NumberRule rule;
        bool (*reader)(double);
        const char* text;
        const char* refusal;  // null: taken
    } cases[] = {
        {RefineFractionRule(), quarn::ValidRefineFraction, "0.25", nullptr},
        {RefineFractionRule(), quarn::ValidRefineFraction, "1e-300", nullptr},
        {RefineFractionRule(), quarn::ValidRefineFraction, "0.9999999999999999", nullptr},
        {RefineFractionRule(), quarn::ValidRefineFraction, "0", fraction.c_str()},
        {RefineFractionRule(), quarn::ValidRefineFraction, "-0", fraction.c_str()},
        {RefineFractionRule(), quarn::ValidRefineFraction, "1", fraction.c_str()},
        {RefineFractionRule(), quarn::ValidRefineFraction, "10", fraction.c_str()},
        {RefineFractionRule(), quarn::ValidRefineFraction, "abc", number.c_str()},
        {RefineFractionRule(), quarn::ValidRefineFraction, "", number.c_str()},
        {ScalingFactorRule(), quarn::ValidScalingValue, "0", nullptr},
        {ScalingFactorRule(), quarn::ValidScalingValue, "1", nullptr},
        {ScalingFactorRule(), quarn::ValidScalingValue, "1.0000000000000002", scaling.c_str()},
        {ScalingFactorRule(), quarn::ValidScalingValue, "-1e-9", scaling.c_str()},
        {ScalingFactorRule(), quarn::ValidScalingValue, "0.5x", number.c_str()},
        {AllowableErrorRule(), quarn::ValidAllowableError, "1e-7", nullptr},
        {AllowableErrorRule(), quarn::ValidAllowableError, "1e300", nullptr},
        {AllowableErrorRule(), quarn::ValidAllowableError, "0", error.c_str()},
        {AllowableErrorRule(), quarn::ValidAllowableError, "-0.07", error.c_str()},
        {AllowableErrorRule(), quarn::ValidAllowableError, "1e400", number.c_str()},
        {AllowableErrorRule(), quarn::ValidAllowableError, "inf", number.c_str()},
    };
    for (const auto& c : cases) {
        const NumberField field(c.rule);
        // 42 is a sentinel: a refused text must leave the target as it was.
        double value = 42.0;
        std::string refusal;
        const bool taken = field.Read(c.text, value, refusal);
        EXPECT_EQ(taken, c.refusal == nullptr) << c.text;
        if (taken) {
            EXPECT_TRUE(c.reader(value)) << c.text;
        } else {
            EXPECT_EQ(refusal, c.refusal) << c.text;
            EXPECT_EQ(value, 42.0);
            double parsed = 0;
            // Only where the text parses as a number at all must the file reader refuse that
            // number too; texts such as "abc" or "" have no number to put to it.
            if (quarn::platform::ParseWholeNumber(c.text, parsed)) {
                EXPECT_FALSE(c.reader(parsed)) << c.text;
            }
        }
    }

    // The step count runs from 1 to 2147483647 (INT_MAX): "2147483648" gets the range message,
    // while "2.5" and "five" get the message for not being integers at all.
    const IntegerField steps(AllowableStepsRule());
    const struct {
        const char* text;
        const char* refusal;
    } integers[] = {
        {"1", nullptr},
        {"2147483647", nullptr},
        {"0", "Please enter an integer between 1 and 2147483647."},
        {"-5", "Please enter an integer between 1 and 2147483647."},
        {"2147483648", "Please enter an integer between 1 and 2147483647."},
        {"2.5", "Please enter an integer."},
        {"five", "Please enter an integer."},
    };
    for (const auto& c : integers) {
        long value = 42;
        std::string refusal;
        const bool taken = steps.Read(c.text, value, refusal);
        EXPECT_EQ(taken, c.refusal == nullptr) << c.text;
        if (taken) {
            // Taken values are at most INT_MAX, so narrowing the long to int keeps them intact.
            EXPECT_TRUE(quarn::ValidRefinementSteps(int(value))) << c.text;
        } else {
            EXPECT_EQ(refusal, c.refusal) << c.text;
        }
    }
}
