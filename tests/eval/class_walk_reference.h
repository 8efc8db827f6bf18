#pragma once

#include <cstdint>
#include <vector>

#include "eval/class_frequencies.h"
#include "platform/checked_math.h"
#include "sim/urliste.h"

// The frequencies counted the plain way: one walk over the list per class,
// j = 1..K, with the running upper bound b_j. Used as the reference that the
// one-walk counting must match bit for bit.
inline std::vector<double> ClassFrequenciesByClassWalks(UrlisteValues values, double w, int32_t n,
                                                        int32_t classCount) {
    std::vector<double> freq(classCount > 0 ? classCount : 0, 0.0);
    double bound = w;
    for (double& f : freq) {
        // Every value but the last.
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            const double v = values[i];
            if (static_cast<Extended>(bound) - w <= v && v < bound) {
                f = fp::ToDouble(f + fp::Div(1, n));
            }
        }
        bound = fp::ToDouble(static_cast<Extended>(bound) + w);
    }
    return freq;
}

// All K frequencies of the record, the classes it does not keep at 0.
inline std::vector<double> AllFrequencies(const ClassFrequencies& classes) {
    std::vector<double> freq(classes.classCount > 0 ? classes.classCount : 0, 0.0);
    for (const CountedClass& counted : classes.counted) freq.at(counted.index) = counted.freq;
    return freq;
}
