/*
 * Checks StrToInt against signed decimal text and unsigned hex text marked by a dollar sign, both
 * read into 32 bits. One table lists texts with their values, the other lists texts that must
 * raise an error quoting them unchanged.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/number_text.h"
#include "tests/support/error_of.h"

namespace {

TEST(StrToInt, ReadsDecimalAndHexText) {
    // Hex text gives the 32-bit pattern, so $80000000 is INT32_MIN and $FFFFFFFF is -1. Leading
    // zeros do not count towards the width.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"0", 0},
        {"100", 100},
        {"300", 300},
        {"   100", 100},
        {"+7", 7},
        {"-5", -5},
        {"  -5", -5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"00000000002147483647", 2147483647},
        {"$64", 100},
        {"$ff", 255},
        {"$Ff", 255},
        {"$0", 0},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$ffffffff", -1},
        {"$0000000064", 100},
        {"$00000000FFFFFFFF", -1},
        {" $10", 16},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(StrToInt(text), value);
    }
}

TEST(StrToInt, RejectsAnythingElseWithTheWholeText) {
    // Blanks may lead but not trail, unlike in StrToFloat. $FFFFFFFFF has nine significant hex
    // digits and no longer fits 32 bits, and a sign before the dollar is refused.
    const std::vector<std::string> cases = {
        "",
        " ",
        "100 ",
        "1e2",
        "2147483648",
        "-2147483649",
        "$",
        "$FFFFFFFFF",
        "+$10",
        "-$10",
        "$G",
        "$ 10",
        "0x10",
        "1 0",
        "+",
        "-",
        "- 5",
        "+-5",
        "\t5",
        "1,0",
        "1.0",
        "12a",
        "99999999999999999999",
        "\xef\xbc\x91",  // a full-width digit one
    };
    for (const auto& text : cases) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), "'" + text + "' ist kein gültiger Integerwert");
    }
}

}  // namespace
