// SoftExtended against the x87 unit itself: every operation on random
// operands and on tables of edge cases must give the very same bits. Off
// x86 there is no hardware to ask (the MPFR test covers those processors).
#include "platform/soft_extended.h"
#include "platform/bit_cast.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// Set where long double has a 64-bit significand and the x87 exponent range, so that its bits can
// be compared directly with the soft type's.
#define HAVE_X87 1
#endif

namespace {

using Soft = SoftExtended;

constexpr uint64_t kTop = uint64_t{1} << 63;

// Constant evaluation: the soft type's arithmetic works at compile time.
static_assert(Soft(1) / Soft(6) == Soft::FromBits(false, 0x3FFC, 0xAAAAAAAAAAAAAAABu));
// 1/6 is 1.0101...b times 2^-3, so the exponent field is 0x3FFF - 3 = 0x3FFC. The bits cut off
// after 64 are 1010..., more than half a unit, so the last hex digit goes up from A to B.
static_assert((Soft(1) / Soft(6)).Significand() == 0xAAAAAAAAAAAAAAABu);
static_assert(static_cast<double>(Soft(1) / Soft(10)) == 0.1);

std::string Show(bool sign, uint16_t exponent, uint64_t significand) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%04X:%016llX", sign ? '-' : '+', exponent,
                  static_cast<unsigned long long>(significand));
    return text;
}
[[maybe_unused]] std::string Show(Soft x) { return Show(x.Sign(), x.Exponent(), x.Significand()); }

// Values at the ends of what the conversions to bool and to the unsigned
// types take, each with what it converts to where the language says: bool
// is whether the value is not zero, an unsigned type takes the value
// truncated toward zero where that lies in its range.
struct Conversion {
    const char* what;
    Soft value;
    bool truth;
    bool inRange;  // truncated, the value is a uint64_t
    uint64_t integer;
};

std::vector<Conversion> ConversionCases() {
    const uint64_t all = ~uint64_t{0};
    const Soft tiny = Soft::FromBits(false, 0, 1);
    return {
        {"+0", Soft(0.0), false, true, 0},
        {"-0", Soft(-0.0), false, true, 0},
        {"least subnormal", tiny, true, true, 0},
        {"-least subnormal", -tiny, true, true, 0},
        {"largest subnormal", Soft::FromBits(false, 0, kTop - 1), true, true, 0},
        {"0.5", Soft(0.5), true, true, 0},
        {"-0.5", Soft(-0.5), true, true, 0},
        {"1", Soft(1), true, true, 1},
        {"255.5", Soft(255.5), true, true, 255},
        {"65535.75", Soft(65535.75), true, true, 65535},
        {"2^32 - 0.5", Soft(4294967295.5), true, true, 4294967295u},
        {"2^63 - 0.5", Soft::FromBits(false, 0x403D, all), true, true, kTop - 1},
        {"2^63", Soft(kTop), true, true, kTop},
        {"2^63 + 1", Soft(kTop + 1), true, true, kTop + 1},
        {"2^63 + 2^11", Soft(kTop + 2048), true, true, kTop + 2048},
        {"2^63 + 2 * 2^11", Soft(kTop + 4096), true, true, kTop + 4096},
        {"2^64 - 2^11, the largest double below 2^64", Soft(all - 2047), true, true, all - 2047},
        {"2^64 - 1, the largest value below 2^64", Soft(all), true, true, all},
        {"-1", Soft(-1), true, false, 0},
        {"2^64", Soft(kTop) * 2, true, false, 0},
        {"infinity", Soft::FromBits(false, 0x7FFF, kTop), true, false, 0},
        {"-infinity", Soft::FromBits(true, 0x7FFF, kTop), true, false, 0},
        {"NaN", Soft::FromBits(false, 0x7FFF, 0xC000000000000000u), true, false, 0},
        {"-NaN", Soft::FromBits(true, 0x7FFF, 0xC000000000000000u), true, false, 0},
        {"signalling NaN", Soft::FromBits(false, 0x7FFF, kTop + 1), true, false, 0},
    };
}

TEST(SoftExtendedTest, ConvertsToBoolAndUnsignedAsTheLanguageSays) {
    for (const Conversion& c : ConversionCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(static_cast<bool>(c.value), c.truth);
        if (!c.inRange) continue;
        EXPECT_EQ(static_cast<uint64_t>(c.value), c.integer);
        if (c.integer <= UINT32_MAX) {
            EXPECT_EQ(static_cast<uint32_t>(c.value), c.integer);
        }
        if (c.integer <= UINT16_MAX) {
            EXPECT_EQ(static_cast<uint16_t>(c.value), c.integer);
        }
        if (c.integer <= UINT8_MAX) {
            EXPECT_EQ(static_cast<uint8_t>(c.value), c.integer);
        }
    }
}

#ifdef HAVE_X87

// Builds the x87 value byte by byte: the significand in bytes 0 to 7, then the sign as bit 15
// above the 15-bit exponent in bytes 8 and 9. For -1 the last two hold 0xBFFF. Copying bits
// instead of converting keeps NaN payloads and does not rely on the conversions under test.
long double Hard(Soft x) {
    long double h = 0;
    const uint64_t significand = x.Significand();
    const uint16_t se = static_cast<uint16_t>((x.Sign() ? 0x8000 : 0) | x.Exponent());
    std::memcpy(&h, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&h) + 8, &se, 2);
    return h;
}
std::string Show(long double h) {
    uint64_t significand = 0;
    uint16_t se = 0;
    std::memcpy(&significand, &h, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&h) + 8, 2);
    return Show((se & 0x8000) != 0, se & 0x7FFF, significand);
}

// The operands of the tables: zeros, the least and largest subnormals and
// normals, values about 1, infinities and NaNs of both kinds.
std::vector<Soft> EdgeValues() {
    std::vector<Soft> values;
    const uint64_t significands[] = {kTop, kTop + 1, ~uint64_t{0}, 0xC000000000000000u,
                                     0xAAAAAAAAAAAAAAABu};
    // Exponent 1 is the lowest normal binade and 0x7FFE the highest. 0x3FFE to 0x4000 surround 1,
    // and at 0x403E = 0x3FFF + 63 the last significand bit is worth exactly 1, where fractions
    // end.
    const uint16_t exponents[] = {1, 2, 64, 0x3FFE, 0x3FFF, 0x4000, 0x403E, 0x7FFD, 0x7FFE};
    for (bool sign : {false, true}) {
        values.push_back(Soft::FromBits(sign, 0, 0));
        // Exponent 0 with the top bit clear: 1 is the least subnormal and kTop - 1 the largest,
        // one unit below the least normal.
        for (uint64_t s : {uint64_t{1}, uint64_t{2}, uint64_t{3}, kTop - 1, kTop >> 1}) {
            values.push_back(Soft::FromBits(sign, 0, s));
        }
        for (uint16_t e : exponents) {
            for (uint64_t s : significands) values.push_back(Soft::FromBits(sign, e, s));
        }
        values.push_back(Soft::FromBits(sign, 0x7FFF, kTop));                 // infinity
        values.push_back(Soft::FromBits(sign, 0x7FFF, 0xC000000000000000u));  // quiet NaN
        values.push_back(Soft::FromBits(sign, 0x7FFF, 0xC000000000000123u));  // quiet NaN
        // Bit 62 tells the two kinds of NaN apart: it is set in the quiet ones above and clear
        // here, where a nonzero rest keeps the value from being an infinity.
        values.push_back(Soft::FromBits(sign, 0x7FFF, 0x8000000000000001u));  // signalling
        values.push_back(Soft::FromBits(sign, 0x7FFF, 0x8000000000000123u));  // signalling
    }
    return values;
}

// Random canonical operands: exponents over the whole range, near 1, near
// both ends, and close to a second operand for cancellation.
class RandomOperands {
  public:
    explicit RandomOperands(uint64_t seed) : engine_(seed) {}

    // One draw gives independent choices: bit 0 the sign, bits 1-3 the significand's shape, bits
    // 4-6 the exponent range. Five of eight exponents fall near 1. Infinities and NaNs do not
    // occur here; the edge table supplies them.
    Soft Next() {
        const uint64_t r = engine_();
        const bool sign = (r & 1) != 0;
        uint64_t significand = engine_();
        switch ((r >> 1) % 8) {
            case 0:  // short significands make ties and exact results
                // A shift of 60 keeps just the top four bits, so products and quotients of such
                // values are often exact.
                significand &= ~uint64_t{0} << (engine_() % 64);
                break;
            case 1:  // runs of ones make carries
                significand |= ~uint64_t{0} >> (engine_() % 64);
                break;
            default:
                break;
        }
        uint16_t exponent = 0;
        switch ((r >> 4) % 8) {
            case 0:
                exponent = static_cast<uint16_t>(engine_() % 0x7FFF);
                break;
            case 1:  // subnormal or just above
                exponent = static_cast<uint16_t>(engine_() % 80);
                break;
            case 2:  // just below overflow
                exponent = static_cast<uint16_t>(0x7FFE - engine_() % 80);
                break;
            default:  // about 1, where the program lives
                exponent = static_cast<uint16_t>(0x3FFF - 70 + engine_() % 140);
                break;
        }
        // Keeps the encoding canonical: the leading bit must be clear at exponent 0 and set at
        // every other exponent used here.
        if (exponent == 0) {
            significand &= ~kTop;
        } else {
            significand |= kTop;
        }
        return Soft::FromBits(sign, exponent, significand);
    }

    // A second operand: often close to the first, so that subtraction
    // cancels and division and products land near 1 or on ties.
    Soft Near(Soft a) {
        const uint64_t r = engine_();
        // About one call in three goes on to build a neighbour. Zeros, subnormals, infinities and
        // NaNs are left to Next, since the arithmetic below assumes a normal operand.
        if (r % 3 != 0 || a.Exponent() == 0 || a.Exponent() == 0x7FFF) return Next();
        // Shifts of 64 to 69 add nothing, which leaves the significand equal to that of a; the
        // test below also avoids shifting a 64-bit value by its width or more. With equal sign and
        // exponent, the difference is then exactly zero.
        const int shift = static_cast<int>((r >> 2) % 70);
        const int64_t delta = static_cast<int64_t>(engine_() % 130) - 65;
        // Moves the exponent by at most 2 either way and clamps it to the finite normal range, so
        // a neighbour of the largest binade does not turn into an infinity or NaN.
        const uint16_t e = static_cast<uint16_t>(
            std::clamp<int>(a.Exponent() + static_cast<int>((r >> 10) % 5) - 2, 1, 0x7FFE));
        // The sum may wrap past 64 bits or lose its leading one; setting kTop again keeps the
        // operand normal.
        const uint64_t s =
            (a.Significand() + (shift < 64 ? (static_cast<uint64_t>(delta) << shift) : 0)) | kTop;
        return Soft::FromBits((r >> 20) & 1, e, s);
    }

    uint64_t Bits() { return engine_(); }
    // Gives 0 to range - 1; range must be positive.
    int Small(int range) { return static_cast<int>(engine_() % static_cast<uint64_t>(range)); }

  private:
    std::mt19937_64 engine_;
};

// Compares the ten bytes that carry the value and ignores the padding of long double. Unlike ==,
// this tells -0 from +0 and checks the sign and payload of NaNs.
bool SameBits(Soft soft, long double hard) {
    uint64_t significand = 0;
    uint16_t se = 0;
    std::memcpy(&significand, &hard, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&hard) + 8, 2);
    return soft.Significand() == significand &&
           static_cast<uint16_t>((soft.Sign() ? 0x8000 : 0) | soft.Exponent()) == se;
}

// ldexp, frexp and nextafter are the C library's, not single x87
// instructions. glibc's agree with the software type throughout; MinGW's
// hand signalling NaNs back unquieted and step from -0 to the negative
// least subnormal even toward a positive value, so those operands are left
// out of the comparison of these three there.
bool LibmDiffers(Soft a) {
#ifdef __GLIBC__
    (void)a;
    return false;
#else
    return a.IsNan() || (a.IsZero() && a.Sign());
#endif
}

// Needs an int named failures in scope and a function returning void, because the 21st failure
// returns from it. Both operands are evaluated once, and the text in what is built only on a
// mismatch, which keeps the long random loops cheap.
#define EXPECT_SAME(soft, hard, what)                                                        \
    do {                                                                                     \
        const long double expected_ = (hard);                                                \
        const Soft got_ = (soft);                                                            \
        if (!SameBits(got_, expected_)) {                                                    \
            ADD_FAILURE() << what << ": soft " << Show(got_) << ", x87 " << Show(expected_); \
            if (++failures > 20) return;                                                     \
        }                                                                                    \
    } while (0)

void CompareBinary(Soft a, Soft b, int& failures) {
    const long double x = Hard(a);
    const long double y = Hard(b);
    const auto args = [&] { return Show(a) + " " + Show(b); };
    EXPECT_SAME(a + b, x + y, "add " + args());
    EXPECT_SAME(a - b, x - y, "sub " + args());
    EXPECT_SAME(a * b, x * y, "mul " + args());
    EXPECT_SAME(a / b, x / y, "div " + args());
    // Where LibmDiffers can hold, this leaves out just a = -0; a NaN still goes through the
    // comparison.
    if (!LibmDiffers(a) || !a.IsZero()) {
        EXPECT_SAME(a.NextAfter(b), std::nextafter(x, y), "nextafter " + args());
    }
    // Each pair holds the soft answer, then the hardware's. The index in the failure text follows
    // this order, so 0 is < and 5 is >=. With a NaN on either side, all but != must be false.
    const bool comparisons[][2] = {{a < b, x < y},   {a <= b, x <= y}, {a == b, x == y},
                                   {a != b, x != y}, {a > b, x > y},   {a >= b, x >= y}};
    for (const auto& c : comparisons) {
        if (c[0] != c[1]) {
            ADD_FAILURE() << "comparison " << (&c - comparisons) << " " << args();
            ++failures;
        }
    }
}

// Whether the conversion to the unsigned type U differs from the x87's where
// the language defines it: where the value, truncated, lies in U's range.
template <typename U>
bool UnsignedDiffers(Soft a, long double x) {
    const long double end = std::ldexp(1.0L, std::numeric_limits<U>::digits);
    return x > -1 && x < end && static_cast<U>(a) != static_cast<U>(x);
}

void CompareUnary(Soft a, int n, int& failures) {
    const long double x = Hard(a);
    const auto arg = [&] { return Show(a); };
    EXPECT_SAME(-a, -x, "neg " + arg());
    EXPECT_SAME(a.Abs(), std::fabs(x), "abs " + arg());
    EXPECT_SAME(a.Sqrt(), std::sqrt(x), "sqrt " + arg());
    EXPECT_SAME(a.Floor(), std::floor(x), "floor " + arg());
    int softExponent = 0;
    int hardExponent = 0;
    if (!LibmDiffers(a) || !a.IsNan()) {
        EXPECT_SAME(a.Ldexp(n), std::ldexp(x, n), "ldexp " + arg() + " " + std::to_string(n));
        EXPECT_SAME(a.Frexp(&softExponent), std::frexp(x, &hardExponent), "frexp " + arg());
    }
    if (!a.IsNan() && !a.IsInf() && softExponent != hardExponent) {
        ADD_FAILURE() << "frexp exponent " << arg();
        ++failures;
    }
    const double d = static_cast<double>(x);
    if (BitCast<uint64_t>(static_cast<double>(a)) != BitCast<uint64_t>(d)) {
        ADD_FAILURE() << "to double " << arg();
        ++failures;
    }
    if (a.LlRint() != std::llrint(x)) {
        ADD_FAILURE() << "llrint " << arg() << ": " << a.LlRint() << " vs " << std::llrint(x);
        ++failures;
    }
    if (static_cast<int64_t>(a) != static_cast<int64_t>(x)) {
        ADD_FAILURE() << "to int64 " << arg();
        ++failures;
    }
    if (static_cast<bool>(a) != static_cast<bool>(x)) {
        ADD_FAILURE() << "to bool " << arg();
        ++failures;
    }
    if (UnsignedDiffers<uint64_t>(a, x) || UnsignedDiffers<uint32_t>(a, x) ||
        UnsignedDiffers<uint16_t>(a, x) || UnsignedDiffers<uint8_t>(a, x)) {
        ADD_FAILURE() << "to unsigned " << arg();
        ++failures;
    }
    if (a.IsNan() != std::isnan(x) || a.IsInf() != std::isinf(x)) {
        ADD_FAILURE() << "class " << arg();
        ++failures;
    }
}

// The table holds 56 values for each sign, 112 in all, so every ordered pair makes 12544 binary
// comparisons.
TEST(SoftExtendedTest, EdgeCasesMatchTheX87) {
    const std::vector<Soft> values = EdgeValues();
    int failures = 0;
    for (Soft a : values) {
        for (Soft b : values) CompareBinary(a, b, failures);
        // Scaling 1 by -16382 gives the least normal and by -16445 the least subnormal; -16446
        // lands halfway between that and zero, a tie. 16383 reaches the top binade, 16446 lifts
        // the least subnormal to 2, and 40000 either way overflows or underflows any finite
        // nonzero value.
        for (int n : {0, 1, -1, 63, -63, -16382, -16445, -16446, 16383, 16446, -40000, 40000}) {
            CompareUnary(a, n, failures);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(SoftExtendedTest, RandomOperandsMatchTheX87) {
    RandomOperands random(20261216);
    int failures = 0;
    for (int i = 0; i < 200000 && failures <= 20; ++i) {
        const Soft a = random.Next();
        const Soft b = random.Near(a);
        CompareBinary(a, b, failures);
        // Mostly n lies in -100 to 99. One time in eight up to 16500 more is added or taken away,
        // enough to push operands near 1 into overflow or the subnormals.
        CompareUnary(
            a, random.Small(200) - 100 + (random.Small(8) == 0 ? random.Small(33000) - 16500 : 0),
            failures);
    }
    EXPECT_EQ(failures, 0);
}

TEST(SoftExtendedTest, ConversionsMatchTheX87) {
    RandomOperands random(7);
    int failures = 0;
    const double doubles[] = {
        0.0,      -0.0,      1.0,          0.1,
        -1e-310,  4.9e-324,  DBL_MIN,      DBL_MAX,
        HUGE_VAL, -HUGE_VAL, std::nan(""), BitCast<double>(uint64_t{0x7FF0000000000001u})};
    const auto compareDouble = [&](double d) {
        EXPECT_SAME(Soft(d), static_cast<long double>(d), "from double " + std::to_string(d));
    };
    for (double d : doubles) compareDouble(d);
    const int64_t integers[] = {0,
                                1,
                                -1,
                                3,
                                INT32_MIN,
                                INT32_MAX,
                                INT64_MIN,
                                INT64_MAX,
                                INT64_MAX - 1,
                                int64_t{1} << 53,
                                (int64_t{1} << 53) + 1};
    const auto compareInteger = [&](int64_t v) {
        EXPECT_SAME(Soft(v), static_cast<long double>(v), "from int64 " + std::to_string(v));
        const uint64_t u = static_cast<uint64_t>(v);
        EXPECT_SAME(Soft(u), static_cast<long double>(u), "from uint64 " + std::to_string(u));
        const int32_t i = static_cast<int32_t>(v);
        EXPECT_SAME(Soft(i), static_cast<long double>(i), "from int32 " + std::to_string(i));
    };
    for (int64_t v : integers) compareInteger(v);
    for (const Conversion& c : ConversionCases()) CompareUnary(c.value, 0, failures);
    for (int i = 0; i < 100000 && failures <= 20; ++i) {
        const uint64_t bits = random.Bits();
        compareDouble(BitCast<double>(bits));
        compareInteger(static_cast<int64_t>(bits >> random.Small(64)));
        // Values about the double grid's halfway points and the integer
        // range's ends.
        const Soft a = random.Next();
        CompareUnary(a, 0, failures);
    }
    EXPECT_EQ(failures, 0);
}

// Exponent 0x3C01 is the least normal binade of double, 0x3BCD that of its least subnormal
// 2^-1074, and 0x3BCC starts at half of that, where kTop is a tie that goes to zero. 0x43FE is the
// top binade: there ~0 - 0x3FF is a tie with an odd significand and rounds up to infinity, while
// ~0 - 0x400 lies just below and gives DBL_MAX.
TEST(SoftExtendedTest, RoundingToDoubleAtHalfwayPointsMatchesTheX87) {
    int failures = 0;
    // Significands whose last 11 bits are exactly half a double's unit,
    // with even and odd double significands, at normal and subnormal
    // exponents, and the overflow threshold.
    for (uint16_t e : {uint16_t{0x3FFF}, uint16_t{0x3C01}, uint16_t{0x3C00}, uint16_t{0x3BFF},
                       uint16_t{0x3BCD}, uint16_t{0x3BCC}, uint16_t{0x3BCB}, uint16_t{0x43FE}}) {
        // A double drops the last 11 bits at normal exponents, so 0x400 is half a unit and 0x800
        // the last bit kept. kTop | 0x400 is a tie that stays at even kTop, kTop | 0xC00 a tie
        // that goes up to kTop | 0x1000, and kTop | 0x401 is just past half and goes up to kTop |
        // 0x800.
        for (uint64_t s : {kTop | 0x400, kTop | 0xC00, kTop | 0x401, ~uint64_t{0},
                           ~uint64_t{0} - 0x3FF, ~uint64_t{0} - 0x400, kTop}) {
            const Soft a = Soft::FromBits(false, e, s);
            const double d = static_cast<double>(Hard(a));
            if (BitCast<uint64_t>(static_cast<double>(a)) != BitCast<uint64_t>(d)) {
                ADD_FAILURE() << "to double " << Show(a);
                ++failures;
            }
            CompareUnary(a, 0, failures);
        }
    }
    EXPECT_EQ(failures, 0);
}

#else

// Keeps a test of this name, so that a run without the x87 format reports a skip; the
// static_asserts above still check the arithmetic at compile time.
TEST(SoftExtendedTest, RandomOperandsMatchTheX87) {
    GTEST_SKIP() << "no x87 unit on this processor";
}

#endif

}  // namespace
