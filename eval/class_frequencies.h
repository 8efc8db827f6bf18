#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/checked_math.h"
#include "sim/urliste.h"

struct ClassFrequencies {
    double classWidth = 0;     // w
    int32_t experiments = 0;   // n
    double maxValue = 0;       // vmax over the nodes that have a successor
    int32_t roundedTop = 0;    // M
    int32_t classCount = 0;    // K, never negative; freq.size() == classCount
    std::vector<double> freq;  // f[1..K] at positions 0..K-1
};

// Beyond this many classes the class width is refused: the histogram cannot
// show them and the record would take memory out of all proportion.
inline constexpr int32_t kMaxClassCount = 10'000'000;

// One step of the running class bounds and midpoints: value + w, held as a
// double. The counting, the class mean and spread and the histogram all step
// this way, so the bars stand exactly on the bounds the values were counted in.
inline double NextClassStep(double value, double w) {
    return fp::ToDouble(static_cast<long double>(value) + w);
}

// Walks the classes in the range [begin, end), one element per class, with
// the running class values first, first + w, first + 2w, ..., each sum held
// as a double: visit(element, value). The next value is formed after every
// visit, the last one's too. A visit that returns false ends the walk at once.
template <typename It, typename Visit>
void WalkClassSteps(double first, double w, It begin, It end, Visit visit) {
    double value = first;
    for (It it = begin; it != end; ++it) {
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, decltype(*it), double>, bool>) {
            if (!visit(*it, value)) return;
        } else {
            visit(*it, value);
        }
        value = NextClassStep(value, w);
    }
}

// With the upper class bounds b_1 = w, b_(j+1) = b_j + w.
template <typename It, typename Visit>
void ForEachClassBound(double w, It begin, It end, Visit visit) {
    WalkClassSteps(w, w, begin, end, visit);
}

// With the class midpoints m_1 = w / 2, m_(j+1) = m_j + w.
template <typename It, typename Visit>
void ForEachClassMidpoint(double w, It begin, It end, Visit visit) {
    WalkClassSteps(fp::ToDouble(static_cast<long double>(w) * 0.5L), w, begin, end, visit);
}

// Relative frequencies of the values of the nodes that have a successor in
// the classes [b_j - w, b_j), b_1 = w, b_(j+1) = b_j + w. Each counted value
// adds 1/n to its class. Raises the division errors for w = 0 and, at the
// first counted value, for n = 0; msg::kClassWidthNotPositive for a negative
// w; msg::TooManyClasses when K would exceed kMaxClassCount. A negative top M (only
// possible with negative values) leaves no class: classCount is then 0.
ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n);
