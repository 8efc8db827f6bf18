#include "sim/statistic_terms.h"

#include <algorithm>
#include <bit>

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
    if constexpr (!ext::kHardware) {
        for (const Extended& term : terms_) split_.push_back(ext::Split(term));
    }
}

double StatisticTerms::Statistic(FaceCounts& counts) const {
    const int64_t tabled = static_cast<int64_t>(terms_.size());
    for (int face = 1; face <= 6; ++face) {
        if (counts[face] >= tabled) return TestStatistic(counts, expectedCount_);
    }
    double sum = 0.0;
    for (int face = 1; face <= 6; ++face) {
        const auto h = static_cast<size_t>(counts[face]);
        if constexpr (ext::kHardware) {
            sum = static_cast<double>(sum + terms_[h]);
        } else {
            sum = ext::AddRoundedTwice(sum, terms_[h], split_[h]);
        }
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
    // Each face's sums for a group of experiments at a time. Where Extended
    // is software they go first by the shortcut, and the few it leaves are
    // taken again in Extended; the x87 unit adds and rounds in a few
    // instructions, which the shortcut would only add to.
    for (size_t first = 0; first < counts.size(); first += 32) {
        const size_t size = std::min<size_t>(32, counts.size() - first);
        const std::span<FaceCounts> group = counts.subspan(first, size);
        const std::span<double> sums = values.subspan(first, size);
        for (double& sum : sums) sum = 0.0;
        for (int face = 1; face <= 6; ++face) {
            const auto term = [&](size_t j) { return terms_[static_cast<size_t>(group[j][face])]; };
            if constexpr (ext::kHardware) {
                for (size_t j = 0; j < size; ++j) sums[j] = static_cast<double>(sums[j] + term(j));
                continue;
            }
            uint32_t left = 0;  // one bit for each sum the shortcut left
            for (size_t j = 0; j < size; ++j) {
                double sum;
                const bool taken = ext::AddRoundedTwiceShortcut(
                    sums[j], split_[static_cast<size_t>(group[j][face])], &sum);
                left |= static_cast<uint32_t>(!taken) << j;
                sums[j] = taken ? sum : sums[j];
            }
            for (; left != 0; left &= left - 1) {
                const auto j = static_cast<size_t>(std::countr_zero(left));
                sums[j] = static_cast<double>(sums[j] + term(j));
            }
        }
    }
    for (FaceCounts& experiment : counts) experiment = FaceCounts{};
}
