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

// The experiments: the throws, T and a value for each. False when the hook
// cancelled.
//
// The experiments after the first go in batches: their throws and polls
// come one after the other exactly as without batches, so the seed stops
// where it would at a cancel, and their values are computed and appended
// after the batch. That order is not seen: only the first experiment's T
// can fail (0/0 for N = 0), and appends after the reservation cannot. For
// the same reason a run with enough throws shares the experiments after the
// first among threads, which throw the same draws.
bool ThrowAll(int32_t throws, int64_t experiments, bool idealDie, RandomSource& random,
              Urliste& urliste, const RunProgress& progress) {
    const StatisticTerms statistic(throws);
    std::array<FaceCounts, kBatch> counts{};
    std::array<double, kBatch> values{};
    Poller poller(progress, experiments);
    const ThrowThreading threading = CurrentThrowThreading();
    for (int64_t done = 0; done < experiments;) {
        if (done == 1 && ThrowsInThreads(threading, throws, experiments - 1)) {
            const std::optional<bool> shared = ThrowInThreads(
                threading, throws, 1, experiments, idealDie, statistic, random, urliste, poller);
            if (shared) return *shared;
        }
        // The first experiment comes alone: its T is checked, and then room
        // for every value is taken, before any further throw. Memory is
        // taken at the first append, where it is first needed, so that a
        // failure of the first experiment itself is reported before a run
        // too large to hold.
        const auto batch =
            static_cast<size_t>(done == 0 ? 1 : std::min(kBatch, experiments - done));
        for (size_t j = 0; j < batch; ++j) {
            const int64_t experiment = done + static_cast<int64_t>(j);
            if (!ThrowExperiment(throws, idealDie, experiment, random, counts[j], poller)) {
                return false;
            }
            if (j + 1 < batch && !poller.Spend(1, experiment + 1)) return false;
        }
        statistic.Statistics(std::span(counts).first(batch), std::span(values).first(batch));
        if (done == 0) urliste.Reserve(experiments);
        for (size_t j = 0; j < batch; ++j) urliste.Append(values[j]);
        done += static_cast<int64_t>(batch);
        if (!poller.Spend(1, done)) return false;
    }
    return true;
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
    // it with every experiment done, and can still cancel the run.
    const int64_t total = int64_t{experiments} + 1;
    const SortKeepGoing keepGoing = [&progress, total] {
        return !progress || progress(total, total);
    };
    if (!urliste.Sort(keepGoing)) {
        urliste.Discard();
        return RunOutcome::Cancelled;
    }
    times.t2 = clock.MillisecondsOfDay();
    return RunOutcome::Completed;
}
