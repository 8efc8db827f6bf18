// The software extended type against the x87 long double on the operations
// the hot paths take: + * / and the rounding to double, the statistic's sum
// of six tabled terms per experiment over a run of 10^5 experiments, and
// the density's sqrt and exp. Each pair runs in the same program, so the
// ratio of the two lines is the price of the software type on this machine.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/extended.h"
#include "platform/extended_exp.h"
#include "platform/soft_extended.h"
#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/urliste.h"

namespace {

template <typename T>
std::vector<T> Operands(size_t count) {
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> value(0.5, 100.0);
    std::vector<T> operands;
    for (size_t i = 0; i < count; ++i) operands.push_back(static_cast<T>(value(engine)) / 3);
    return operands;
}

template <typename T, typename Op>
void Arithmetic(benchmark::State& state, Op op) {
    const std::vector<T> a = Operands<T>(1024);
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            T r = op(a[i], a[i + 1]);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1023);
}

template <typename T>
void BM_Add(benchmark::State& state) {
    Arithmetic<T>(state, [](T a, T b) { return a + b; });
}
template <typename T>
void BM_Mul(benchmark::State& state) {
    Arithmetic<T>(state, [](T a, T b) { return a * b; });
}
template <typename T>
void BM_Div(benchmark::State& state) {
    Arithmetic<T>(state, [](T a, T b) { return a / b; });
}

// The statistic as a run forms it from the tabled terms: per experiment six
// additions of an extended term to a double sum, each rounded to double.
template <typename T>
void BM_StatisticSums(benchmark::State& state) {
    constexpr int kThrows = 100;
    constexpr int kExperiments = 100001;
    const T c = static_cast<T>(kThrows) / 6;
    std::vector<T> terms;
    for (int h = 0; h <= kThrows; ++h) terms.push_back((h - c) * (h - c) / c);
    std::mt19937 engine(3);
    std::binomial_distribution<int> count(kThrows, 1.0 / 6);
    std::vector<int> counts(static_cast<size_t>(kExperiments) * 6);
    for (int& h : counts) h = count(engine);
    std::vector<double> values(kExperiments);
    for (auto _ : state) {
        for (int j = 0; j < kExperiments; ++j) {
            double sum = 0;
            for (int face = 0; face < 6; ++face) {
                sum = static_cast<double>(sum + terms[static_cast<size_t>(counts[j * 6 + face])]);
            }
            values[static_cast<size_t>(j)] = sum;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kExperiments);
}

// sqrt and the program's exp, as the density takes them: Extended as this
// build has it.
void BM_DensityFactors(benchmark::State& state) {
    const std::vector<Extended> x = Operands<Extended>(1024);
    for (auto _ : state) {
        for (const Extended v : x) {
            Extended r = ext::Sqrt(v) * ext::Exp(-v * 0.5);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

class FixedClock : public Clock {
  public:
    int32_t MillisecondsOfDay() override { return 0; }
};

// A whole run of 10^5 + 1 experiments of N = 100 with the ideal die, with
// Extended as this build has it: compare the line of the build with
// KUBELN_SOFT_EXTENDED with that of the default build.
void BM_Run(benchmark::State& state) {
    const RunInputs inputs{"100", "100000", true};
    Urliste urliste;
    RunTimes times;
    FixedClock clock;
    for (auto _ : state) {
        RandomSource random;
        RunExperiments(inputs, random, urliste, times, clock, RunProgress{});
    }
    state.SetItemsProcessed(state.iterations() * 100001);
}

}  // namespace

BENCHMARK(BM_Run)->Unit(benchmark::kMillisecond);
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
BENCHMARK(BM_Add<long double>);
BENCHMARK(BM_Mul<long double>);
BENCHMARK(BM_Div<long double>);
BENCHMARK(BM_StatisticSums<long double>)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Add<SoftExtended>);
BENCHMARK(BM_Mul<SoftExtended>);
BENCHMARK(BM_Div<SoftExtended>);
BENCHMARK(BM_StatisticSums<SoftExtended>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensityFactors);
