#include "eval/class_frequencies.h"

#include <algorithm>
#include <new>

#include "platform/checked_math.h"
#include "platform/error.h"

namespace {

// vmax: the first value, then the largest value of the nodes that have a
// successor; the last node is never looked at. An empty list gives 0.
double MaxValue(const UrlisteNode* head) {
    double vmax = 0.0;
    if (head != nullptr) vmax = head->value;
    for (const UrlisteNode* node = head; node != nullptr && node->next != nullptr;
         node = node->next) {
        if (node->value > vmax) vmax = node->value;
    }
    return vmax;
}

int32_t ClassCount(int32_t top, double w) {
    const long double quotient = fp::Div(top, w);
    // Checked before the truncation so that a tiny width reports itself
    // rather than a bare floating-point fault.
    if (quotient >= kMaxClassCount) throw KubelnError(msg::kTooManyClasses);
    return std::max(fp::Trunc(quotient) + 1, 0);
}

// The upper class bounds as running sums, each held as a double.
std::vector<double> UpperBounds(int32_t classCount, double w) {
    std::vector<double> bounds(classCount);
    double bound = w;
    for (double& b : bounds) {
        b = bound;
        bound = fp::ToDouble(static_cast<long double>(bound) + w);
    }
    return bounds;
}

}  // namespace

// Counting walks the list once. Class j holds v when b_j - w <= v < b_j with
// the lower bound in extended precision. The upper bounds and the lower
// bounds both grow with j, so the classes holding v are the run that starts
// at the first b_j above v and lasts while b_j - w <= v: usually one class,
// but rounding can give two neighbours or none. A class's frequency is 1/n
// added once per hit, whatever the order of the hits, so this gives the same
// bits as walking the list once per class.
ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n) {
    if (!(w >= 0)) throw KubelnError(msg::kClassWidthNotPositive);
    ClassFrequencies result;
    result.classWidth = w;
    result.experiments = n;
    result.maxValue = MaxValue(head);
    result.roundedTop = fp::Round(static_cast<long double>(result.maxValue) + w);
    result.classCount = ClassCount(result.roundedTop, w);
    try {
        const std::vector<double> bounds = UpperBounds(result.classCount, w);
        result.freq.assign(result.classCount, 0.0);
        for (const UrlisteNode* node = head; node != nullptr && node->next != nullptr;
             node = node->next) {
            const double v = node->value;
            auto j = std::upper_bound(bounds.begin(), bounds.end(), v) - bounds.begin();
            for (; j < result.classCount && static_cast<long double>(bounds[j]) - w <= v; ++j) {
                result.freq[j] = fp::ToDouble(result.freq[j] + fp::Div(1, n));
            }
        }
    } catch (const std::bad_alloc&) {
        throw KubelnError(msg::kOutOfMemory);
    }
    return result;
}
