#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/extended.h"
#include "platform/extended_sum.h"
#include "sim/experiment.h"

// TestStatistic for one run's N, with the terms (h - c)^2 / c computed once
// per count h instead of once per face and experiment: each term depends on
// h alone, and an experiment of N throws meets only the counts 0..N. The
// terms are kept in extended precision, so the sums round exactly as
// TestStatistic's do. Where Extended is software they are also split into
// two doubles, with which nearly every sum is taken in the processor's
// double arithmetic instead (ext::AddRoundedTwice), and the sums of the
// first face, and for a small N of the first two, are tabled too. Counts
// beyond the table are computed as TestStatistic computes them.
class StatisticTerms {
  public:
    explicit StatisticTerms(int32_t throws);

    // TestStatistic(counts, ExpectedCount(throws)), bit for bit, errors
    // included; zeroes the counters.
    double Statistic(FaceCounts& counts) const;

    // values[j] = Statistic(counts[j]) for every j. Each sum is a chain of
    // dependent additions, each rounded through memory; summed side by
    // side, the chains of the experiments overlap instead of queueing.
    void Statistics(std::span<FaceCounts> counts, std::span<double> values) const;

  private:
    // The experiments summed side by side: one bit each for the sums the
    // shortcut leaves fits a 32-bit word.
    static constexpr size_t kGroup = 32;

    // Statistics() for at most kGroup experiments whose counts are all
    // tabled; leaves the counters.
    void SumGroup(std::span<const FaceCounts> group, std::span<double> sums) const;

    double expectedCount_;
    std::vector<Extended> terms_;  // terms_[h] for h = 0 .. size - 1
    // Where Extended is software only:
    std::vector<ext::SplitDoubles> split_;  // split_[h] = ext::Split(terms_[h])
    std::vector<double> first_;             // first_[h]: the sum after one face of h
    std::vector<double> pairs_;             // [h1 * size + h2]: after two faces; up to a small N
};
