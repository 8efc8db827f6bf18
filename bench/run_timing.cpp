// Times the run the browser's page makes most: 10^6 experiments of N = 100
// with the ideal die and a progress hook, from the program's start state.
// Built natively and for WebAssembly alike, so that the two cores can be
// compared run for run; it prints the fastest of a few runs in milliseconds.
//
//   kubeln_run_timing [--one-thread | --threads=T] [--lanes128] [repeats [N [n]]]
//
// --one-thread and --lanes128 make a native run throw as the WebAssembly one
// does: on one thread, in 128-bit lanes; --threads=T shares the throws among
// T threads instead of one per processor.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/run_times.h"
#include "sim/throw_path.h"
#include "sim/throw_threads.h"
#include "sim/urliste.h"

namespace {

class FixedClock : public Clock {
  public:
    int32_t MillisecondsOfDay() override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
    while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        if (std::strcmp(argv[1], "--one-thread") == 0) {
            ThrowThreading threading = CurrentThrowThreading();
            threading.threads = 1;
            ChooseThrowThreading(threading);
        } else if (std::strncmp(argv[1], "--threads=", 10) == 0) {
            ThrowThreading threading = CurrentThrowThreading();
            threading.threads = std::atoi(argv[1] + 10);
            ChooseThrowThreading(threading);
        } else if (std::strcmp(argv[1], "--lanes128") == 0) {
            if (!ChooseThrowPath(ThrowPath::kLanes128)) {
                std::fprintf(stderr, "no 128-bit lanes on this processor\n");
                return 1;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[1]);
            return 2;
        }
        --argc;
        ++argv;
    }
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const RunInputs inputs{argc > 2 ? argv[2] : "100", argc > 3 ? argv[3] : "1000000", true};
    int64_t polls = 0;
    const RunProgress progress = [&polls](int64_t, int64_t) {
        ++polls;
        return true;
    };
    double best = 0;
    double first = 0;
    for (int i = 0; i < repeats; ++i) {
        Urliste urliste;
        RunTimes times;
        FixedClock clock;
        RandomSource random;
        const auto start = std::chrono::steady_clock::now();
        RunExperiments(inputs, random, urliste, times, clock, progress);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (i == 0) {
            first = urliste.Empty() ? -1 : urliste.Values().front();
            best = took.count();
        }
        best = std::min(best, took.count());
    }
    std::printf(
        "run of n = %s, N = %s on %d thread(s), throw path %d: %.1f ms (fastest of %d; "
        "%lld polls; smallest T %.17g)\n",
        inputs.experimentsText.c_str(), inputs.throwsText.c_str(), CurrentThrowThreading().threads,
        static_cast<int>(CurrentThrowPath()), best, repeats,
        static_cast<long long>(polls / repeats), first);
    return 0;
}
