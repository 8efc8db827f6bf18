#include "eval/mean_and_spread.h"

#include <vector>

#include "platform/checked_math.h"
#include "sim/urliste_walks.h"

namespace {

void Show(const ShowMeanValue& show, MeanField field, double value) {
    if (show) show(field, value);
}

// Running sums held as doubles, each step taken in extended precision.
double SumOfValues(const UrlisteNode* head) {
    double sum = 0.0;
    ForEachNode(head, [&sum](const UrlisteNode& node) {
        sum = fp::ToDouble(static_cast<long double>(sum) + node.value);
    });
    return sum;
}

double SumOfSquaredDeviations(const UrlisteNode* head, double mean) {
    double sum = 0.0;
    ForEachNode(head, [&sum, mean](const UrlisteNode& node) {
        const long double deviation = static_cast<long double>(mean) - node.value;
        sum = fp::ToDouble(deviation * deviation + sum);
    });
    return sum;
}

double ClassMean(const ClassFrequencies& classes) {
    const std::vector<double>& freq = classes.freq;
    double sum = 0.0;
    ForEachClassMidpoint(classes.classWidth, freq.begin(), freq.end(),
                         [&sum](double f, double midpoint) {
                             sum = fp::ToDouble(static_cast<long double>(f) * midpoint + sum);
                         });
    return sum;
}

double ClassSquaredDeviations(const ClassFrequencies& classes, double mean) {
    const std::vector<double>& freq = classes.freq;
    double sum = 0.0;
    ForEachClassMidpoint(
        classes.classWidth, freq.begin(), freq.end(), [&sum, mean](double f, double midpoint) {
            const long double deviation = static_cast<long double>(midpoint) - mean;
            sum = fp::ToDouble(deviation * f * deviation + sum);
        });
    return sum;
}

}  // namespace

// The list values include the last node, which the class frequencies leave
// out. n - 1 is taken in 64 bits so that no n can overflow it. An empty list
// sums to 0: with n >= 2 every value is 0; with n = 0 or 1 the division of
// 0 by 0 raises the invalid-operation error.
MeanAndSpread ComputeMeanAndSpread(const UrlisteNode* head, const ClassFrequencies& classes,
                                   int32_t n, const ShowMeanValue& show) {
    const int64_t nMinusOne = static_cast<int64_t>(n) - 1;
    MeanAndSpread result;

    result.listMean = fp::ToDouble(fp::Div(SumOfValues(head), n));
    Show(show, MeanField::listMean, result.listMean);

    result.listSpread =
        fp::ToDouble(fp::Div(SumOfSquaredDeviations(head, result.listMean), nMinusOne));
    Show(show, MeanField::listSpread, result.listSpread);

    result.classMean = ClassMean(classes);
    Show(show, MeanField::classMean, result.classMean);

    const double d = ClassSquaredDeviations(classes, result.classMean);
    result.classSpread = fp::ToDouble(fp::Div(static_cast<long double>(n) * d, nMinusOne));
    Show(show, MeanField::classSpread, result.classSpread);
    return result;
}
