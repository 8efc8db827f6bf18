/*
 * Checks which texts StrToFloat accepts, how it rounds them and how it fails. Each test passes a
 * text and the decimal separator and compares the result with ==, without a tolerance, so a result
 * that is off by one unit in the last place fails. For refused texts the message is fetched
 * through ErrorOf and compared in full.
 */
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/number_text.h"
#include "tests/support/error_of.h"

namespace {

struct FloatCase {
    std::string text;  // with a decimal comma
    double value;
};

TEST(StrToFloat, ReadsDecimalText) {
    // The last case has 400 zeros after the comma and an exponent that makes up for them: 10^-401
    // times 10^401 is 1. Reading the digits as a double before the exponent is applied would give
    // 0 here. A zero mantissa gives 0 however large the exponent is.
    const std::vector<FloatCase> cases = {
        {"0", 0},
        {"0,1", 0.1},
        {"1", 1},
        {"20", 20},
        {"  2,5", 2.5},
        {"-0,6", -0.6},
        {"+3", 3},
        {",5", 0.5},
        {"5,", 5},
        {"1,E5", 1e5},
        {"0012,50", 12.5},
        {"1E3", 1000},
        {"1e-3", 0.001},
        {"1,5E+2", 150},
        {"-2,5e-1", -0.25},
        {"1E0003", 1000},
        {"0e99999999999999999999", 0},
        {"5,01666666666667", 5.01666666666667},
        {"1,7976931348623157E308", DBL_MAX},
        {"2,2250738585072014E-308", DBL_MIN},
        {"1E-310", 1e-310},
        {"4,9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
        // Just above half the smallest denormal still rounds up to it.
        {"2,4703282292062328E-324", std::numeric_limits<double>::denorm_min()},
        {"0," + std::string(400, '0') + "1E401", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(StrToFloat(c.text, ','), c.value);
    }
}

// Correct rounding, including the cases a naive digit-by-digit reader misses.
TEST(StrToFloat, RoundsCorrectly) {
    EXPECT_EQ(StrToFloat("9007199254740993", ','), 9007199254740992.0);  // tie to even
    // 2^53 + 3 lies midway between 2^53 + 2 and 2^53 + 4. The even mantissa belongs to the upper
    // one, so this tie goes up where the one before goes down.
    EXPECT_EQ(StrToFloat("9007199254740995", ','), 9007199254740996.0);
    // The largest subnormal, one unit below DBL_MIN.
    EXPECT_EQ(StrToFloat("2,2250738585072011E-308", ','), 0x0.fffffffffffffp-1022);
    EXPECT_EQ(StrToFloat("0,30000000000000004", ','), 0.1 + 0.2);
    // Exactly 1 + 2^-53, midway between 1 and the next double, so the tie goes to 1. The next text
    // is larger by one in its last digit and must round up: late digits still count.
    EXPECT_EQ(StrToFloat("1,00000000000000011102230246251565404236316680908203125", ','), 1.0);
    EXPECT_EQ(StrToFloat("1,00000000000000011102230246251565404236316680908203126", ','),
              1.0000000000000002);
}

TEST(StrToFloat, SignIsKeptForZero) {
    // -0 == 0 holds, so only the sign bit tells the two apart.
    EXPECT_TRUE(std::signbit(StrToFloat("-0", ',')));
    EXPECT_FALSE(std::signbit(StrToFloat("0", ',')));
}

// A value below half the smallest denormal underflows silently to zero.
TEST(StrToFloat, UnderflowGivesSignedZero) {
    const double positive = StrToFloat("1E-400", ',');
    EXPECT_EQ(positive, 0);
    EXPECT_FALSE(std::signbit(positive));
    const double negative = StrToFloat("-1E-400", ',');
    EXPECT_EQ(negative, 0);
    EXPECT_TRUE(std::signbit(negative));
    // One less in the last digit than the text that still gives the smallest denormal in
    // ReadsDecimalText.
    EXPECT_EQ(StrToFloat("2,4703282292062327E-324", ','), 0);
    EXPECT_EQ(StrToFloat("1E-99999999999999999999", ','), 0);
    EXPECT_EQ(StrToFloat("0,0000001E-99999999999", ','), 0);
}

// Blanks after the number are accepted as blanks before it are: a field
// reading "0,5 " shows a plain number to the user.
TEST(StrToFloat, AcceptsBlanksAroundTheNumber) {
    EXPECT_EQ(StrToFloat("0,5 ", ','), 0.5);
    EXPECT_EQ(StrToFloat("  -1E2   ", ','), -100);
}

TEST(StrToFloat, UsesOnlyTheGivenSeparator) {
    EXPECT_EQ(StrToFloat("1.5", '.'), 1.5);
    EXPECT_EQ(StrToFloat(".5", '.'), 0.5);
    EXPECT_THROW(StrToFloat("1,5", '.'), KubelnError);
    EXPECT_THROW(StrToFloat("1.5", ','), KubelnError);
}

TEST(StrToFloat, RejectsAnythingElseWithTheWholeText) {
    // Overflow is an error while underflow is not: 1,8E308 lies just above DBL_MAX. Tabs do not
    // count as blanks.
    const std::vector<std::string> cases = {
        "",        " ",    "abc",   "NaN", "nan",    "INF",
        "inf",     "-inf", "1,2,3", "1.5", "1e4000", "-1E4000",
        "1,8E308", "1e",   "1e+",   "1E-", "E5",     "e5",
        ",",       ",E1",  "+",     "-",   "+-1",    "1 000",
        "0x10",    "$10",  "1,5 x", "\t1", "1\t",    "1e99999999999999999999",
        "1E2,5",   "1e 5", "1 e5",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(ErrorOf([&] { StrToFloat(text, ','); }),
                  "'" + text + "' ist kein gültiger Fließkommawert");
    }
}

}  // namespace
