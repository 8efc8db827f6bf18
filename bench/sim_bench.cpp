#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/experiment.h"
#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/throw_path.h"
#include "sim/throw_threads.h"
#include "sim/urliste.h"
#include "tests/sim/forced_throw_threading.h"

namespace {

constexpr int32_t kThrows = 100;
constexpr int64_t kExperiments = 100001;

// The throws of a default-sized run: for each experiment, the throws until
// N faces have come up.
void ThrowLoop(bool idealDie, int64_t experiments, RandomSource& random, FaceCounts& counts) {
    for (int64_t e = 0; e < experiments; ++e) {
        ThrowAccepted(random, idealDie, kThrows, counts);
        counts = FaceCounts{};
    }
}

// Every RandomInt call of that loop from program start, void throws
// included.
int64_t ThrowCount(bool idealDie, int64_t experiments) {
    RandomSource random;
    FaceCounts counts{};
    int64_t throws = 0;
    for (int64_t e = 0; e < experiments; ++e) {
        ThrowAccepted(random, idealDie, kThrows, counts);
        for (const int64_t count : counts) throws += count;
        counts = FaceCounts{};
    }
    return throws;
}

// Runs the benchmark body on `path` and puts the fastest path back after it.
class OnThrowPath {
  public:
    OnThrowPath(benchmark::State& state, ThrowPath path) : previous_(CurrentThrowPath()) {
        if (!ChooseThrowPath(path)) state.SkipWithError("this processor lacks the path");
    }
    ~OnThrowPath() { ChooseThrowPath(previous_); }

  private:
    ThrowPath previous_;
};

void BM_Throws(benchmark::State& state, bool idealDie, ThrowPath path) {
    OnThrowPath onPath(state, path);
    const int64_t throws = ThrowCount(idealDie, kExperiments);
    FaceCounts counts{};
    for (auto _ : state) {
        RandomSource random;
        ThrowLoop(idealDie, kExperiments, random, counts);
        benchmark::DoNotOptimize(random.RandSeed);
    }
    state.SetItemsProcessed(state.iterations() * throws);
}
BENCHMARK_CAPTURE(BM_Throws, IdealDie, true, ThrowPath::avx512)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Throws, LoadedDie, false, ThrowPath::avx512)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Throws, IdealDieAvx2, true, ThrowPath::avx2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Throws, IdealDieLanes128, true, ThrowPath::lanes128)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Throws, IdealDieOneByOne, true, ThrowPath::scalar)
    ->Unit(benchmark::kMillisecond);

// The faces among as many draws as the ideal die's throw loop makes: the
// count each thread makes first when a run's throws are shared.
void BM_CountFaces(benchmark::State& state, ThrowPath path) {
    OnThrowPath onPath(state, path);
    const int64_t draws = ThrowCount(true, kExperiments);
    for (auto _ : state) benchmark::DoNotOptimize(CountFaces(0, true, draws));
    state.SetItemsProcessed(state.iterations() * draws);
}
BENCHMARK_CAPTURE(BM_CountFaces, Avx512, ThrowPath::avx512)->Unit(benchmark::kMillisecond);

// Only the seed step, `steps` times: the single chain of dependent steps
// that the throw loop and the run are measured against.
void BareSeedSteps(benchmark::State& state, int64_t steps) {
    for (auto _ : state) {
        uint32_t seed = 0;
        for (int64_t i = 0; i < steps; ++i) {
            seed = seed * 134775813u + 1u;
            benchmark::DoNotOptimize(seed);
        }
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

// As many steps as the ideal die's throw loop draws.
void BM_BareSeedSteps(benchmark::State& state) {
    BareSeedSteps(state, ThrowCount(true, kExperiments));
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

// A benchmark's thread count: 0 stands for one per processor.
int ThreadsOfArgument(int64_t argument) {
    return argument > 0 ? static_cast<int>(argument) : DefaultThrowThreading().threads;
}

// Times the run's sort, on `threads` threads, on a list of `values` built
// afresh, untimed, before each iteration.
void TimeSort(benchmark::State& state, const std::vector<double>& values, int threads = 1) {
    Urliste urliste;
    for (auto _ : state) {
        state.PauseTiming();
        FillUrliste(urliste, values);
        state.ResumeTiming();
        urliste.Sort({}, threads);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// The sort a run makes, of values that repeat as with N = 100: it counts the
// distinct values.
void BM_SortUrliste(benchmark::State& state) { TimeSort(state, TLikeValues(state.range(0))); }
BENCHMARK(BM_SortUrliste)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The sort of a long run's 2^26 values, as with N = 100, on 1 and 2 threads
// and on one per processor (0), in wall time: the counting passes are
// shared among threads where the values are this many.
void BM_SortUrlisteLarge(benchmark::State& state) {
    static const std::vector<double> values = TLikeValues(int64_t{1} << 26);
    TimeSort(state, values, ThreadsOfArgument(state.range(0)));
}
BENCHMARK(BM_SortUrlisteLarge)->Arg(1)->Arg(2)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SortUrlisteAlreadySorted(benchmark::State& state) {
    std::vector<double> values = TLikeValues(state.range(0));
    std::sort(values.begin(), values.end());
    TimeSort(state, values);
}
BENCHMARK(BM_SortUrlisteAlreadySorted)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Values that hardly repeat, as with a large N: the sort in place.
void BM_SortUrlisteDistinct(benchmark::State& state) {
    std::mt19937_64 engine(42);
    std::chi_squared_distribution<double> chiSquare(5.0);
    std::vector<double> values(static_cast<size_t>(state.range(0)));
    for (double& value : values) value = chiSquare(engine);
    TimeSort(state, values);
}
BENCHMARK(BM_SortUrlisteDistinct)->Arg(1000000)->Unit(benchmark::kMillisecond);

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

// The whole run with the default N and the ideal die, with and without a
// progress hook to poll, from program start.
void BM_Run(benchmark::State& state, const char* experiments, bool withProgress) {
    const RunInputs inputs{"100", experiments, true};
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
    state.SetItemsProcessed(state.iterations() * (std::stoll(experiments) + 1));
}
BENCHMARK_CAPTURE(BM_Run, WithoutProgress, "100000", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, WithProgress, "100000", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, MillionWithProgress, "1000000", true)->Unit(benchmark::kMillisecond);

// Keeps the moment of each reading, so that the throws of a run, from t0 to
// t1, can be timed to the microsecond.
class MomentClock : public Clock {
  public:
    int32_t MillisecondsOfDay() override {
        moments.push_back(std::chrono::steady_clock::now());
        processCpuSeconds.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID));
        callerCpuSeconds.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID));
        return 0;
    }
    std::vector<std::chrono::steady_clock::time_point> moments;
    std::vector<double> processCpuSeconds;  // every thread of the process
    std::vector<double> callerCpuSeconds;   // the thread that runs the run

  private:
    static double CpuSeconds(clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
};

// Runs share their throws among `threads` threads while it lives.
class ChosenThreads : ForcedThrowThreading {
  public:
    explicit ChosenThreads(int threads) : ForcedThrowThreading(WithThreads(threads)) {}

  private:
    static ThrowThreading WithThreads(int threads) {
        ThrowThreading threading = CurrentThrowThreading();
        threading.threads = threads;
        return threading;
    }
};

// The throws of a run of a million experiments (N = 100, ideal die, with a
// progress hook), from t0 to t1, shared among `threads` threads; wall time,
// since the other threads' work does not show in this thread's CPU time.
// The processor time of all threads together is kept beside it, and that of
// the busiest thread: on a machine shared with other work, the wall time of
// two threads shows how much of a second core the run got, the processor
// time what it cost, and the busiest thread's time what the wall time would
// be with a core for each thread. Threads other than the caller start and
// end within the run, so their time is the process's less the caller's.
// On 1 and 2 threads, and on one per processor (0).
void BM_RunThrows(benchmark::State& state) {
    const ChosenThreads chosen(ThreadsOfArgument(state.range(0)));
    const RunInputs inputs{"100", "1000000", true};
    Urliste urliste;
    RunTimes times;
    const RunProgress progress = [](int64_t, int64_t) { return true; };
    double cpuSeconds = 0;
    double busiestSeconds = 0;
    for (auto _ : state) {
        RandomSource random;
        MomentClock clock;
        RunExperiments(inputs, random, urliste, times, clock, progress);
        state.SetIterationTime(
            std::chrono::duration<double>(clock.moments[1] - clock.moments[0]).count());
        const double all = clock.processCpuSeconds[1] - clock.processCpuSeconds[0];
        const double caller = clock.callerCpuSeconds[1] - clock.callerCpuSeconds[0];
        cpuSeconds += all;
        // With two threads the other one's; with more, a lower bound.
        busiestSeconds += std::max(caller, all - caller);
    }
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["busiest_thread_cpu_ms"] =
        benchmark::Counter(busiestSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(BM_RunThrows)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two such runs on one thread each, at the same time, the second on a thread
// of its own: the time per run is half the wall time from the first one's t0
// to the last one's t1. A core busy beside another is slower on some
// machines than one alone (shared parts of the core, a lower clock), so this
// is the most that two threads can make of two cores there: two threads'
// run against it shows what the sharing itself costs.
void BM_RunThrowsSideBySide(benchmark::State& state) {
    const ChosenThreads chosen(1);
    const RunInputs inputs{"100", "1000000", true};
    Urliste urlisten[2];
    for (auto _ : state) {
        MomentClock clocks[2];
        const auto run = [&](int i) {
            RandomSource random;
            RunTimes times;
            RunExperiments(inputs, random, urlisten[i], times, clocks[i]);
        };
        std::thread other(run, 1);
        run(0);
        other.join();
        const auto start = std::min(clocks[0].moments[0], clocks[1].moments[0]);
        const auto end = std::max(clocks[0].moments[1], clocks[1].moments[1]);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / 2);
    }
    state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(BM_RunThrowsSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond);

// As many steps as the run of a million experiments draws.
void BM_BareSeedStepsOfMillionRun(benchmark::State& state) {
    BareSeedSteps(state, ThrowCount(true, 1000001));
}
BENCHMARK(BM_BareSeedStepsOfMillionRun)->Unit(benchmark::kMillisecond);

// Shows each result as usual and keeps its CPU time per iteration and its
// items per second for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    struct Figures {
        double realMilliseconds = 0;
        double cpuMilliseconds = 0;
        double itemsPerSecond = 0;
        double allThreadsCpuMilliseconds = 0;
        double busiestThreadCpuMilliseconds = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            Figures& figures = results_[run.benchmark_name()];
            figures.realMilliseconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            figures.cpuMilliseconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) figures.itemsPerSecond = items->second.value;
            const auto cpu = run.counters.find("all_threads_cpu_ms");
            if (cpu != run.counters.end()) figures.allThreadsCpuMilliseconds = cpu->second.value;
            const auto busiest = run.counters.find("busiest_thread_cpu_ms");
            if (busiest != run.counters.end()) {
                figures.busiestThreadCpuMilliseconds = busiest->second.value;
            }
        }
    }

    // The figures of `name`, or nothing when it was filtered out or failed;
    // with repetitions, their median.
    const Figures* Find(const std::string& name) const {
        for (const std::string& key : {name + "_median", name}) {
            const auto found = results_.find(key);
            if (found != results_.end()) return &found->second;
        }
        return nullptr;
    }

  private:
    std::map<std::string, Figures> results_;
};

void PrintRatio(const char* what, const char* unit, double fast, const char* baselineName,
                double baseline, double ratio, const char* goal) {
    std::printf("%s: %.4g %s vs %s %.4g %s: %.2fx (goal %s)\n", what, fast, unit, baselineName,
                baseline, unit, ratio, goal);
}

// The ratios the speed goals are stated in, each from two figures of this
// one run, in CPU time so that other work on the machine counts less; those
// of runs that share their throws among threads in wall time.
void PrintSummary(const RecordingReporter& reporter) {
    std::printf("\nSummary (this run):\n");
    const auto* throws = reporter.Find("BM_Throws/IdealDie");
    const auto* bare = reporter.Find("BM_BareSeedSteps");
    if (throws && bare) {
        PrintRatio("Throw loop, ideal die, M throws/s", "M/s", throws->itemsPerSecond / 1e6,
                   "bare single-chain seed loop", bare->itemsPerSecond / 1e6,
                   throws->itemsPerSecond / bare->itemsPerSecond, ">= 3.9x");
    }
    const auto* sort = reporter.Find("BM_SortUrliste/1000000");
    const auto* stable = reporter.Find("BM_StableSortVector/1000000");
    if (sort && stable) {
        PrintRatio("Sort of 10^6 values (run's sort)", "ms", sort->cpuMilliseconds,
                   "std::stable_sort of a vector", stable->cpuMilliseconds,
                   sort->cpuMilliseconds / stable->cpuMilliseconds, "<= 1.0x");
    }
    const auto* sortOne = reporter.Find("BM_SortUrlisteLarge/1/real_time");
    for (const auto& [name, what] :
         {std::pair{"BM_SortUrlisteLarge/2/real_time", "Sort of 2^26 values, 2 threads (wall time)"},
          std::pair{"BM_SortUrlisteLarge/0/real_time",
                    "Sort of 2^26 values, every processor (wall time)"}}) {
        const auto* shared = reporter.Find(name);
        if (!sortOne || !shared) continue;
        PrintRatio(what, "ms", shared->realMilliseconds, "1 thread", sortOne->realMilliseconds,
                   shared->realMilliseconds / sortOne->realMilliseconds, "< 1x");
    }
    const auto* run = reporter.Find("BM_Run/MillionWithProgress");
    const auto* runBare = reporter.Find("BM_BareSeedStepsOfMillionRun");
    if (run && runBare) {
        // In wall time: a run shares its throws among the processors, and
        // the calling thread's own time would leave the others' out.
        PrintRatio("Run core, N = 100, n = 10^6 (wall time, every processor)", "ms",
                   run->realMilliseconds, "bare single chain over the same draws",
                   runBare->realMilliseconds, run->realMilliseconds / runBare->realMilliseconds,
                   "<= 1.0x");
    }
    const auto* oneThread = reporter.Find("BM_RunThrows/1/manual_time");
    const auto* twoThreads = reporter.Find("BM_RunThrows/2/manual_time");
    if (oneThread && twoThreads) {
        PrintRatio("Throws of a run, N = 100, n = 10^6, 2 threads (wall time)", "ms",
                   twoThreads->realMilliseconds, "1 thread", oneThread->realMilliseconds,
                   twoThreads->realMilliseconds / oneThread->realMilliseconds, "<= 0.55x");
        std::printf(
            "  processor time of all threads: 2 threads %.4g ms vs 1 thread %.4g ms: %.2fx "
            "(ideal 1x)\n",
            twoThreads->allThreadsCpuMilliseconds, oneThread->allThreadsCpuMilliseconds,
            twoThreads->allThreadsCpuMilliseconds / oneThread->allThreadsCpuMilliseconds);
        std::printf(
            "  processor time of the busiest thread: 2 threads %.4g ms vs 1 thread %.4g ms: "
            "%.2fx (the wall-time ratio with a core for each thread, at best)\n",
            twoThreads->busiestThreadCpuMilliseconds, oneThread->busiestThreadCpuMilliseconds,
            twoThreads->busiestThreadCpuMilliseconds / oneThread->busiestThreadCpuMilliseconds);
    }
    const auto* sideBySide = reporter.Find("BM_RunThrowsSideBySide/manual_time");
    if (twoThreads && sideBySide) {
        std::printf(
            "  against two one-thread runs side by side, %.4g ms a run: %.2fx (the sharing's "
            "own cost; 1x is none)\n",
            sideBySide->realMilliseconds,
            twoThreads->realMilliseconds / sideBySide->realMilliseconds);
    }
    const auto* everyCore = reporter.Find("BM_RunThrows/0/manual_time");
    if (oneThread && everyCore) {
        const int threads = DefaultThrowThreading().threads;
        std::printf(
            "Throws of a run on every processor, %d threads (wall time): %.4g ms vs 1 "
            "thread %.4g ms: %.2fx\n",
            threads, everyCore->realMilliseconds, oneThread->realMilliseconds,
            everyCore->realMilliseconds / oneThread->realMilliseconds);
    }
}

// The largest resident set so far, in mebibytes.
double PeakResidentMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One run of n = `experiments` (10^7 unless given; N = 100, ideal die) and
// the peak memory of the process before and after it, and the run's time;
// alone in the process, so nothing else raised the peak.
int MeasurePeakMemory(const char* experiments) {
    const double before = PeakResidentMebibytes();
    RandomSource random;
    Urliste urliste;
    RunTimes times;
    LocalClock clock;
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome =
        RunExperiments({"100", experiments, true}, random, urliste, times, clock);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double after = PeakResidentMebibytes();
    const double values = static_cast<double>(urliste.Size());
    std::printf(
        "Peak resident memory: %.1f MiB before, %.1f MiB after a run of n = %s "
        "(%.1f bytes per value); the run took %.1f s (throws %.1f s, sort %.1f s)%s\n",
        before, after, experiments, (after - before) * 1048576.0 / values, seconds,
        (times.t1 - times.t0) / 1000.0, (times.t2 - times.t1) / 1000.0,
        outcome == RunOutcome::completed ? "" : ", cancelled");
    return 0;
}

}  // namespace

// Runs the benchmarks and then prints the ratios of the speed goals; with
// --peak-memory [n], only measures the memory and time of a large run.
int main(int argc, char** argv) {
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--peak-memory") == 0) {
        return MeasurePeakMemory(argc == 3 ? argv[2] : "10000000");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter);
    return 0;
}
