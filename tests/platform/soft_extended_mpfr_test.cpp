// SoftExtended against MPFR, an oracle that runs on every processor: with a
// 64-bit precision, the x87 exponent range and subnormals, MPFR's correctly
// rounded + - * / and sqrt are the x87 results bit for bit.
#include "platform/soft_extended.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "tests/platform/mpfr_extended.h"

namespace {

using Soft = SoftExtended;

// The x87 format stores the leading one of the significand as bit 63; normal numbers have it set,
// zeros and subnormals have it clear.
constexpr uint64_t kTop = uint64_t{1} << 63;

// Separate bits of one draw choose the shape: bits 0-1 whether low significand bits are cleared,
// bits 2-3 the exponent range, bit 8 the sign. The exponent stays at or below 0x7FFE, so no
// infinity or NaN comes out.
Soft RandomOperand(std::mt19937_64& engine) {
    const uint64_t r = engine();
    uint64_t significand = engine();
    if (r % 4 == 0) significand &= ~uint64_t{0} << (engine() % 64);
    uint16_t exponent = 0;
    switch ((r >> 2) % 4) {
        case 0:
            exponent = static_cast<uint16_t>(engine() % 0x7FFF);
            break;
        case 1:
            exponent = static_cast<uint16_t>(engine() % 80);
            break;
        case 2:
            exponent = static_cast<uint16_t>(0x7FFE - engine() % 80);
            break;
        default:
            exponent = static_cast<uint16_t>(0x3FFF - 70 + engine() % 140);
            break;
    }
    significand = exponent == 0 ? significand & ~kTop : significand | kTop;
    return Soft::FromBits((r >> 8) & 1, exponent, significand);
}

std::string Show(Soft x) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%04X:%016llX", x.Sign() ? '-' : '+', x.Exponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

TEST(SoftExtendedMpfrTest, ArithmeticAndSqrtMatchMpfr) {
    MpfrExtended mpfr;
    std::mt19937_64 engine(42);
    int failures = 0;
    // Compares the three fields rather than the values, so +0 and -0 count as different.
    const auto check = [&](const char* what, Soft got, Soft expected, Soft a, Soft b) {
        if (got.Sign() != expected.Sign() || got.Exponent() != expected.Exponent() ||
            got.Significand() != expected.Significand()) {
            ADD_FAILURE() << what << " " << Show(a) << " " << Show(b) << ": soft " << Show(got)
                          << ", MPFR " << Show(expected);
            ++failures;
        }
    };
    for (int i = 0; i < 100000 && failures < 20; ++i) {
        const Soft a = RandomOperand(engine);
        Soft b = RandomOperand(engine);
        // Close operands for cancellation and quotients near 1.
        if (i % 3 == 0 && a.Exponent() > 2) {
            // The exponent drops by 0 to 2, which the guard above keeps at 1 or more. The shifted
            // XOR leaves the leading bits alone: a shift of 60 changes at most the last four bits,
            // so a subtraction cancels nearly everything.
            b = Soft::FromBits(engine() & 1, static_cast<uint16_t>(a.Exponent() - engine() % 3),
                               (a.Significand() ^ (engine() >> (engine() % 64))) | kTop);
        }
        check("add", a + b, mpfr.Add(a, b), a, b);
        check("sub", a - b, mpfr.Sub(a, b), a, b);
        check("mul", a * b, mpfr.Mul(a, b), a, b);
        if (!b.IsZero()) check("div", a / b, mpfr.Div(a, b), a, b);
        // A negative operand would give a NaN, so the root is taken of the magnitude.
        const Soft positive = a.Abs();
        check("sqrt", positive.Sqrt(), mpfr.Sqrt(positive), positive, positive);
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
