#include "sim/statistic_terms.h"

#include <algorithm>

namespace {

// Enough for every count of the usual N, small enough to build in a few
// microseconds; a larger N spends far more on its throws than on its terms.
constexpr int64_t kLargestTabledCount = 4096;

}  // namespace

StatisticTerms::StatisticTerms(int32_t throws) : expectedCount_(ExpectedCount(throws)) {
    // c = 0 (N = 0) makes every term a division by zero, which only
    // TestStatistic reports; a negative N counts nothing but h = 0.
    if (expectedCount_ == 0) return;
    const int64_t largest = std::clamp<int64_t>(throws, 0, kLargestTabledCount);
    const Extended c = expectedCount_;
    terms_.resize(static_cast<size_t>(largest) + 1);
    for (int64_t h = 0; h <= largest; ++h) {
        const Extended d = h - c;
        terms_[static_cast<size_t>(h)] = d * d / c;
    }
}

double StatisticTerms::Statistic(FaceCounts& counts) const {
    const int64_t tabled = static_cast<int64_t>(terms_.size());
    for (int face = 1; face <= 6; ++face) {
        if (counts[face] >= tabled) return TestStatistic(counts, expectedCount_);
    }
    double sum = 0.0;
    for (int face = 1; face <= 6; ++face) {
        sum = static_cast<double>(sum + terms_[static_cast<size_t>(counts[face])]);
        counts[face] = 0;
    }
    counts[0] = 0;
    return sum;
}

void StatisticTerms::Statistics(std::span<FaceCounts> counts, std::span<double> values) const {
    const int64_t tabled = static_cast<int64_t>(terms_.size());
    bool allTabled = true;
    for (const FaceCounts& experiment : counts) {
        for (int face = 1; face <= 6; ++face) allTabled = allTabled && experiment[face] < tabled;
    }
    if (!allTabled) {
        for (size_t j = 0; j < counts.size(); ++j) values[j] = Statistic(counts[j]);
        return;
    }
    for (size_t j = 0; j < counts.size(); ++j) values[j] = 0.0;
    for (int face = 1; face <= 6; ++face) {
        for (size_t j = 0; j < counts.size(); ++j) {
            values[j] =
                static_cast<double>(values[j] + terms_[static_cast<size_t>(counts[j][face])]);
        }
    }
    for (FaceCounts& experiment : counts) experiment = FaceCounts{};
}
