// The program's own e^x against MPFR's correctly rounded one: within one
// unit of the last place over the arguments the density takes, -x/2 for x
// from 0 up to the largest double.
#include "platform/extended_exp.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>

#include "tests/platform/mpfr_extended.h"

namespace {

SoftExtended AsSoft(Extended x) {
    return SoftExtended::FromBits(ext::Sign(x), ext::Exponent(x), ext::Significand(x));
}

// Whether got is the correctly rounded value or one of its neighbours.
bool WithinOneUnit(SoftExtended got, SoftExtended exact) {
    const SoftExtended up = exact.NextAfter(SoftExtended::Infinity(false));
    const SoftExtended down = exact.NextAfter(SoftExtended::Infinity(true));
    const auto same = [](SoftExtended a, SoftExtended b) {
        return a.Sign() == b.Sign() && a.Exponent() == b.Exponent() &&
               a.Significand() == b.Significand();
    };
    return same(got, exact) || same(got, up) || same(got, down) || (got.IsZero() && exact.IsZero());
}

TEST(ExtendedExpMpfrTest, WithinOneUnitOfTheCorrectlyRoundedValue) {
    MpfrExtended mpfr;
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int failures = 0;
    int exactlyRounded = 0;
    int count = 0;
    const auto check = [&](Extended x) {
        const SoftExtended got = AsSoft(ext::Exp(x));
        const SoftExtended exact = mpfr.Exp(AsSoft(x));
        ++count;
        if (got.Significand() == exact.Significand() && got.Exponent() == exact.Exponent()) {
            ++exactlyRounded;
        }
        if (!WithinOneUnit(got, exact) && ++failures <= 20) {
            ADD_FAILURE() << "e^" << static_cast<double>(x) << ": got " << static_cast<double>(got)
                          << " (" << std::hex << got.Significand() << "), exact "
                          << exact.Significand() << std::dec;
        }
    };
    // Arguments of the density, -x * 0.5 for doubles x, across the whole
    // double range: the ranges where e^x is about 1, where it is small, the
    // subnormals and the underflow to 0.
    for (int i = 0; i < 100000; ++i) {
        const double x = std::ldexp(1.0 + unit(engine), static_cast<int>(engine() % 1100) - 70);
        check(-static_cast<Extended>(x) * 0.5);
    }
    for (int i = 0; i < 100000; ++i) check(-static_cast<Extended>(unit(engine)) * 11500);
    for (int i = 0; i < 100000; ++i) check(-static_cast<Extended>(unit(engine)) * 40);
    // Ends and the points where k changes.
    for (double x :
         {0.0, -0.0, 1e-30, -1e-30, -0.5, -1.0, -2.0, -10.0, -11355.0, -11398.0, -11399.0, -11399.4,
          -11399.5, -11400.0, -DBL_MAX, -DBL_MIN, -0.34657359027997264, -0.3465735902799727}) {
        check(x);
    }
    EXPECT_EQ(failures, 0);
    // A sound routine is mostly correctly rounded; a sloppy one would still
    // pass the unit bound by luck only rarely.
    EXPECT_GT(exactlyRounded, count * 9 / 10);
    std::printf("correctly rounded: %d of %d\n", exactlyRounded, count);
}

}  // namespace
