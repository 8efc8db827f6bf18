/*
 * Times the class counting of BuildClassFrequencies against a reference that walks the list once
 * per class, and Chi5DistributionPoints on its own. Both counting benchmarks draw the same sorted
 * list for a given size and use the same class width, so their item rates compare directly at
 * 10'000 values.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "eval/chi5.h"
#include "eval/class_frequencies.h"
#include "tests/eval/class_walk_reference.h"
#include "tests/support/value_list.h"

namespace {

constexpr double kNarrowWidth = 0.001;

// Sorted values spread like the T values of a run.
std::vector<double> SortedChi5Values(size_t count) {
    std::mt19937_64 random(42);
    std::chi_squared_distribution<double> law(5);
    std::vector<double> values(count);
    for (double& v : values) v = law(random);
    std::sort(values.begin(), values.end());
    return values;
}

void BM_ClassFrequencies(benchmark::State& state) {
    const ValueList list(SortedChi5Values(state.range(0)));
    // n is one less than the number of values: 10'000 values give n = 9'999.
    const auto n = static_cast<int32_t>(state.range(0) - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildClassFrequencies(list.Values(), kNarrowWidth, n));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClassFrequencies)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same record counted with one walk over the list per class.
void BM_ClassFrequenciesByClassWalks(benchmark::State& state) {
    const ValueList list(SortedChi5Values(state.range(0)));
    const auto n = static_cast<int32_t>(state.range(0) - 1);
    // Taken before the timed loop, so that the walks are not charged for finding the class count.
    const int32_t classCount = BuildClassFrequencies(list.Values(), kNarrowWidth, n).classCount;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ClassFrequenciesByClassWalks(list.Values(), kNarrowWidth, n, classCount));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Work grows as values times classes, hence only the smaller size.
BENCHMARK(BM_ClassFrequenciesByClassWalks)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_Chi5DistributionPoints(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Chi5DistributionPoints(20));
}
BENCHMARK(BM_Chi5DistributionPoints)->Unit(benchmark::kMillisecond);

}  // namespace
