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

// 2^scale for every unit a double can have, 2^-1074 up to 2^971, built from
// its bits: scaling an integer significand by it is exact, and cheaper than
// std::ldexp.
double PowerOfTwo(int scale) {
    const uint64_t bits =
        scale >= -1022 ? static_cast<uint64_t>(scale + 1023) << 52 : uint64_t{1} << (scale + 1074);
    return BitCast<double>(bits);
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

double RunningSum::Step(double x) const {
    return fp::ToDouble(static_cast<Extended>(x) + step_);
}

// From a value x = M * 2^scale the sum moves on by the same number of units
// 2^scale as long as x + step stays in x's binade: the extended sum is then
// rounded on that binade's grid, and where it falls between two doubles
// depends on the step alone, not on x. Only a tie between two doubles goes to
// the even one; after one such step every later one lands on an even M as
// well, so the increment is the same from the second value on.
RunningSum::Stretch RunningSum::LongestFromNext() const {
    const double x = next_;
    Stretch single{known_, 1, 0, 0, 0};
    if (x == 0 || std::fabs(x) < DBL_MIN || !(step_ > 0)) {
        const Split split = x == 0 ? Split{0, 0} : SplitNormal(x);
        // Subnormals have more bits below 2^-1022 than SplitNormal assumes;
        // their exact value is kept as a plain double instead.
        single.m = split.M;
        single.scale = split.scale;
        if (std::fabs(x) < DBL_MIN && x != 0) {
            single.m = static_cast<int64_t>(std::ldexp(x, 1074));
            single.scale = -1074;
        }
        return single;
    }
    const Split split = SplitNormal(x);
    single.m = split.M;
    single.scale = split.scale;
    // Whether the value with significand M is followed by M + (constant):
    // x + step stays within x's binade.
    const auto regular = [&](int64_t M) {
        if (M > 0) {
            return M < kBeyond &&
                   step_ < std::ldexp(static_cast<Extended>(kBeyond - M), split.scale);
        }
        return -M >= kLowest &&
               step_ <= std::ldexp(static_cast<Extended>(-M - kLowest), split.scale);
    };
    if (!regular(split.M)) return single;
    double x1 = 0;
    double x2 = 0;
    try {
        x1 = Step(x);
        x2 = Step(x1);
    } catch (const KubelnError&) {
        return single;
    }
    const auto significand = [&](double value) {
        return static_cast<int64_t>(std::ldexp(value, -split.scale));
    };
    const int64_t delta = significand(x1) - split.M;
    if (delta == 0) {
        Stretch still = single;
        still.count = kEndless;
        return still;
    }
    if (delta < 0) return single;
    Stretch stretch = single;
    stretch.delta = delta;
    // The regular values are a leading run of the stretch's values.
    const int64_t room =
        split.M > 0 ? (kBeyond - 1 - split.M) / delta : (-split.M - kLowest) / delta;
    const int64_t regularCount =
        1 + LastHolding(0, room, [&](int64_t j) { return regular(split.M + j * delta); });
    // The values are x_0 .. x_regularCount: each regular one is followed by
    // the next by the formula.
    stretch.count = regularCount + 1;
    if (regularCount >= 2 && significand(x2) - significand(x1) != delta) return single;
    // A check on the reasoning above: the last formula step agrees with a
    // real one.
    if (stretch.count >= 3) {
        try {
            if (Step(stretch.At(stretch.count - 2)) != stretch.At(stretch.count - 1)) return single;
        } catch (const KubelnError&) {
            return single;
        }
    }
    return stretch;
}

void RunningSum::Append(Stretch stretch, int64_t count) {
    stretch.first = known_;
    stretch.count = count;
    stretches_.push_back(stretch);
    known_ += count;
    const double last = stretch.At(count - 1);
    try {
        next_ = Step(last);
    } catch (const KubelnError& error) {
        after_ = Next::kFault;
        fault_ = error.Message();
        return;
    }
    after_ = next_ > last ? Next::kMore : Next::kStalled;
}

void RunningSum::ExtendPast(double limit) {
    // A falling sum stops growing at once, after its start.
    if (falling_) {
        if (known_ == 0 && start_ <= limit) Append(LongestFromNext(), 1);
        if (after_ == Next::kMore) after_ = Next::kStalled;
        return;
    }
    while (after_ == Next::kMore && next_ <= limit) {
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
    while (after_ != Next::kFault && known_ < count) {
        const Stretch stretch = LongestFromNext();
        Append(stretch, stretch.count);
    }
}

void RunningSum::RequireSlow(int64_t count) {
    ExtendTo(count);
    if (known_ < count) throw KubelnError(fault_);
}
