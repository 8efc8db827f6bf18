#include "sim/run.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "sim/experiment.h"
#include "sim/run_poller.h"
#include "sim/statistic_terms.h"
#include "sim/throw_threads.h"

namespace {

// The experiments whose T values are summed side by side (see
// StatisticTerms::Statistics).
constexpr int64_t kBatch = 8;

// The throws of one experiment into `counts`, polled as they go. False when
// the hook cancelled.
bool ThrowExperiment(int32_t throws, bool idealDie, int64_t done, RandomSource& random,
                     FaceCounts& counts, Poller& poller) {
    for (int64_t remaining = std::max(throws, 0); remaining > 0;) {
        const int64_t chunk = std::min(remaining, poller.UntilPoll());
        ThrowAccepted(random, idealDie, chunk, counts);
        remaining -= chunk;
        if (!poller.Spend(chunk, done)) return false;
    }
    return true;
}

// The experiments after the first: the throws, T and a value for each.
// False when the hook cancelled.
//
// They go in batches: their throws and polls come one after the other
// exactly as without batches, so the seed stops where it would at a cancel,
// and their values are computed and appended after the batch. That order is
// not seen: only the first experiment's T can fail (0/0 for N = 0), and
// appends after the reservation cannot. For the same reason a run with
// enough throws shares them among threads, which throw the same draws.
//
// Kept out of line and free of anything to destroy, so that no error on the
// way has to stop here on its way out: in WebAssembly every call that an
// error may have to stop in goes through JavaScript, a few times the cost of
// an experiment's statistic.
[[gnu::noinline]] bool ThrowTheRest(int32_t throws, int64_t experiments, bool idealDie,
                                    const StatisticTerms& statistic, RandomSource& random,
                                    Urliste& urliste, Poller& poller) {
    std::array<FaceCounts, kBatch> counts{};
    std::array<double, kBatch> values{};
    const ThrowThreading threading = CurrentThrowThreading();
    if (ThrowsInThreads(threading, throws, experiments - 1)) {
        switch (ThrowInThreads(threading, throws, 1, experiments, idealDie, statistic, random,
                               urliste, poller)) {
            case SharedThrowsOutcome::kCompleted:
                return true;
            case SharedThrowsOutcome::kCancelled:
                return false;
            case SharedThrowsOutcome::kOnOneThread:
                break;
        }
    }
    for (int64_t done = 1; done < experiments;) {
        const auto batch = static_cast<size_t>(std::min(kBatch, experiments - done));
        for (size_t j = 0; j < batch; ++j) {
            const int64_t experiment = done + static_cast<int64_t>(j);
            if (!ThrowExperiment(throws, idealDie, experiment, random, counts[j], poller)) {
                return false;
            }
            if (j + 1 < batch && !poller.Spend(1, experiment + 1)) return false;
        }
        statistic.Statistics(std::span(counts).first(batch), std::span(values).first(batch));
        urliste.Append(std::span<const double>(values).first(batch));
        done += static_cast<int64_t>(batch);
        if (!poller.Spend(1, done)) return false;
    }
    return true;
}

// The experiments: the throws, T and a value for each. False when the hook
// cancelled.
bool ThrowAll(int32_t throws, int64_t experiments, bool idealDie, RandomSource& random,
              Urliste& urliste, const RunProgress& progress) {
    const StatisticTerms statistic(throws);
    Poller poller(progress, experiments);
    // The first experiment comes alone: its T is checked, and then room for
    // every value is taken, before any further throw. Memory is taken at the
    // first append, where it is first needed, so that a failure of the first
    // experiment itself is reported before a run too large to hold.
    FaceCounts counts{};
    if (!ThrowExperiment(throws, idealDie, 0, random, counts, poller)) return false;
    const double first = statistic.Statistic(counts);
    urliste.Reserve(experiments);
    urliste.Append(first);
    if (!poller.Spend(1, 1)) return false;
    return ThrowTheRest(throws, experiments, idealDie, statistic, random, urliste, poller);
}

}  // namespace

RunOutcome RunExperiments(const RunInputs& inputs, RandomSource& random, Urliste& urliste,
                          RunTimes& times, Clock& clock, const RunProgress& progress) {
    times.t0 = clock.MillisecondsOfDay();
    urliste.Discard();
    const int32_t throws = StrToInt(inputs.throwsText);
    const int32_t experiments = StrToInt(inputs.experimentsText);
    if (experiments < 0) throw KubelnError(msg::kNegativeExperiments);

    // The window is locked while a run works, so the check box cannot change
    // during it: the die is chosen once instead of before every throw.
    bool completed = false;
    try {
        completed =
            ThrowAll(throws, int64_t{experiments} + 1, inputs.idealDie, random, urliste, progress);
    } catch (...) {
        urliste.Discard();
        throw;
    }
    if (!completed) {
        urliste.Discard();
        return RunOutcome::Cancelled;
    }

    times.t1 = clock.MillisecondsOfDay();
    // The sort of a long run takes seconds too: the hook is polled through
    // it with every experiment done, and can still cancel the run. It goes on
    // as many threads as the throws.
    const int64_t total = int64_t{experiments} + 1;
    const SortKeepGoing keepGoing = [&progress, total] {
        return !progress || progress(total, total);
    };
    if (!urliste.Sort(keepGoing, CurrentThrowThreading().threads)) {
        urliste.Discard();
        return RunOutcome::Cancelled;
    }
    times.t2 = clock.MillisecondsOfDay();
    return RunOutcome::Completed;
}
