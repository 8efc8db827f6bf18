#include "sim/statistic_terms.h"

#include <algorithm>
#include <bit>

namespace {

// Enough for every count of the usual N, small enough to build in a few
// microseconds; a larger N spends far more on its throws than on its terms.
constexpr int64_t kLargestTabledCount = 4096;

// The sums of the first two faces are tabled for every pair of counts up to
// this, where Extended is software: 16641 sums, built in a tenth of a
// millisecond, which save a third of each experiment's additions.
constexpr int64_t kLargestPairedCount = 128;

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
        for (const Extended& term : terms_) {
            split_.push_back(ext::Split(term));
            first_.push_back(static_cast<double>(Extended(0.0) + term));
        }
        if (largest <= kLargestPairedCount) {
            for (const double first : first_) {
                for (size_t h = 0; h < terms_.size(); ++h) {
                    pairs_.push_back(ext::AddRoundedTwice(first, terms_[h], split_[h]));
                }
            }
        }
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

// Each face's sums for the group at a time. The x87 unit adds and rounds in
// a few instructions. Where Extended is software, the sums start from the
// table of the first face or of the first two, and go on by the shortcut;
// the few it leaves are taken again in Extended. Inlined into its one
// caller below, as the loop it was.
[[gnu::always_inline]] inline void StatisticTerms::SumGroup(std::span<const FaceCounts> group,
                                                            std::span<double> sums) const {
    const auto count = [](const FaceCounts& experiment, int face) {
        return static_cast<size_t>(experiment[face]);
    };
    const size_t size = group.size();
    int face = 1;
    if constexpr (ext::kHardware) {
        for (double& sum : sums) sum = 0.0;
    } else if (!pairs_.empty()) {
        for (size_t j = 0; j < size; ++j) {
            sums[j] = pairs_[count(group[j], 1) * terms_.size() + count(group[j], 2)];
        }
        face = 3;
    } else {
        for (size_t j = 0; j < size; ++j) sums[j] = first_[count(group[j], 1)];
        face = 2;
    }
    for (; face <= 6; ++face) {
        if constexpr (ext::kHardware) {
            for (size_t j = 0; j < size; ++j) {
                sums[j] = static_cast<double>(sums[j] + terms_[count(group[j], face)]);
            }
            continue;
        }
        // Two sums at a time, an odd last one alone.
        uint32_t left = 0;  // one bit for each sum the shortcut left
        size_t j = 0;
        for (; j + 2 <= size; j += 2) {
            const ext::SplitDoubles& a = split_[count(group[j], face)];
            const ext::SplitDoubles& b = split_[count(group[j + 1], face)];
            const double hi[2] = {a.hi, b.hi};
            const double lo[2] = {a.lo, b.lo};
            left |= ext::AddRoundedTwiceShortcut(&sums[j], hi, lo) << j;
        }
        if (j < size) {
            const size_t h = count(group[j], face);
            sums[j] = ext::AddRoundedTwice(sums[j], terms_[h], split_[h]);
        }
        for (; left != 0; left &= left - 1) {
            const auto k = static_cast<size_t>(std::countr_zero(left));
            sums[k] = static_cast<double>(sums[k] + terms_[count(group[k], face)]);
        }
    }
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
    for (size_t first = 0; first < counts.size(); first += kGroup) {
        const size_t size = std::min(kGroup, counts.size() - first);
        SumGroup(counts.subspan(first, size), values.subspan(first, size));
    }
    for (FaceCounts& experiment : counts) experiment = FaceCounts{};
}
