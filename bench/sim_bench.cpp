#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "sim/experiment.h"
#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/urliste.h"

namespace {

constexpr int32_t kThrows = 100;
constexpr int64_t kExperiments = 100001;

// The throws of a default-sized run: for each experiment, the throws until
// N faces have come up.
void ThrowLoop(bool idealDie, RandomSource& random, FaceCounts& counts) {
    for (int64_t e = 0; e < kExperiments; ++e) {
        ThrowAccepted(random, idealDie, kThrows, counts);
        counts = FaceCounts{};
    }
}

// Every RandomInt call of that loop from program start, void throws
// included.
int64_t ThrowCount(bool idealDie) {
    RandomSource random;
    FaceCounts counts{};
    int64_t throws = 0;
    for (int64_t e = 0; e < kExperiments; ++e) {
        ThrowAccepted(random, idealDie, kThrows, counts);
        for (const int64_t count : counts) throws += count;
        counts = FaceCounts{};
    }
    return throws;
}

void BM_Throws(benchmark::State& state, bool idealDie) {
    const int64_t throws = ThrowCount(idealDie);
    FaceCounts counts{};
    for (auto _ : state) {
        RandomSource random;
        ThrowLoop(idealDie, random, counts);
        benchmark::DoNotOptimize(random.RandSeed);
    }
    state.SetItemsProcessed(state.iterations() * throws);
}
BENCHMARK_CAPTURE(BM_Throws, IdealDie, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Throws, LoadedDie, false)->Unit(benchmark::kMillisecond);

// Only the seed step, as many times as the ideal die's experiments throw: the
// floor the throw loop is measured against.
void BM_BareSeedSteps(benchmark::State& state) {
    const int64_t steps = ThrowCount(true);
    for (auto _ : state) {
        uint32_t seed = 0;
        for (int64_t i = 0; i < steps; ++i) {
            seed = seed * 134775813u + 1u;
            benchmark::DoNotOptimize(seed);
        }
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_BareSeedSteps)->Unit(benchmark::kMillisecond);

// T values as a run with N = 100 gives them: multiples of 0.06 after a
// chi-square law with five degrees of freedom, many of them equal, some a
// unit in the last place apart from the sum's rounding.
std::vector<double> TLikeValues(int64_t count) {
    std::mt19937_64 engine(42);
    std::chi_squared_distribution<double> chiSquare(5.0);
    std::uniform_int_distribution<int> lastPlace(-1, 1);
    std::vector<double> values(count);
    for (double& value : values) {
        const double multiple = std::round(chiSquare(engine) / 0.06) * 0.06;
        const int step = lastPlace(engine);
        value = step == 0 ? multiple : std::nextafter(multiple, step * 100.0);
    }
    return values;
}

void FillUrliste(Urliste& urliste, const std::vector<double>& values) {
    urliste.Discard();
    urliste.Reserve(static_cast<int64_t>(values.size()));
    for (const double value : values) urliste.Append(value);
}

void BM_SortUrliste(benchmark::State& state) {
    const std::vector<double> values = TLikeValues(state.range(0));
    Urliste urliste;
    for (auto _ : state) {
        state.PauseTiming();
        FillUrliste(urliste, values);
        state.ResumeTiming();
        urliste.Sort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortUrliste)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortUrlisteAlreadySorted(benchmark::State& state) {
    std::vector<double> values = TLikeValues(state.range(0));
    std::sort(values.begin(), values.end());
    Urliste urliste;
    for (auto _ : state) {
        state.PauseTiming();
        FillUrliste(urliste, values);
        state.ResumeTiming();
        urliste.Sort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortUrlisteAlreadySorted)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StableSortVector(benchmark::State& state) {
    const std::vector<double> values = TLikeValues(state.range(0));
    std::vector<double> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = values;
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StableSortVector)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

class FixedClock : public Clock {
  public:
    int32_t MillisecondsOfDay() override { return 0; }
};

// The whole run with the default N, n = 10^5 and the ideal die, with and
// without a progress hook to poll.
void BM_Run(benchmark::State& state, bool withProgress) {
    const RunInputs inputs{"100", "100000", true};
    Urliste urliste;
    RunTimes times;
    FixedClock clock;
    int64_t polls = 0;
    const RunProgress progress = [&](int64_t, int64_t) {
        ++polls;
        return true;
    };
    for (auto _ : state) {
        RandomSource random;
        RunExperiments(inputs, random, urliste, times, clock,
                       withProgress ? progress : RunProgress{});
    }
    state.counters["polls"] = benchmark::Counter(static_cast<double>(polls) / state.iterations());
    state.SetItemsProcessed(state.iterations() * 100001);
}
BENCHMARK_CAPTURE(BM_Run, WithoutProgress, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, WithProgress, true)->Unit(benchmark::kMillisecond);

}  // namespace
