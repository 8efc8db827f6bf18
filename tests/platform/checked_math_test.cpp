/*
 * Runs the checked Extended arithmetic at its limits and compares either the result or the text of
 * the raised error, which ErrorOf hands back. Division, square root and conversion to double must
 * report invalid operands, zero divisors and overflow, but let underflow pass. Rounding and
 * truncation must refuse a value whose integer result does not fit an int32_t. The cases sit in
 * tables or lists, and the loops trace the current value so that a failure names it.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "tests/support/error_of.h"

namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kMax = std::numeric_limits<Extended>::max();
// The smallest positive subnormal: its negative is the closest value below zero, so Sqrt must
// refuse even that one.
constexpr Extended kTiny = std::numeric_limits<Extended>::denorm_min();

const std::string kDivisionByZero = "Fließkommadivision durch Null";
const std::string kInvalid = "Fehler bei Fließkommaoperation";
const std::string kOverflow = "Überlauf bei Fließkommaoperation";

struct FaultCase {
    std::string name;
    std::function<void()> action;
    std::string message;
};

TEST(CheckedMath, FaultsRaiseTheirMessages) {
    // A NaN operand takes precedence over a zero divisor, so NaN/0 is invalid and not a division
    // by zero, and so is 0/0. 2^13300 is finite as an Extended but far above a double's limit of
    // just under 2^1024, so there the conversion itself overflows.
    const std::vector<FaultCase> cases = {
        {"1/0", [] { fp::Div(1, 0); }, kDivisionByZero},
        {"-1/0", [] { fp::Div(-1, 0); }, kDivisionByZero},
        {"1/-0", [] { fp::Div(1, -0.0); }, kDivisionByZero},
        {"0/0", [] { fp::Div(0, 0); }, kInvalid},
        {"NaN/1", [] { fp::Div(kNaN, 1); }, kInvalid},
        {"1/NaN", [] { fp::Div(1, kNaN); }, kInvalid},
        {"NaN/0", [] { fp::Div(kNaN, 0); }, kInvalid},
        {"max/0.5", [] { fp::Div(kMax, 0.5); }, kOverflow},
        {"-max/0.5", [] { fp::Div(-kMax, 0.5); }, kOverflow},
        {"sqrt(-1)", [] { fp::Sqrt(-1); }, kInvalid},
        {"sqrt(-tiny)", [] { fp::Sqrt(-kTiny); }, kInvalid},
        {"sqrt(NaN)", [] { fp::Sqrt(kNaN); }, kInvalid},
        {"Check(inf)", [] { fp::Check(kInf); }, kOverflow},
        {"Check(-inf)", [] { fp::Check(-kInf); }, kOverflow},
        {"Check(NaN)", [] { fp::Check(kNaN); }, kInvalid},
        {"ToDouble(2^13300)", [] { fp::ToDouble(ext::Ldexp(1, 13300)); }, kOverflow},
        {"ToDouble(-2^13300)", [] { fp::ToDouble(-ext::Ldexp(1, 13300)); }, kOverflow},
        {"ToDouble(inf)", [] { fp::ToDouble(kInf); }, kOverflow},
        {"ToDouble(NaN)", [] { fp::ToDouble(kNaN); }, kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.action), c.message);
    }
}

TEST(CheckedMath, SoundOperationsGiveExtendedResults) {
    EXPECT_EQ(fp::Div(1, 4), 0.25);
    EXPECT_EQ(fp::Div(1, 3), ext::Ratio(1, 3));
    EXPECT_NE(fp::Div(1, 3), static_cast<Extended>(1.0 / 3));  // not rounded to double
    EXPECT_EQ(fp::Div(0, 5), 0);
    EXPECT_EQ(fp::Sqrt(4), 2);
    EXPECT_EQ(fp::Sqrt(0), 0);
    // The comparison holds for either sign of zero; what counts is that -0.0 is not refused as a
    // negative operand.
    EXPECT_EQ(fp::Sqrt(-0.0), 0);
    EXPECT_EQ(fp::Sqrt(2), ext::Sqrt(2));
    EXPECT_EQ(fp::Check(-3.5), -3.5);
}

TEST(CheckedMath, UnderflowPassesSilently) {
    // A quarter of the smallest subnormal lies below half of it and rounds to 0.
    EXPECT_EQ(fp::Div(kTiny, 4), 0);
    EXPECT_EQ(fp::ToDouble(ext::Ldexp(1, -13300)), 0);
    // Below half a unit of the subnormal double from it.
    EXPECT_EQ(fp::ToDouble(static_cast<Extended>(1e-310) + ext::Ldexp(1, -1100)), 1e-310);
}

// Asked ahead, the storing names the error ToDouble would raise, or gives the
// value ToDouble stores.
TEST(CheckedMath, StoreAsDoubleNamesTheFaultWithoutRaising) {
    // Beyond a double's range, infinite, NaN, inexact, and the smallest
    // subnormal of the extended format.
    const Extended huge = ext::Ldexp(Extended{1}, 13300);
    for (const Extended value : std::initializer_list<Extended>{
             huge, -huge, kInf, kNaN, Extended{1} / 3, ext::FromBits(false, 0, 1)}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        const fp::Stored stored = fp::StoreAsDouble(value);
        const std::string raised = ErrorOf([&] { fp::ToDouble(value); });
        // A null fault stands for success and is turned into the empty text that ErrorOf gives
        // when nothing is raised.
        EXPECT_EQ(stored.fault == nullptr ? "" : stored.fault, raised);
        if (raised.empty()) {
            EXPECT_EQ(stored.value, fp::ToDouble(value));
        }
    }
}

// In the second case the factor 1 + 1e-17 still differs from 1 in a 64-bit significand, but adds
// less than half a unit in DBL_MAX's last place, about 5.5e-17 of its value. Rounding therefore
// leads back to DBL_MAX instead of overflowing.
TEST(CheckedMath, ToDoubleRoundsToNearest) {
    EXPECT_EQ(fp::ToDouble(ext::Ratio(1, 3)), 1.0 / 3);
    // Just beyond DBL_MAX but nearer to it than to the next power of two.
    EXPECT_EQ(
        fp::ToDouble(static_cast<Extended>(DBL_MAX) * (1 + ext::Ratio(1, 100000000000000000))),
        DBL_MAX);
}

struct RoundCase {
    Extended value;
    int32_t result;
};

TEST(CheckedMath, RoundGoesToNearestWithHalvesToEven) {
    // The ratios keep digits a double would lose: 2.5000000000000001 as a double is the tie 2.5
    // and would give 2, while the Extended lies above the tie and gives 3. At the lower limit,
    // -2147483648.5 is a tie that goes to the even -2147483648 and so still fits.
    const std::vector<RoundCase> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {ext::Ratio(24999999999999999, 10000000000000000), 2},
        {ext::Ratio(25000000000000001, 10000000000000000), 3},
        {ext::Ratio(-26, 10), -3},
        {ext::NextAfter(0.5, 0), 0},
        {ext::NextAfter(2.5, 3), 3},
        {ext::NextAfter(-2.5, -3), -3},
        {7, 7},
        {ext::Ratio(21474836474, 10), 2147483647},
        {2147483646.5, 2147483646},
        {-2147483647.5, -2147483648},
        {-2147483648.5, -2147483648},
        {ext::Ratio(-21474836484, 10), -2147483648},
    };
    for (const auto& c : cases) {
        // The cast serves the trace only; neighbours of a tie, such as the next value after 2.5,
        // show up there as the tie itself.
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(fp::Round(c.value), c.result);
        EXPECT_EQ(fp::RoundIfInRange(c.value), c.result);
    }
}

TEST(CheckedMath, TruncGoesTowardZero) {
    const std::vector<RoundCase> cases = {
        {ext::Ratio(29, 10), 2},
        {ext::Ratio(-29, 10), -2},
        {ext::Ratio(99, 100), 0},
        {ext::Ratio(-99, 100), 0},
        {ext::Ratio(21474836479, 10), 2147483647},
        {ext::Ratio(-21474836489, 10), -2147483648},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(fp::Trunc(c.value), c.result);
    }
}

TEST(CheckedMath, RoundingOutsideTheInt32RangeIsAnInvalidOperation) {
    // The rounded result decides: 2147483647.5 is a tie whose even neighbour 2147483648 no longer
    // fits, and -2147483648.6 goes to -2147483649.
    for (const Extended value : std::initializer_list<Extended>{
             2147483647.5, 2147483648.0, ext::Ratio(-21474836486, 10), -2147483649.0, 1e10, -1e10,
             kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        EXPECT_EQ(ErrorOf([&] { fp::Round(value); }), kInvalid);
        // The same values that make Round raise give an empty optional here.
        EXPECT_EQ(fp::RoundIfInRange(value), std::nullopt);
    }
    // 2147483647.5 and -2147483648.6 are absent from this list because cutting off their fractions
    // leaves the int32_t limits, which fit.
    for (const Extended value : std::initializer_list<Extended>{2147483648.0, -2147483649.0, 1e10,
                                                                -1e10, kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        EXPECT_EQ(ErrorOf([&] { fp::Trunc(value); }), kInvalid);
    }
}

}  // namespace
