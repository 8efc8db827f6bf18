#include "eval/mean_and_spread.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/running_sum.h"
#include "sim/urliste_walks.h"

namespace {

void Show(const ShowMeanValue& show, MeanField field, double value) {
    if (show) show(field, value);
}

// One step of the list's sums: sum + term in extended precision, held as a
// double, raising as fp::ToDouble raises. Where the stored sum is finite it
// is the one fp::ToDouble gives, which is left to raise the error.
double Add(double sum, Extended term) {
    const double stored = static_cast<double>(static_cast<Extended>(sum) + term);
    if (std::isfinite(stored)) return stored;
    return fp::ToDouble(static_cast<Extended>(sum) + term);
}

// Runs shorter than this are added step by step: working out their sums in
// closed form costs more.
constexpr int64_t kShortRun = 16;
// Stretches a closed-form sum may take before it must average kShortRun
// values each.
constexpr size_t kFewStretches = 64;

// `sum` after `count` steps (kShortRun or more) that each add `term`, as Add
// takes them, or the error of the first step that fails. A run's sums go up
// (or down) the binades in a few stretches of equal increments, which
// RunningSum finds (see there).
double AddInClosedForm(double sum, Extended term, int64_t count) {
    // A term that no longer moves the sum after its first step leaves it
    // there for the rest of the run. Where the sum is normal and the term
    // not zero, the closed form finds that itself; a zero term, or a sum of
    // 0 or a subnormal one that a tiny term leaves as it is, it would take
    // step by step.
    if (term == 0 || std::fabs(sum) < DBL_MIN) {
        const double first = Add(sum, term);
        if (BitCast<uint64_t>(Add(first, term)) == BitCast<uint64_t>(first)) return first;
    }
    RunningSum sums(sum, term);
    while (sums.Known() <= count) {
        if (sums.After() == RunningSum::Next::fault) throw KubelnError(sums.Fault());
        // Near zero, a term off the grid of the subnormals makes a stretch of
        // each step; the loop is quicker there.
        if (sums.StretchCount() > kFewStretches + static_cast<size_t>(sums.Known() / kShortRun)) {
            double x = sums.At(sums.Known() - 1);
            for (int64_t k = sums.Known(); k <= count; ++k) x = Add(x, term);
            return x;
        }
        sums.ExtendTo(sums.Known() + 1);
    }
    return sums.At(count);
}

// `sum` after `count` steps that each add `term`: what the loop over a run
// of equal values gives, errors included.
double AddRepeatedly(double sum, Extended term, int64_t count) {
    if (count >= kShortRun) return AddInClosedForm(sum, term, count);
    for (int64_t k = 0; k < count; ++k) sum = Add(sum, term);
    return sum;
}

// The list's runs of equal values, for its two sums. A run adds the same
// term at each of its steps, so it is added in one go: a run's list of 10^8
// values holds a few thousand distinct ones. The only values that compare
// equal with other bits are 0 and -0, which add alike to S (never -0, as it
// starts at +0) and give the same square. Where the runs are few, they are
// found once, in one walk of their own, for both sums; a list of more is
// walked at each.
class ListRuns {
  public:
    ListRuns(UrlisteValues values, bool ascending)
        : values_(values), ascending_(ascending), runs_(EqualRuns(values, ascending, kMostKept)) {}

    // visit(value, count) for each run in list order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        if (!runs_) {
            ForEachRunOfEqualValues(values_, ascending_, visit);
            return;
        }
        for (const EqualRun& run : *runs_) visit(run.value, run.count);
    }

  private:
    static constexpr size_t kMostKept = size_t{1} << 16;

    UrlisteValues values_;
    bool ascending_;
    std::optional<std::vector<EqualRun>> runs_;
};

// The sums over the list, first value to last, each step held as a double.
// Each is a function of its own: inlined into the command's, its loop over
// a list without ties ran a third slower under V8, the engine of the
// browser edition.
[[gnu::noinline]] double SumOfValues(const ListRuns& runs) {
    double sum = 0.0;
    runs.ForEach([&sum](double value, int64_t count) {
        sum = count == 1 ? Add(sum, value) : AddRepeatedly(sum, value, count);
    });
    return sum;
}

[[gnu::noinline]] double SumOfSquaredDeviations(const ListRuns& runs, double mean) {
    double sum = 0.0;
    runs.ForEach([&sum, mean](double value, int64_t count) {
        const Extended deviation = static_cast<Extended>(mean) - value;
        const Extended square = deviation * deviation;
        sum = count == 1 ? Add(sum, square) : AddRepeatedly(sum, square, count);
    });
    return sum;
}

// Sums over the classes in ascending order, each step held as a double. A
// class without counted values adds f * m = 0 and leaves the sum as it is, so
// only the classes that hold values are visited, each with its running
// midpoint.
template <typename Term>
double SumOverCountedClasses(const ClassFrequencies& classes, Term term) {
    RunningSum midpoints = ClassMidpoints(classes.classWidth);
    double sum = 0.0;
    for (const CountedClass& counted : classes.counted) {
        midpoints.Require(counted.index + 1);
        sum = fp::ToDouble(term(counted.freq, midpoints.At(counted.index)) + sum);
    }
    return sum;
}

double ClassMean(const ClassFrequencies& classes) {
    return SumOverCountedClasses(
        classes, [](double f, double midpoint) { return static_cast<Extended>(f) * midpoint; });
}

double ClassSquaredDeviations(const ClassFrequencies& classes, double mean) {
    return SumOverCountedClasses(classes, [mean](double f, double midpoint) {
        const Extended deviation = static_cast<Extended>(midpoint) - mean;
        return deviation * f * deviation;
    });
}

}  // namespace

// The list values include the last one, which the class frequencies leave
// out. n - 1 is taken in 64 bits so that no n can overflow it. An empty list
// sums to 0: with n >= 2 every value is 0; with n = 0 or 1 the division of
// 0 by 0 raises the invalid-operation error.
MeanAndSpread ComputeMeanAndSpread(UrlisteValues values, const ClassFrequencies& classes, int32_t n,
                                   const ShowMeanValue& show, bool ascending) {
    const int64_t nMinusOne = static_cast<int64_t>(n) - 1;
    MeanAndSpread result;
    const ListRuns runs(values, ascending);

    result.listMean = fp::ToDouble(fp::Div(SumOfValues(runs), n));
    Show(show, MeanField::listMean, result.listMean);

    result.listSpread =
        fp::ToDouble(fp::Div(SumOfSquaredDeviations(runs, result.listMean), nMinusOne));
    Show(show, MeanField::listSpread, result.listSpread);

    result.classMean = ClassMean(classes);
    Show(show, MeanField::classMean, result.classMean);

    const double d = ClassSquaredDeviations(classes, result.classMean);
    result.classSpread = fp::ToDouble(fp::Div(static_cast<Extended>(n) * d, nMinusOne));
    Show(show, MeanField::classSpread, result.classSpread);
    return result;
}

MeanAndSpread ComputeMeanAndSpread(const Urliste& list, const ClassFrequencies& classes, int32_t n,
                                   const ShowMeanValue& show) {
    return ComputeMeanAndSpread(list.Values(), classes, n, show, list.Ascending());
}
