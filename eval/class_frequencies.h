#pragma once

#include <cstdint>
#include <vector>

#include "platform/running_sum.h"
#include "sim/urliste.h"

// A class that holds counted values: the class at position `index` (class
// j = index + 1, covering [b_j - w, b_j)) and its relative frequency.
struct CountedClass {
    int32_t index = 0;
    double freq = 0;
    friend bool operator==(const CountedClass&, const CountedClass&) = default;
};

struct ClassFrequencies {
    double classWidth = 0;    // w
    int32_t experiments = 0;  // n
    double maxValue = 0;      // vmax over the values that have a successor
    int32_t roundedTop = 0;   // M
    int32_t classCount = 0;   // K, never negative
    // The classes that hold a counted value, in ascending order; every other
    // class has the frequency 0. A small width makes millions of classes for
    // a few hundred values, so only these are kept.
    std::vector<CountedClass> counted;

    // f[index + 1], the frequency of the class at `index`.
    double Frequency(int32_t index) const;
};

// Beyond this many classes the class width is refused: the histogram cannot
// show them.
inline constexpr int32_t kMaxClassCount = 10'000'000;

// The running class values, each w more than the one before, each sum held as
// a double, at index j - 1: the upper class bounds b_1 = w, b_(j+1) = b_j + w,
// and the class midpoints m_1 = w / 2, m_(j+1) = m_j + w. The counting, the
// class mean and spread and the histogram all take them from here, so the bars
// stand exactly on the bounds the values were counted in.
RunningSum ClassBounds(double w);
RunningSum ClassMidpoints(double w);

// Relative frequencies of the values that have a successor (all but the last) in
// the classes [b_j - w, b_j), b_1 = w, b_(j+1) = b_j + w. Each counted value
// adds 1/n to its class. Raises the division errors for w = 0 and, at the
// first counted value, for n = 0; msg::kClassWidthNotPositive for a negative
// w; msg::TooManyClasses when K would exceed kMaxClassCount. A negative top M
// (only possible with negative values) leaves no class: classCount is then 0.
// `ascending` says that the values ascend (as after a run), which lets the
// counting skip from one class to the next instead of reading every value;
// the result is the same.
ClassFrequencies BuildClassFrequencies(UrlisteValues values, double w, int32_t n,
                                       bool ascending = false);
