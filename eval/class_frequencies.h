#pragma once

#include <cstddef>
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

// The running class values first, first + w, first + 2w, ... for the classes
// j = 0 .. count - 1, each sum held as a double: visit(j, value). The next
// value is formed after every visit, the last one's too. A visit that returns
// false ends the walk at once.
template <typename Visit>
void WalkClassSteps(double first, double w, std::size_t count, Visit visit) {
    double value = first;
    for (std::size_t j = 0; j < count; ++j) {
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, std::size_t, double>, bool>) {
            if (!visit(j, value)) return;
        } else {
            visit(j, value);
        }
        value = NextClassStep(value, w);
    }
}

// The upper class bounds b_1 = w, b_(j+1) = b_j + w.
template <typename Visit>
void ForEachClassBound(double w, std::size_t count, Visit visit) {
    WalkClassSteps(w, w, count, visit);
}

// The class midpoints m_1 = w / 2, m_(j+1) = m_j + w.
template <typename Visit>
void ForEachClassMidpoint(double w, std::size_t count, Visit visit) {
    WalkClassSteps(fp::ToDouble(static_cast<long double>(w) * 0.5L), w, count, visit);
}

// Relative frequencies of the values of the nodes that have a successor in
// the classes [b_j - w, b_j), b_1 = w, b_(j+1) = b_j + w. Each counted value
// adds 1/n to its class. Raises the division errors for w = 0 and, at the
// first counted value, for n = 0; msg::kClassWidthNotPositive for a negative
// w; msg::TooManyClasses when K would exceed kMaxClassCount. A negative top M (only
// possible with negative values) leaves no class: classCount is then 0.
ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n);
