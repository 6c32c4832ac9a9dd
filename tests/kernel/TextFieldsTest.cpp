#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "kernel/TextFields.h"

using namespace quarn;

namespace {

std::string Printf(const char* format, double v) {
    char text[512];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string Scientific(double v, int width, int precision) {
    std::string s;
    AppendScientific(s, v, width, precision);
    return s;
}

}  // namespace

// The fields must be printf's to the byte: rounding at the last digit (exact ties included),
// carries into the exponent, three-digit exponents, signed zeros, subnormals and the
// words for infinities and not-a-numbers.
TEST(TextFields, ScientificFieldsArePrintfsBytes) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double cases[] = {0.0,     -0.0,     1.0,       -1.0,     12345.5,  12344.5,       9.99995,  9.99994999,
                            99999.5, 1.00005,  2.5e-5,    1e100,    -1e-100,  4.9406564584124654e-324,
                            1.7976931348623157e308,   0.1,      1.0 / 3.0, 123456789.0, inf,   -inf,   nan,   -nan};
    for (double v : cases) {
        EXPECT_EQ(Scientific(v, 13, 4), Printf("%13.4E", v)) << v;
        EXPECT_EQ(Scientific(v, 0, 4), Printf("%.4E", v)) << v;
    }
    EXPECT_EQ(Scientific(1.0 / 3.0, 5, 300), Printf("%5.300E", 1.0 / 3.0));
    // Random bit patterns, and decimal values with exact halves at the rounding digit.
    std::mt19937_64 gen(1);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = gen();
        double v;
        if (i % 2 == 0) {
            std::memcpy(&v, &bits, sizeof v);
        } else {
            v = static_cast<double>(static_cast<long>(bits % 2000001) - 1000000) / 2.0 *
                std::pow(10.0, static_cast<int>(bits % 17) - 8);
        }
        ASSERT_EQ(Scientific(v, 13, 4), Printf("%13.4E", v)) << v;
    }
}

TEST(TextFields, IntegerFieldsArePrintfsBytes) {
    for (int v : {0, 7, -7, 99999, 100000, -99999, 123456789, std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max()}) {
        std::string s;
        AppendInteger(s, v, 5);
        char text[32];
        std::snprintf(text, sizeof text, "%5d", v);
        EXPECT_EQ(s, text);
        s.clear();
        AppendInteger(s, v, 0);
        std::snprintf(text, sizeof text, "%d", v);
        EXPECT_EQ(s, text);
    }
}
