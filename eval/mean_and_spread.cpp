#include "eval/mean_and_spread.h"

#include "platform/checked_math.h"
#include "sim/urliste_walks.h"

namespace {

void Show(const ShowMeanValue& show, MeanField field, double value) {
    if (show) show(field, value);
}

// Running sums held as doubles, each step taken in extended precision.
double SumOfValues(UrlisteValues values) {
    double sum = 0.0;
    ForEachValue(values,
                 [&sum](double value) { sum = fp::ToDouble(static_cast<Extended>(sum) + value); });
    return sum;
}

double SumOfSquaredDeviations(UrlisteValues values, double mean) {
    double sum = 0.0;
    ForEachValue(values, [&sum, mean](double value) {
        const Extended deviation = static_cast<Extended>(mean) - value;
        sum = fp::ToDouble(deviation * deviation + sum);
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
                                   const ShowMeanValue& show) {
    const int64_t nMinusOne = static_cast<int64_t>(n) - 1;
    MeanAndSpread result;

    result.listMean = fp::ToDouble(fp::Div(SumOfValues(values), n));
    Show(show, MeanField::listMean, result.listMean);

    result.listSpread =
        fp::ToDouble(fp::Div(SumOfSquaredDeviations(values, result.listMean), nMinusOne));
    Show(show, MeanField::listSpread, result.listSpread);

    result.classMean = ClassMean(classes);
    Show(show, MeanField::classMean, result.classMean);

    const double d = ClassSquaredDeviations(classes, result.classMean);
    result.classSpread = fp::ToDouble(fp::Div(static_cast<Extended>(n) * d, nMinusOne));
    Show(show, MeanField::classSpread, result.classSpread);
    return result;
}
