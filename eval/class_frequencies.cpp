#include "eval/class_frequencies.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "sim/urliste_walks.h"

namespace {

// vmax: the first value, then the largest value of the nodes that have a
// successor; the last node is never looked at. An empty list gives 0.
double MaxValue(const UrlisteNode* head) {
    double vmax = 0.0;
    if (head != nullptr) vmax = head->value;
    ForEachNodeWithSuccessor(head, [&vmax](const UrlisteNode& node) {
        if (node.value > vmax) vmax = node.value;
    });
    return vmax;
}

int32_t ClassCount(int32_t top, double w) {
    const long double quotient = fp::Div(top, w);
    // Checked before the truncation so that a tiny width reports itself
    // rather than a bare floating-point fault.
    if (quotient >= kMaxClassCount) throw KubelnError(msg::TooManyClasses(kMaxClassCount));
    return std::max(fp::Trunc(quotient) + 1, 0);
}

// The first class whose upper bound lies above v, 0-based; the class count
// when there is none. The bounds lie close to j * w, so v / w is a guess
// that is at most a few classes off, whatever the order of the values.
int64_t FirstBoundAbove(const RunningSum& bounds, int32_t classCount, double w, double v) {
    const double guess = v / w;
    int64_t j =
        guess >= 0 ? static_cast<int64_t>(std::min(guess, static_cast<double>(classCount))) : 0;
    while (j > 0 && bounds.At(j - 1) > v) --j;
    while (j < classCount && bounds.At(j) <= v) ++j;
    return j;
}

// Class j holds v when b_j - w <= v < b_j, the lower bound in extended
// precision. The upper and the lower bounds both grow with j, so the classes
// holding v are the run that starts at the first b_j above v and lasts while
// b_j - w <= v: usually one class, but rounding can give two neighbours or
// none. A class's frequency is 1/n added once per hit, whatever the order
// of the hits, so this gives the same bits as walking the list once per
// class, and the error for n = 0 at the first counted value.
std::vector<CountedClass> CountedClasses(const UrlisteNode* head, double w, int32_t n,
                                         int32_t classCount) {
    RunningSum bounds = ClassBounds(w);
    // All bounds are formed before the first value is counted, as a walk
    // over the classes would form them.
    bounds.ExtendTo(int64_t{classCount} + 1);
    if (bounds.Known() <= classCount) throw KubelnError(bounds.Fault());
    std::vector<int32_t> hits;
    std::optional<long double> share;
    ForEachNodeWithSuccessor(head, [&](const UrlisteNode& node) {
        const double v = node.value;
        for (int64_t j = FirstBoundAbove(bounds, classCount, w, v);
             j < classCount && static_cast<long double>(bounds.At(j)) - w <= v; ++j) {
            if (!share) share = fp::Div(1, n);
            hits.push_back(static_cast<int32_t>(j));
        }
    });
    // A sorted list hits the classes in their order already.
    if (!std::is_sorted(hits.begin(), hits.end())) std::sort(hits.begin(), hits.end());
    std::vector<CountedClass> counted;
    for (const int32_t j : hits) {
        if (counted.empty() || counted.back().index != j) counted.push_back({j, 0.0});
        counted.back().freq = fp::ToDouble(counted.back().freq + *share);
    }
    return counted;
}

}  // namespace

ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n) {
    if (!(w >= 0)) throw KubelnError(msg::kClassWidthNotPositive);
    ClassFrequencies result;
    result.classWidth = w;
    result.experiments = n;
    result.maxValue = MaxValue(head);
    result.roundedTop = fp::Round(static_cast<long double>(result.maxValue) + w);
    result.classCount = ClassCount(result.roundedTop, w);
    try {
        result.counted = CountedClasses(head, w, n, result.classCount);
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
    return RunningSum(fp::ToDouble(static_cast<long double>(w) * 0.5L), w);
}
