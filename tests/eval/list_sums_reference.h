#pragma once

#include <cstdint>

#include "eval/mean_and_spread.h"
#include "platform/checked_math.h"
#include "sim/urliste.h"

// The list's mean and spread the plain way, shown as they are taken: one
// addition per value, first to last, each sum taken in extended precision
// and held as a double. The reference for the sums that add a run of equal
// values at once; raises where they raise.
inline void ListMeanAndSpreadValueByValue(UrlisteValues values, int32_t n, MeanAndSpread& result,
                                          const ShowMeanValue& show) {
    double s = 0.0;
    for (const double v : values) s = fp::ToDouble(static_cast<Extended>(s) + v);
    result.listMean = fp::ToDouble(fp::Div(s, n));
    show(MeanField::listMean, result.listMean);
    double q = 0.0;
    for (const double v : values) {
        const Extended deviation = static_cast<Extended>(result.listMean) - v;
        q = fp::ToDouble(deviation * deviation + q);
    }
    result.listSpread = fp::ToDouble(fp::Div(q, static_cast<int64_t>(n) - 1));
    show(MeanField::listSpread, result.listSpread);
}
