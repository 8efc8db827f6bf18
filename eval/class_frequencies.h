#pragma once

#include <cstdint>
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

namespace msg {
inline constexpr const char* kClassWidthNotPositive = "Die Klassenbreite muss größer als Null sein";
inline constexpr const char* kTooManyClasses =
    "Die Klassenbreite ist zu klein: mehr als 10000000 Klassen";
}  // namespace msg

// Relative frequencies of the values of the nodes that have a successor in
// the classes [b_j - w, b_j), b_1 = w, b_(j+1) = b_j + w. Each counted value
// adds 1/n to its class. Raises the division errors for w = 0 and, at the
// first counted value, for n = 0; kClassWidthNotPositive for a negative w;
// kTooManyClasses when K would exceed kMaxClassCount. A negative top M (only
// possible with negative values) leaves no class: classCount is then 0.
// One step of the running class bounds and midpoints: value + w, held as a
// double. The counting, the class mean and spread and the histogram all step
// this way, so the bars stand exactly on the bounds the values were counted in.
inline double NextClassStep(double value, double w) {
    return fp::ToDouble(static_cast<long double>(value) + w);
}

ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n);
