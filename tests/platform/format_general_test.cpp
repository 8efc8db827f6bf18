#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace {

struct FormatCase {
    double value;
    int precision;
    std::string text;  // with a decimal comma
};

TEST(FormatGeneral, WritesTheGeneralFormat) {
    const std::vector<FormatCase> cases = {
        {0.1, 4, "0,1"},
        {0.0001, 4, "0,0001"},
        {0.00001, 4, "1E-5"},
        {12345, 4, "1,235E4"},
        {1000, 4, "1000"},
        {-0.6, 4, "-0,6"},
        {0, 4, "0"},
        {3, 4, "3"},
        {0.5, 4, "0,5"},
        {1505.0 / 300, 15, "5,01666666666667"},
        {-12345, 4, "-1,235E4"},
        {1.5e-7, 4, "1,5E-7"},
        {0.00012346, 4, "0,0001235"},
        {0.000012346, 4, "1,235E-5"},
        {1e20, 15, "1E20"},
        {1e15, 15, "1E15"},
        {999999999999999, 15, "999999999999999"},
        {123456789012345680.0, 15, "1,23456789012346E17"},
        {20, 15, "20"},
        {0.1 + 0.2, 15, "0,3"},
        {0.1 + 0.2, 17, "0,30000000000000004"},
        {10, 2, "10"},
        {100, 2, "1E2"},
        {123, 2, "1,2E2"},
        {DBL_MAX, 15, "1,79769313486232E308"},
        {-DBL_MAX, 4, "-1,798E308"},
        {DBL_MIN, 4, "2,225E-308"},
        {std::numeric_limits<double>::denorm_min(), 4, "4,941E-324"},
        // The largest denormal has the longest exact expansion of all doubles.
        {0x0.fffffffffffffp-1022, 17, "2,2250738585072009E-308"},
        {0x0.fffffffffffffp-1022, 30, "2,22507385850720088902458687609E-308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.precision);
        EXPECT_EQ(FormatGeneral(c.value, c.precision, ','), c.text);
    }
}

TEST(FormatGeneral, RoundsTheExactValueHalfUp) {
    const std::vector<FormatCase> cases = {
        // Exact halves go up, away from zero (round-half-even would not).
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {2.5, 1, "3"},
        {0.5, 1, "0,5"},
        {1234.5, 4, "1235"},
        // The stored double lies just below the written half: its exact
        // digits decide, not a shorter text of it.
        {0.15, 1, "0,1"},
        {1.005, 3, "1"},
        {2.675, 3, "2,67"},
        {0.35, 1, "0,3"},
        {0.00012345, 4, "0,0001234"},
        // ... and just above.
        {0.45, 1, "0,5"},
        {1.0000000000000002, 16, "1"},
        {1.0000000000000002, 17, "1,0000000000000002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.precision);
        EXPECT_EQ(FormatGeneral(c.value, c.precision, ','), c.text);
    }
}

TEST(FormatGeneral, CarryIntoANewDigitMovesTheExponent) {
    const std::vector<FormatCase> cases = {
        {9.9996, 4, "10"},
        {-9.9996, 4, "-10"},
        {99995, 4, "1E5"},
        {9999.5, 4, "1E4"},
        {999.95, 4, "1000"},
        {0.00099996, 4, "0,001"},
        // Unrounded this is 9,9996E-5 (scientific); rounded it becomes 0,0001.
        {0.000099996, 4, "0,0001"},
        {0.99999999999999989, 15, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.precision);
        EXPECT_EQ(FormatGeneral(c.value, c.precision, ','), c.text);
    }
}

TEST(FormatGeneral, UsesTheGivenSeparator) {
    EXPECT_EQ(FormatGeneral(0.1, 4, '.'), "0.1");
    EXPECT_EQ(FormatGeneral(12345, 4, '.'), "1.235E4");
    EXPECT_EQ(FormatGeneral(-0.0001, 4, '.'), "-0.0001");
}

TEST(FormatGeneral, NegativeZeroIsZero) { EXPECT_EQ(FormatGeneral(-0.0, 15, ','), "0"); }

// The checked arithmetic keeps these out of the program; should one arrive,
// the text must still be harmless.
TEST(FormatGeneral, NonFiniteValuesGetAText) {
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity(), 4, ','), "INF");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity(), 4, ','), "-INF");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 4, ','), "NAN");
}

}  // namespace
