// Extended is the exact 80-bit format on this build, whichever type it is:
// the results the program's numbers depend on come out bit for bit.
#include "platform/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Expected {
    const char* what;
    Extended value;
    bool sign;
    uint16_t exponent;
    uint64_t significand;
};

Extended Quotient(int64_t a, int64_t b) {
    return static_cast<Extended>(a) / static_cast<Extended>(b);
}

TEST(ExtendedTest, IsTheExact80BitFormat) {
    const Extended tiny = ext::FromBits(false, 0, 1);  // 2^-16445, the least subnormal
    const Expected table[] = {
        // 1/6: 64 significand bits, the last one rounded up.
        {"1/6", Quotient(1, 6), false, 0x3FFC, 0xAAAAAAAAAAAAAAABu},
        {"-2/3", Quotient(-2, 3), true, 0x3FFE, 0xAAAAAAAAAAAAAAABu},
        // 2^64 + 1 lies halfway between 2^64 and its successor: ties to even.
        {"2^64 + 1", static_cast<Extended>(uint64_t{1} << 63) * 2 + 1, false, 0x403F,
         0x8000000000000000u},
        // 2^64 + 3 is halfway too, and goes up to the even neighbour.
        {"2^64 + 3", static_cast<Extended>(uint64_t{1} << 63) * 2 + 3, false, 0x403F,
         0x8000000000000002u},
        // Subnormals: three halves of the least one round to two of it.
        {"3 * tiny / 2", tiny * 3 / 2, false, 0, 2},
        {"tiny / 2", tiny / 2, false, 0, 0},
        {"0.001", ext::Ratio(1, 1000), false, 0x3FF5, 0x83126E978D4FDF3Bu},
        // Overflow goes to infinity, the largest finite value times 2.
        {"max * 2", ext::FromBits(false, 0x7FFE, ~uint64_t{0}) * 2, false, 0x7FFF,
         0x8000000000000000u},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(ext::Sign(e.value), e.sign);
        EXPECT_EQ(ext::Exponent(e.value), e.exponent);
        EXPECT_EQ(ext::Significand(e.value), e.significand);
    }
    // The double a stored value ends in: one rounding from 64 bits to 53.
    EXPECT_EQ(static_cast<double>(Quotient(1, 3)), 1.0 / 3);
    EXPECT_EQ(static_cast<double>(ext::Sqrt(Extended{2})), 1.4142135623730951);
}

}  // namespace
