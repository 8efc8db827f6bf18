#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/checked_math.h"
#include "platform/extended.h"

// A running sum as the evaluations and the plot form them (the values of a
// tick loop, the class bounds and midpoints, the levels of the cumulative
// curves): x_0 = start, x_(k+1) = x_k + step, each sum
// taken in extended precision and held as a double, raising the overflow
// error as the loop would. The step may be an extended value itself, as
// 1/n is.
//
// Such a sum can take billions of steps, but it makes the same rounding step
// after step: while x and x + step stay in one binade (the doubles between
// two powers of two, which share one spacing u), x advances by the same
// multiple of u each time. The sum is therefore kept as stretches of equal
// increments on the doubles' integer significands, found by exact integer
// arithmetic, so that any x_k is at hand without the k additions before it.
// Below 2^-1021 the doubles, the subnormals among them, are all 2^-1074
// apart, so a step on that grid makes one stretch of them as well. Only the
// first step into a binade, and other steps near zero, stand alone. Rounding
// to the nearest is the same either side of zero, so a falling sum is the
// rising one from -start, negated.
class RunningSum {
  public:
    // How the values after the last known one go on.
    enum class Next {
        more,     // not worked out yet
        stalled,  // the step no longer makes the sum grow
        fault,    // the step raised an error (Fault() holds its message)
    };

    RunningSum(double start, Extended step);

    // x_k, for k below Known().
    double At(int64_t k) const;
    int64_t Known() const { return known_; }
    Next After() const { return after_; }
    const std::string& Fault() const { return fault_; }
    // How many stretches the known values are kept in: a few per binade the
    // sum passes, however many values it takes.
    size_t StretchCount() const { return stretches_.size(); }

    // Works out the values up to the first one above `limit`, which is left
    // out, or up to the value after which the sum stalls or raises. A
    // negative step stalls the sum after its start.
    void ExtendPast(double limit);
    // Works out at least `count` values, or up to the value after which a
    // step raises; a sum that stalls stays at its last value.
    void ExtendTo(int64_t count);
    // Works out at least `count` values as ExtendTo does, and says whether
    // they are all there: not when a step before them raises (Fault() then
    // holds its error, and Known() says how many values came before it).
    bool Reaches(int64_t count) {
        if (known_ < count) ExtendTo(count);
        return known_ >= count;
    }
    // Works out at least `count` values as ExtendTo does, and raises the
    // error of the step that failed before them, as the loop would have.
    void Require(int64_t count) {
        if (known_ < count) RequireSlow(count);
    }

  private:
    // Values first .. first + count - 1 are (m + j * delta) * 2^scale for
    // j = 0 .. count - 1.
    struct Stretch {
        int64_t first = 0;
        int64_t count = 0;
        int64_t m = 0;
        int64_t delta = 0;
        int scale = 0;

        double At(int64_t j) const;
    };

    // The longest stretch of equal increments from the next value on: on
    // the grid of the subnormals, within the next value's binade, or the
    // next value alone.
    Stretch LongestFromNext() const;
    // The stretch from the next value on where it and the step lie on the
    // grid of the subnormals; none elsewhere.
    std::optional<Stretch> OnFinestGridFromNext() const;
    // The stretch from the next value on within its binade, of at least two
    // values; none where the binade ends at once or its steps cannot be
    // shown to be equal.
    std::optional<Stretch> InBinadeFromNext() const;
    Stretch AloneFromNext() const;
    bool LastStepAgrees(const Stretch& stretch) const;
    // Appends the first `count` values of `stretch`; then works out the value
    // after them, or how the sum stops.
    void Append(Stretch stretch, int64_t count);
    // x + step as the loop stores it, or the error storing it raises.
    fp::Stored Step(double x) const;
    void RequireSlow(int64_t count);

    double start_;
    bool falling_;   // the values are those of the sum from -start by -step, negated
    Extended step_;  // of that rising sum
    std::vector<Stretch> stretches_;
    int64_t known_ = 0;
    double next_;  // x_Known(), when After() is kMore
    Next after_ = Next::more;
    std::string fault_;
};
