#include "eval/class_frequencies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "sim/urliste_walks.h"

namespace {

// vmax: the first value, then the largest value of those that have a
// successor; the last value is never looked at. An empty list gives 0.
// Ascending values have it at the last but one, unless that is no greater
// than the first.
double MaxValue(UrlisteValues values, bool ascending) {
    double vmax = 0.0;
    if (!values.empty()) vmax = values.front();
    if (ascending) {
        if (values.size() >= 2 && values[values.size() - 2] > vmax)
            vmax = values[values.size() - 2];
        return vmax;
    }
    ForEachValueWithSuccessor(values, [&vmax](double value, double) {
        if (value > vmax) vmax = value;
    });
    return vmax;
}

int32_t ClassCount(int32_t top, double w) {
    const Extended quotient = fp::Div(top, w);
    // Checked before the truncation so that a tiny width reports itself
    // rather than a bare floating-point fault.
    if (quotient >= kMaxClassCount) throw KubelnError(msg::TooManyClasses(kMaxClassCount));
    return std::max(fp::Trunc(quotient) + 1, 0);
}

// The classes that hold a value v, found from the bounds: the run of class
// positions [first, end) that starts at the first b_j above v and lasts while
// b_j - w <= v, the lower bound in extended precision. The upper and the
// lower bounds both grow with j, so this is usually one class, but rounding
// can give two neighbours or none.
//
// The run depends on v only through four comparisons: b_(first-1) <= v <
// b_first, and b_(end-1) - w <= v < b_end - w. The finder keeps the stretch
// of doubles that passes all four for the last run, so the values that
// follow in a sorted list, which mostly share their class, take no bound
// from the running sum.
class ClassFinder {
  public:
    ClassFinder(const RunningSum& bounds, int32_t classCount, double w)
        : bounds_(bounds), classCount_(classCount), w_(w) {}

    struct Run {
        int64_t first = 0;
        int64_t end = 0;
    };

    Run Holding(double v) {
        if (!(v >= from_ && v < to_)) Find(v);
        return run_;
    }

    // After Holding(v): every value from v up to this one, which is left
    // out, has the same run of classes.
    double SameRunBelow() const { return to_; }

  private:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    void Find(double v) {
        int64_t j = FirstBoundAbove(v);
        run_.first = j;
        while (j < classCount_ && Lower(j) <= v) ++j;
        run_.end = j;
        const double below = run_.first > 0 ? bounds_.At(run_.first - 1) : -kInfinity;
        const double above = run_.first < classCount_ ? bounds_.At(run_.first) : kInfinity;
        const double lastLower =
            run_.end > run_.first ? UpToDouble(Lower(run_.end - 1)) : -kInfinity;
        const double endLower = run_.end < classCount_ ? UpToDouble(Lower(run_.end)) : kInfinity;
        from_ = std::max(below, lastLower);
        to_ = std::min(above, endLower);
    }

    // The least double not below x: for a double v, v >= x exactly when
    // v >= UpToDouble(x), and v < x exactly when v < UpToDouble(x).
    static double UpToDouble(Extended x) {
        const double nearest = static_cast<double>(x);
        return nearest < x ? std::nextafter(nearest, kInfinity) : nearest;
    }

    Extended Lower(int64_t j) const { return static_cast<Extended>(bounds_.At(j)) - w_; }

    // The first class whose upper bound lies above v, 0-based; the class
    // count when there is none. The bounds lie close to j * w, so v / w is a
    // guess that is at most a few classes off, whatever the order of the
    // values.
    int64_t FirstBoundAbove(double v) const {
        const double guess = v / w_;
        int64_t j = guess >= 0
                        ? static_cast<int64_t>(std::min(guess, static_cast<double>(classCount_)))
                        : 0;
        while (j > 0 && bounds_.At(j - 1) > v) --j;
        while (j < classCount_ && bounds_.At(j) <= v) ++j;
        return j;
    }

    const RunningSum& bounds_;
    const int32_t classCount_;
    const double w_;
    Run run_;
    // The values [from_, to_) have the classes of run_; none before the first
    // value is looked up.
    double from_ = kInfinity;
    double to_ = -kInfinity;
};

// A class's frequency is 1/n added once per hit, whatever the order of the
// hits, so this gives the same bits as walking the list once per class, and
// the error for n = 0 at the first counted value.
std::vector<CountedClass> CountedClasses(UrlisteValues values, bool ascending, double w, int32_t n,
                                         int32_t classCount) {
    RunningSum bounds = ClassBounds(w);
    // All bounds are formed before the first value is counted, as a walk
    // over the classes would form them.
    bounds.Require(int64_t{classCount} + 1);
    // Consecutive hits of one class are counted together: a sorted list
    // gives one such run per class, in the classes' order.
    struct HitRun {
        int32_t index;
        int64_t hits;
    };
    std::vector<HitRun> runs;
    std::optional<Extended> share;
    ClassFinder finder(bounds, classCount, w);
    const auto count = [&](double value, int64_t hits) {
        const ClassFinder::Run run = finder.Holding(value);
        for (int64_t j = run.first; j < run.end; ++j) {
            if (!share) share = fp::Div(1, n);
            if (runs.empty() || runs.back().index != j)
                runs.push_back({static_cast<int32_t>(j), 0});
            runs.back().hits += hits;
        }
    };
    if (ascending) {
        // The values that share a run of classes lie side by side: each
        // stretch is found by bisection and counted at once, so the work
        // grows with the classes, not with the values.
        const auto counted = values.first(values.empty() ? 0 : values.size() - 1);
        for (auto at = counted.begin(); at != counted.end();) {
            const double value = *at;
            finder.Holding(value);
            const auto end = std::lower_bound(at, counted.end(), finder.SameRunBelow());
            count(value, end - at);
            at = end;
        }
    } else {
        ForEachValueWithSuccessor(values, [&](double value, double) { count(value, 1); });
    }
    const auto byIndex = [](const HitRun& a, const HitRun& b) { return a.index < b.index; };
    if (!std::is_sorted(runs.begin(), runs.end(), byIndex)) {
        std::sort(runs.begin(), runs.end(), byIndex);
    }
    // One run per class, merged in place where the list's order split them.
    size_t classes = 0;
    int64_t mostHits = 0;
    for (const HitRun& run : runs) {
        if (classes > 0 && runs[classes - 1].index == run.index) {
            runs[classes - 1].hits += run.hits;
        } else {
            runs[classes++] = run;
        }
        mostHits = std::max(mostHits, runs[classes - 1].hits);
    }
    runs.resize(classes);
    std::vector<CountedClass> counted;
    if (runs.empty()) return counted;
    // A class's frequency after k hits is 1/n added k times, each sum held as
    // a double: the k-th value of one running sum from 0, the same for every
    // class.
    RunningSum frequencies(0.0, *share);
    frequencies.Require(mostHits + 1);
    counted.reserve(runs.size());
    for (const HitRun& run : runs) counted.push_back({run.index, frequencies.At(run.hits)});
    return counted;
}

}  // namespace

ClassFrequencies BuildClassFrequencies(UrlisteValues values, double w, int32_t n, bool ascending) {
    if (!(w >= 0)) throw KubelnError(msg::kClassWidthNotPositive);
    ClassFrequencies result;
    result.classWidth = w;
    result.experiments = n;
    result.maxValue = MaxValue(values, ascending);
    result.roundedTop = fp::Round(static_cast<Extended>(result.maxValue) + w);
    result.classCount = ClassCount(result.roundedTop, w);
    try {
        result.counted = CountedClasses(values, ascending, w, n, result.classCount);
    } catch (const std::bad_alloc&) {
        throw KubelnError(msg::kOutOfMemory);
    }
    return result;
}

double ClassFrequencies::Frequency(int32_t index) const {
    const auto found =
        std::lower_bound(counted.begin(), counted.end(), index,
                         [](const CountedClass& c, int32_t wanted) { return c.index < wanted; });
    return found != counted.end() && found->index == index ? found->freq : 0.0;
}

RunningSum ClassBounds(double w) { return RunningSum(w, w); }

RunningSum ClassMidpoints(double w) {
    return RunningSum(fp::ToDouble(static_cast<Extended>(w) * 0.5), w);
}
