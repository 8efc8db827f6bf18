#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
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

const std::string kDivisionByZero = "Fließkommadivision durch Null";
const std::string kInvalid = "Fehler bei Fließkommaoperation";
const std::string kOverflow = "Überlauf bei Fließkommaoperation";

struct FaultCase {
    std::string name;
    std::function<void()> action;
    std::string message;
};

TEST(CheckedMath, FaultsRaiseTheirMessages) {
    const std::vector<FaultCase> cases = {
        {"1/0", [] { fp::Div(1, 0); }, kDivisionByZero},
        {"-1/0", [] { fp::Div(-1, 0); }, kDivisionByZero},
        {"1/-0", [] { fp::Div(1, -0.0L); }, kDivisionByZero},
        {"0/0", [] { fp::Div(0, 0); }, kInvalid},
        {"NaN/1", [] { fp::Div(kNaN, 1); }, kInvalid},
        {"1/NaN", [] { fp::Div(1, kNaN); }, kInvalid},
        {"NaN/0", [] { fp::Div(kNaN, 0); }, kInvalid},
        {"max/0.5", [] { fp::Div(LDBL_MAX, 0.5L); }, kOverflow},
        {"-max/0.5", [] { fp::Div(-LDBL_MAX, 0.5L); }, kOverflow},
        {"sqrt(-1)", [] { fp::Sqrt(-1); }, kInvalid},
        {"sqrt(-tiny)", [] { fp::Sqrt(-LDBL_TRUE_MIN); }, kInvalid},
        {"sqrt(NaN)", [] { fp::Sqrt(kNaN); }, kInvalid},
        {"Check(inf)", [] { fp::Check(kInf); }, kOverflow},
        {"Check(-inf)", [] { fp::Check(-kInf); }, kOverflow},
        {"Check(NaN)", [] { fp::Check(kNaN); }, kInvalid},
        {"ToDouble(1e4000)", [] { fp::ToDouble(1e4000L); }, kOverflow},
        {"ToDouble(-1e4000)", [] { fp::ToDouble(-1e4000L); }, kOverflow},
        {"ToDouble(inf)", [] { fp::ToDouble(kInf); }, kOverflow},
        {"ToDouble(NaN)", [] { fp::ToDouble(kNaN); }, kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.action), c.message);
    }
}

TEST(CheckedMath, SoundOperationsGiveExtendedResults) {
    EXPECT_EQ(fp::Div(1, 4), 0.25L);
    EXPECT_EQ(fp::Div(1, 3), 1.0L / 3);
    EXPECT_NE(fp::Div(1, 3), static_cast<Extended>(1.0 / 3));  // not rounded to double
    EXPECT_EQ(fp::Div(0, 5), 0);
    EXPECT_EQ(fp::Sqrt(4), 2);
    EXPECT_EQ(fp::Sqrt(0), 0);
    EXPECT_EQ(fp::Sqrt(-0.0L), 0);
    EXPECT_EQ(fp::Sqrt(2), std::sqrt(2.0L));
    EXPECT_EQ(fp::Check(-3.5L), -3.5L);
}

TEST(CheckedMath, UnderflowPassesSilently) {
    EXPECT_EQ(fp::Div(LDBL_TRUE_MIN, 4), 0);
    EXPECT_EQ(fp::ToDouble(1e-4000L), 0);
    EXPECT_EQ(fp::ToDouble(1e-310L), 1e-310);
}

// Asked ahead, the storing names the error ToDouble would raise, or gives the
// value ToDouble stores.
TEST(CheckedMath, StoreAsDoubleNamesTheFaultWithoutRaising) {
    for (const Extended value : {1e4000L, -1e4000L, kInf, kNaN, 1.0L / 3, LDBL_TRUE_MIN}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        const fp::Stored stored = fp::StoreAsDouble(value);
        const std::string raised = ErrorOf([&] { fp::ToDouble(value); });
        EXPECT_EQ(stored.fault == nullptr ? "" : stored.fault, raised);
        if (raised.empty()) {
            EXPECT_EQ(stored.value, fp::ToDouble(value));
        }
    }
}

TEST(CheckedMath, ToDoubleRoundsToNearest) {
    EXPECT_EQ(fp::ToDouble(1.0L / 3), 1.0 / 3);
    // Just beyond DBL_MAX but nearer to it than to the next power of two.
    EXPECT_EQ(fp::ToDouble(static_cast<Extended>(DBL_MAX) * (1 + 1e-17L)), DBL_MAX);
}

struct RoundCase {
    Extended value;
    int32_t result;
};

TEST(CheckedMath, RoundGoesToNearestWithHalvesToEven) {
    const std::vector<RoundCase> cases = {
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {-3.5L, -4},
        {0.5L, 0},
        {-0.5L, 0},
        {1.5L, 2},
        {2.4999999999999999L, 2},
        {2.5000000000000001L, 3},
        {-2.6L, -3},
        {std::nextafter(0.5L, 0.0L), 0},
        {std::nextafter(2.5L, 3.0L), 3},
        {std::nextafter(-2.5L, -3.0L), -3},
        {7, 7},
        {2147483647.4L, 2147483647},
        {2147483646.5L, 2147483646},
        {-2147483647.5L, -2147483648},
        {-2147483648.5L, -2147483648},
        {-2147483648.4L, -2147483648},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(fp::Round(c.value), c.result);
        EXPECT_EQ(fp::RoundIfInRange(c.value), c.result);
    }
}

TEST(CheckedMath, TruncGoesTowardZero) {
    const std::vector<RoundCase> cases = {
        {2.9L, 2},
        {-2.9L, -2},
        {0.99L, 0},
        {-0.99L, 0},
        {2147483647.9L, 2147483647},
        {-2147483648.9L, -2147483648},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(fp::Trunc(c.value), c.result);
    }
}

TEST(CheckedMath, RoundingOutsideTheInt32RangeIsAnInvalidOperation) {
    for (const Extended value : {2147483647.5L, 2147483648.0L, -2147483648.6L, -2147483649.0L,
                                 1e10L, -1e10L, kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        EXPECT_EQ(ErrorOf([&] { fp::Round(value); }), kInvalid);
        EXPECT_EQ(fp::RoundIfInRange(value), std::nullopt);
    }
    for (const Extended value : {2147483648.0L, -2147483649.0L, 1e10L, -1e10L, kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        EXPECT_EQ(ErrorOf([&] { fp::Trunc(value); }), kInvalid);
    }
}

}  // namespace
