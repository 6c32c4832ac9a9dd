// Number edits: the shortest text that reads back to the same bits, whole-text parsing,
// ranges with their refusals, and the field that keeps a value shown and left untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/NumberText.h"

using namespace quarn::platform;

namespace {

// Compares bytes rather than values, so -0.0 and 0.0, which are equal under ==, count as
// different.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberText, ShortestTextReadsBackBitForBit) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1e-7, "1e-07"},
        {123456.789, "123456.789"},
        {M_PI / 2, "1.5707963267948966"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.75, "0.75"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    // Each case checks both ways: the value gives exactly this text, and parsing the text gives
    // back the same bits, sign of zero included.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.text);
        double back = 0.0;
        ASSERT_TRUE(ParseWholeNumber(c.text, back)) << c.text;
        EXPECT_TRUE(SameBits(back, c.value)) << c.text;
    }
    // Neighbours of a value differ in their shortest texts.
    const double next = std::nextafter(0.1, 1.0);
    // The next double above 0.1 needs 17 significant digits to be told apart from 0.1 itself.
    EXPECT_EQ(ShortestText(next), "0.10000000000000002");
}

TEST(NumberText, FixedTextHasSixDecimalsWhateverTheSize) {
    EXPECT_EQ(FixedText(0.1), "0.100000");
    // Six fixed decimals round 1e-7 to zero, where ShortestText keeps it as 1e-07.
    EXPECT_EQ(FixedText(1e-7), "0.000000");
    EXPECT_EQ(FixedText(-3.0), "-3.000000");
    // The tiny excess beyond 0.07 is rounded away at the sixth decimal.
    EXPECT_EQ(FixedText(0.0700000000000000067), "0.070000");
    EXPECT_EQ(FixedText(1e20), "100000000000000000000.000000");
    // The largest double has 309 integer digits, plus the point and six decimals, which makes 316
    // characters.
    EXPECT_EQ(FixedText(std::numeric_limits<double>::max()).size(), 309u + 7u);
}

TEST(NumberText, OnlyAWholeFiniteNumberParses) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.1", true, 0.1},
        {"  -2.5\t", true, -2.5},
        {"+4", true, 4.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1E3", true, 1000.0},
        {"-0", true, -0.0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
        {"1,5", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"-", false, 0},
        {"e5", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"nan", false, 0},
        {"1e400", false, 0},
        {"1e-400", false, 0},
    };
    // Hex, infinities, NaN, any text left after the number, and values that overflow (1e400) or
    // fall below the smallest double (1e-400) are all refused.
    for (const auto& c : cases) {
        // Preset to 42, which no case expects, so any write by a refused parse would show.
        double value = 42.0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_TRUE(SameBits(value, c.value)) << c.text;
        else
            EXPECT_EQ(value, 42.0) << c.text;  // a refusal leaves the value alone
    }
}

TEST(NumberText, OnlyAWholeIntegerParses) {
    const struct {
        const char* text;
        bool ok;
        long value;
    } cases[] = {
        {"7", true, 7},       {" -12 ", true, -12}, {"+3", true, 3},   {"", false, 0},
        {"1.0", false, 0},    {"1e3", false, 0},    {"12x", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        long value = 42;
        EXPECT_EQ(ParseWholeInteger(c.text, value), c.ok) << '"' << c.text << '"';
        // Twenty nines exceed any 64-bit long, so that text is refused too, leaving 42.
        EXPECT_EQ(value, c.ok ? c.value : 42) << c.text;
    }
}

TEST(NumberText, RangesAcceptTheirBoundsAsDeclaredAndNameThemWhenRefusing) {
    const NumberRule closed = NumberRange(1e-9, 1e9);
    EXPECT_TRUE(closed.Accepts(1e-9));
    EXPECT_TRUE(closed.Accepts(1e9));
    // The smallest double above 1e9 is refused, so the closed upper bound is exact.
    EXPECT_FALSE(closed.Accepts(std::nextafter(1e9, 2e9)));
    // Bounds are named in the same shortest form, 1e-09 rather than 0.000000001.
    EXPECT_EQ(closed.refusal, "Please enter a number between 1e-09 and 1e+09.");

    const NumberRule open = NumberRange(0.0, 1.0, Bound::Open, Bound::Open);
    EXPECT_FALSE(open.Accepts(0.0));
    EXPECT_FALSE(open.Accepts(1.0));
    EXPECT_TRUE(open.Accepts(0.5));
    // The refusal text is the same for open and closed bounds.
    EXPECT_EQ(open.refusal, "Please enter a number between 0 and 1.");

    const NumberRule positive = PositiveNumber();
    EXPECT_FALSE(positive.Accepts(0.0));
    // Negative zero is not greater than 0, while the smallest denormal is.
    EXPECT_FALSE(positive.Accepts(-0.0));
    EXPECT_TRUE(positive.Accepts(std::numeric_limits<double>::denorm_min()));
    // Infinity is refused, so a positive number must also be finite.
    EXPECT_FALSE(positive.Accepts(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(positive.refusal, "Please enter a number greater than 0.");

    EXPECT_TRUE(NonNegativeNumber().Accepts(0.0));
    EXPECT_FALSE(NonNegativeNumber().Accepts(-1e-300));
    EXPECT_EQ(NonNegativeNumber().refusal, "Please enter a number of at least 0.");

    const NumberRule weight = WeightNumber();
    EXPECT_TRUE(weight.Accepts(0.5));
    EXPECT_TRUE(weight.Accepts(-1.0));
    // Weights may be negative, and of these three values only zero is refused.
    EXPECT_FALSE(weight.Accepts(0.0));

    // Even AnyNumber refuses NaN.
    EXPECT_FALSE(AnyNumber().Accepts(std::nan("")));
    EXPECT_TRUE(AnyNumber().Accepts(-1e300));

    EXPECT_EQ(EnterNumberText(), "Please enter a number.");
    EXPECT_EQ(EnterIntegerText(), "Please enter an integer.");
    EXPECT_EQ((IntegerRule{1, 200}).Refusal(), "Please enter an integer between 1 and 200.");
}

TEST(NumberText, AFieldKeepsTheValueShownUntilItsTextChanges) {
    for (const double value : {0.1, 1e-7, 123456.789, M_PI / 2, 0.75}) {
        NumberField field(PositiveNumber());
        // What Show returns reads back to the same bits through Read under the same rule.
        const std::string shown = field.Show(value);
        double read = 0.0;
        std::string refusal;
        ASSERT_TRUE(field.Read(shown, read, refusal)) << shown;
        EXPECT_TRUE(SameBits(read, value)) << shown;
    }

    NumberField field(PositiveNumber());
    field.Show(0.1);
    double value = 0.1;
    std::string refusal;
    // A changed text is parsed again, with blanks around it allowed.
    EXPECT_TRUE(field.Read(" 2.5 ", value, refusal));
    EXPECT_EQ(value, 2.5);

    const struct {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"abc", "Please enter a number."},
        {"", "Please enter a number."},
        {"0.1x", "Please enter a number."},
        {"0", "Please enter a number greater than 0."},
        {"-1", "Please enter a number greater than 0."},
    };
    // Texts that don't parse get the generic text, while texts that parse but fall outside the
    // rule get the rule's own refusal. Either way the value keeps 7.
    for (const auto& r : refused) {
        value = 7.0;
        refusal.clear();
        EXPECT_FALSE(field.Read(r.text, value, refusal)) << r.text;
        EXPECT_EQ(refusal, r.refusal) << r.text;
        EXPECT_EQ(value, 7.0) << r.text;
    }

    // A value out of the rule's range is refused even untouched: OK never passes one on.
    NumberField strict(PositiveNumber());
    const std::string zero = strict.Show(0.0);
    // Zero is what was shown, yet PositiveNumber still refuses it on reading.
    EXPECT_FALSE(strict.Read(zero, value, refusal));
}

TEST(NumberText, AnIntegerFieldRefusesFractionsAndValuesOutOfItsRange) {
    const IntegerField field(IntegerRule{1, 200});
    long value = 5;
    std::string refusal;
    // Show formats even a value the rule would refuse.
    EXPECT_EQ(field.Show(-17), "-17");
    EXPECT_TRUE(field.Read("200", value, refusal));
    EXPECT_EQ(value, 200);
    EXPECT_FALSE(field.Read("2.5", value, refusal));
    // A fraction gets the plain integer text, not the text of the range.
    EXPECT_EQ(refusal, "Please enter an integer.");
    EXPECT_FALSE(field.Read("0", value, refusal));
    EXPECT_EQ(refusal, "Please enter an integer between 1 and 200.");
    // Neither refusal changed the 200 from the accepted read.
    EXPECT_EQ(value, 200);
}

}  // namespace
