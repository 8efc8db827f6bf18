#include "platform/extended_exp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(ExtendedExp, InfinityNanZeroAndOne) {
    EXPECT_EQ(ext::Exp(0), 1);
    EXPECT_EQ(ext::Exp(-0.0), 1);
    EXPECT_EQ(ext::Exp(-20000), 0);
    EXPECT_EQ(ext::Exp(-1e308), 0);
    EXPECT_TRUE(ext::IsInf(ext::Exp(12000)));
    EXPECT_TRUE(ext::IsNan(ext::Exp(std::numeric_limits<Extended>::quiet_NaN())));
}

// The same bits on every processor and with either extended type: a hash
// of the bits of e^(-x/2) over the density's arguments, the value the x87
// build gives.
TEST(ExtendedExp, SameBitsOnEveryBuild) {
    uint64_t hash = 14695981039346656037u;
    const auto mix = [&](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 1099511628211u;
        }
    };
    double x = 0;
    for (int i = 0; i < 20000; ++i) {
        const Extended e = ext::Exp(-static_cast<Extended>(x) * 0.5);
        mix(ext::Significand(e));
        mix(ext::Exponent(e) | (ext::Sign(e) ? 0x8000u : 0u));
        x = x * 1.07 + 0.01;  // 0 .. beyond the underflow to 0
    }
    EXPECT_EQ(hash, 0xb214918913abd28u) << std::hex << hash;
}

}  // namespace
