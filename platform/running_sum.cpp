#include "platform/running_sum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/bit_cast.h"
#include "platform/checked_math.h"
#include "platform/error.h"

namespace {

// The significands of one binade: 2^52 <= |M| < 2^53.
constexpr int64_t kLowest = int64_t{1} << 52;
constexpr int64_t kBeyond = int64_t{1} << 53;
constexpr int64_t kEndless = std::numeric_limits<int64_t>::max() / 2;

// Below 2^-1021 every double, subnormal or in the lowest binade, on either
// side of zero, is a multiple of 2^-1074: one evenly spaced grid.
constexpr int kFinestScale = -1074;
constexpr double kFinestGridEnd = 0x1p-1021;

// x = M * 2^scale with |M| in [2^52, 2^53), for a normal x.
struct Split {
    int64_t M;
    int scale;
};

Split SplitNormal(double x) {
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    return {static_cast<int64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// x = M * 2^scale for any double: a normal one by SplitNormal, a subnormal
// one on the grid of 2^-1074, which has more bits below 2^-1022 than
// SplitNormal assumes, and zero as 0.
Split SplitAny(double x) {
    if (x == 0) return {0, 0};
    if (std::fabs(x) < DBL_MIN) {
        return {static_cast<int64_t>(std::ldexp(x, -kFinestScale)), kFinestScale};
    }
    return SplitNormal(x);
}

// The significand of `value` in units of 2^scale.
int64_t SignificandIn(double value, int scale) {
    return static_cast<int64_t>(std::ldexp(value, -scale));
}

// 2^scale for every unit a double can have, 2^-1074 up to 2^971, built from
// its bits: scaling an integer significand by it is exact, and cheaper than
// std::ldexp.
double PowerOfTwo(int scale) {
    const uint64_t bits =
        scale >= -1022 ? static_cast<uint64_t>(scale + 1023) << 52 : uint64_t{1} << (scale + 1074);
    return BitCast<double>(bits);
}

// Whether the value with significand M in a binade of unit 2^scale is
// followed by M + (constant): x + step stays within x's binade.
bool StaysInBinade(Extended step, int64_t M, int scale) {
    const double unit = PowerOfTwo(scale);
    if (M > 0) return M < kBeyond && step < static_cast<Extended>(kBeyond - M) * unit;
    return -M >= kLowest && step <= static_cast<Extended>(-M - kLowest) * unit;
}

// The largest t in [lo, hi] with holds(t), given holds(lo) and that holds is
// true up to some point and false after it.
template <typename Holds>
int64_t LastHolding(int64_t lo, int64_t hi, Holds holds) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (holds(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// How many values M, M + delta, ... stay in their binade: a leading run of
// them, the first one among them.
//
// The last j that stays is where j * delta reaches the binade's room less
// the step in units: that quotient, taken in extended precision, is off by a
// rounding at most, so the search starts from a few values around it, as
// checked at their ends, and takes the whole range only where that fails.
int64_t RegularCount(Extended step, Split split, int64_t delta) {
    const int64_t room =
        split.M > 0 ? (kBeyond - 1 - split.M) / delta : (-split.M - kLowest) / delta;
    const auto stays = [&](int64_t j) {
        return StaysInBinade(step, split.M + j * delta, split.scale);
    };
    const Extended units = split.M > 0 ? static_cast<Extended>(kBeyond - split.M)
                                       : static_cast<Extended>(-split.M - kLowest);
    const Extended quotient = (units - step / PowerOfTwo(split.scale)) / delta;
    const int64_t guess = quotient <= 0 ? 0 : quotient >= room ? room : ext::LlRint(quotient);
    const int64_t low = std::max<int64_t>(0, guess - 2);
    const int64_t high = std::min(room, guess + 2);
    if (stays(low) && (high == room || !stays(high + 1))) return 1 + LastHolding(low, high, stays);
    return 1 + LastHolding(0, room, stays);
}

}  // namespace

double RunningSum::Stretch::At(int64_t j) const {
    return static_cast<double>(m + j * delta) * PowerOfTwo(scale);
}

RunningSum::RunningSum(double start, Extended step)
    : start_(start),
      falling_(step < 0),
      step_(falling_ ? -step : step),
      next_(falling_ ? -start : start) {}

double RunningSum::At(int64_t k) const {
    const auto after =
        std::upper_bound(stretches_.begin(), stretches_.end(), k,
                         [](int64_t index, const Stretch& s) { return index < s.first; });
    const Stretch& stretch = *(after - 1);
    const double value = stretch.At(k - stretch.first);
    // The start is kept as given, -0 included; a sum that lands on zero is +0,
    // from either side.
    if (k == 0) return start_;
    if (!falling_) return value;
    return value == 0 ? 0.0 : -value;
}

fp::Stored RunningSum::Step(double x) const {
    return fp::StoreAsDouble(static_cast<Extended>(x) + step_);
}

RunningSum::Stretch RunningSum::LongestFromNext() const {
    if (std::optional<Stretch> stretch = OnFinestGridFromNext()) return *stretch;
    if (std::optional<Stretch> stretch = InBinadeFromNext()) return *stretch;
    return AloneFromNext();
}

RunningSum::Stretch RunningSum::AloneFromNext() const {
    const Split split = SplitAny(next_);
    return {known_, 1, split.M, 0, split.scale};
}

// From a value x = M * 2^scale the sum moves on by the same number of units
// 2^scale as long as x + step stays in x's binade: the extended sum is then
// rounded on that binade's grid, and where it falls between two doubles
// depends on the step alone, not on x. Only a tie between two doubles goes to
// the even one; after one such step every later one lands on an even M as
// well, so the increment is the same from the second value on.
std::optional<RunningSum::Stretch> RunningSum::InBinadeFromNext() const {
    const double x = next_;
    if (x == 0 || std::fabs(x) < DBL_MIN || !(step_ > 0)) return std::nullopt;
    const Split split = SplitNormal(x);
    if (!StaysInBinade(step_, split.M, split.scale)) return std::nullopt;
    const fp::Stored first = Step(x);
    if (first.fault != nullptr) return std::nullopt;
    const fp::Stored second = Step(first.value);
    if (second.fault != nullptr) return std::nullopt;
    const int64_t delta = SignificandIn(first.value, split.scale) - split.M;
    if (delta == 0) return Stretch{known_, kEndless, split.M, 0, split.scale};
    if (delta < 0) return std::nullopt;
    // The values are x_0 .. x_regular: each regular one is followed by the
    // next by the formula, and so is the one after them.
    const Stretch stretch{known_, RegularCount(step_, split, delta) + 1, split.M, delta,
                          split.scale};
    const bool tieFirst =
        stretch.count >= 3 &&
        SignificandIn(second.value, split.scale) - SignificandIn(first.value, split.scale) != delta;
    if (tieFirst || !LastStepAgrees(stretch)) return std::nullopt;
    return stretch;
}

// A check on the reasoning above: the last formula step agrees with a real
// one.
bool RunningSum::LastStepAgrees(const Stretch& stretch) const {
    if (stretch.count < 3) return true;
    const fp::Stored last = Step(stretch.At(stretch.count - 2));
    return last.fault == nullptr && last.value == stretch.At(stretch.count - 1);
}

// A step that is a multiple of 2^-1074 and less than 2^-1021 adds exactly on
// the finest grid: from a value there, the sum moves on by the same number
// of units until it leaves the grid. This is where a tick step below the
// smallest normal double takes its billions of steps.
std::optional<RunningSum::Stretch> RunningSum::OnFinestGridFromNext() const {
    const double x = next_;
    if (!(std::fabs(x) < DBL_MIN && step_ > 0 && step_ < kFinestGridEnd)) return std::nullopt;
    const Extended units = ext::Ldexp(step_, -kFinestScale);
    if (units != ext::Floor(units)) return std::nullopt;
    const auto delta = static_cast<int64_t>(units);
    const auto m = static_cast<int64_t>(std::ldexp(x, -kFinestScale));
    // m + j * delta stays on the grid while below 2^53, and each sum before
    // that is exact.
    const int64_t last = (kBeyond - 1 - m) / delta;
    return Stretch{known_, last + 1, m, delta, kFinestScale};
}

void RunningSum::Append(Stretch stretch, int64_t count) {
    stretch.first = known_;
    stretch.count = count;
    stretches_.push_back(stretch);
    known_ += count;
    const double last = stretch.At(count - 1);
    const fp::Stored next = Step(last);
    if (next.fault != nullptr) {
        after_ = Next::fault;
        fault_ = next.fault;
        return;
    }
    next_ = next.value;
    after_ = next_ > last ? Next::more : Next::stalled;
}

void RunningSum::ExtendPast(double limit) {
    // A falling sum stops growing at once, after its start.
    if (falling_) {
        if (known_ == 0 && start_ <= limit) Append(LongestFromNext(), 1);
        if (after_ == Next::more) after_ = Next::stalled;
        return;
    }
    while (after_ == Next::more && next_ <= limit) {
        const Stretch stretch = LongestFromNext();
        // The values grow, so those up to the limit lead.
        const int64_t upToLimit =
            stretch.delta == 0 ? 1 : 1 + LastHolding(0, stretch.count - 1, [&](int64_t j) {
                                         return stretch.At(j) <= limit;
                                     });
        Append(stretch, upToLimit);
    }
}

void RunningSum::ExtendTo(int64_t count) {
    // Whole stretches, so that a sum extended one value at a time still
    // works out each stretch once.
    while (after_ != Next::fault && known_ < count) {
        const Stretch stretch = LongestFromNext();
        Append(stretch, stretch.count);
    }
}

void RunningSum::RequireSlow(int64_t count) {
    if (!Reaches(count)) throw KubelnError(fault_);
}
