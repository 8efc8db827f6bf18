// The double arithmetic's shortcut for a double plus an Extended, rounded
// twice, one sum at a time and two side by side, against the sum taken in
// Extended itself: the same bits for sums
// that sit on, just beside and between the ties of both roundings, across
// binades and signs, and for the cases the shortcut leaves to Extended.
#include "platform/extended_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

#include "platform/bit_cast.h"

namespace {

double Reference(double s, Extended t) { return static_cast<double>(Extended(s) + t); }

// The sum through the shortcut for two sums side by side, in either lane.
double ByTwoLanes(double s, Extended t, int lane) {
    const ext::SplitDoubles split = ext::Split(t);
    const ext::SplitDoubles other = ext::Split(Extended(0.75));
    double sums[2] = {1.5, 1.5};
    double hi[2] = {other.hi, other.hi};
    double lo[2] = {other.lo, other.lo};
    sums[lane] = s;
    hi[lane] = split.hi;
    lo[lane] = split.lo;
    const unsigned left = ext::AddRoundedTwiceShortcut(sums, hi, lo);
    return (left >> lane & 1) != 0 ? Reference(sums[lane], t) : sums[lane];
}

void ExpectSameBits(double s, Extended t) {
    const double actual = ext::AddRoundedTwice(s, t, ext::Split(t));
    const double expected = Reference(s, t);
    for (const int lane : {0, 1}) {
        ASSERT_EQ(BitCast<uint64_t>(ByTwoLanes(s, t, lane)), BitCast<uint64_t>(expected))
            << std::hexfloat << "lane " << lane << ", s = " << s;
    }
    ASSERT_EQ(BitCast<uint64_t>(actual), BitCast<uint64_t>(expected))
        << std::hexfloat << "s = " << s << ", t = " << ext::Sign(t) << " " << ext::Exponent(t)
        << " " << ext::Significand(t) << ": " << actual << " against " << expected;
}

// An Extended of sign * significand * 2^(exponent - 63), the significand's
// top bit set: the exponent is that of its leading bit.
Extended Make(bool negative, int exponent, uint64_t significand) {
    return ext::FromBits(negative, static_cast<uint16_t>(exponent + 16383),
                         significand | (uint64_t{1} << 63));
}

// For many doubles r, an s and a t whose exact sum lies k 2^-12 ulps of r
// beside r, for k around a half ulp, a whole ulp and nothing, both ways, and
// each 2^-8 of that unit more or less: on and beside the ties of the rounding
// to Extended and of the rounding to double. Every fourth r is a power of
// two or one ulp beside one, where the binade changes.
TEST(AddRoundedTwice, SumsBesideTheTiesOfBothRoundings) {
    std::mt19937_64 engine(11);
    for (int trial = 0; trial < 4000; ++trial) {
        const int exponent = static_cast<int>(engine() % 40) - 20;
        double r = std::ldexp(1.0 + static_cast<double>(engine() >> 12) * 0x1p-52, exponent);
        if (trial % 4 == 0) {
            r = std::ldexp(1.0 + (trial % 3 == 0 ? 0x1p-52 : 0.0), exponent);
            if (trial % 3 == 1) r = std::nextafter(r, 0.0);
        }
        if (trial % 2 == 1) r = -r;
        const double ulp = std::ldexp(0x1p-52, std::ilogb(r));
        // A part of t that r - hi takes exactly: coarse, and of r's sign.
        const double hi =
            std::copysign(std::ldexp(static_cast<double>(engine() >> 44), exponent - 30), r);
        for (const int k : {0, 1, 2047, 2048, 2049, 4095, 4096, 4097, 6143, 6144, 6145}) {
            for (const int side : {1, -1}) {
                for (const double nudge : {0.0, 0x1p-8, -0x1p-8}) {
                    const Extended u =
                        Extended(side * (k + nudge)) * Extended(ulp) / Extended(4096.0);
                    ExpectSameBits(r, u);
                    ExpectSameBits(r - hi, Extended(hi) + u);
                }
            }
        }
    }
}

// Random operands of every relation of size, and of both signs.
TEST(AddRoundedTwice, RandomOperands) {
    std::mt19937_64 engine(5);
    for (int trial = 0; trial < 200000; ++trial) {
        const int ts = static_cast<int>(engine() % 160) - 80;
        const int ss = ts + static_cast<int>(engine() % 140) - 70;
        const double s =
            (engine() & 1 ? -1 : 1) * std::ldexp(static_cast<double>(engine() >> 11), ss - 53);
        const Extended t = Make((engine() & 1) != 0, ts, engine());
        ExpectSameBits(s, t);
        // Significands with long runs of ones or zeros, near every tie.
        const uint64_t runs =
            trial % 2 == 0 ? ~uint64_t{0} << (engine() % 64) : uint64_t{1} << (engine() % 63);
        ExpectSameBits(s, Make((engine() & 1) != 0, ts, runs ^ (engine() & 0x3F)));
    }
}

// What the shortcut leaves to Extended: zeros, sums that cancel, subnormals,
// overflow, infinities and NaN.
TEST(AddRoundedTwice, EdgesGoThroughExtended) {
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const double least = std::numeric_limits<double>::denorm_min();
    const Extended values[] = {Extended(0.0),
                               Extended(-0.0),
                               Extended(1.0),
                               Extended(-1.0),
                               Extended(max),
                               Extended(max) * 2,
                               Extended(least),
                               Extended(least) / 3,
                               ext::FromBits(false, 1, 1),
                               ext::FromBits(false, 0x7FFE, ~uint64_t{0}),
                               Extended(inf),
                               Extended(-inf),
                               -(Extended(inf) - Extended(inf)),
                               Extended(1.0) / 3,
                               Extended(1e-310) / 7};
    const double doubles[] = {0.0,    -0.0,      1.0,    -1.0,  max, -max, least,
                              -least, 0x1p-1022, 1e-300, 1e300, inf, -inf, std::nan("")};
    for (const double s : doubles) {
        for (const Extended& t : values) ExpectSameBits(s, t);
    }
    // Sums that cancel to a few bits or to zero.
    for (const double s : {1.0, 0x1.fffffffffffffp-1, 16.666666666666668}) {
        const Extended t = -Extended(s);
        ExpectSameBits(s, t);
        ExpectSameBits(s, t + ext::NextAfter(Extended(0.0), Extended(1.0)));
        ExpectSameBits(s, ext::NextAfter(t, Extended(0.0)));
    }
}

}  // namespace
