#pragma once

#include <cstdint>
#include <functional>

#include "eval/class_frequencies.h"
#include "sim/urliste.h"

struct MeanAndSpread {
    double listMean = 0;
    double classMean = 0;
    double listSpread = 0;
    double classSpread = 0;
};

enum class MeanField { listMean, listSpread, classMean, classSpread };

// Computes listMean, listSpread, classMean, classSpread in this order and calls
// `show` right after each value, so an error later leaves earlier values shown.
using ShowMeanValue = std::function<void(MeanField field, double value)>;

// `ascending` says that the values ascend (as after a run), which lets the
// list's sums find its runs of equal values without reading every value;
// the result is the same.
MeanAndSpread ComputeMeanAndSpread(UrlisteValues values, const ClassFrequencies& classes, int32_t n,
                                   const ShowMeanValue& show = {}, bool ascending = false);
// The same for the values of a run's list, which knows whether they ascend.
MeanAndSpread ComputeMeanAndSpread(const Urliste& list, const ClassFrequencies& classes, int32_t n,
                                   const ShowMeanValue& show = {});
