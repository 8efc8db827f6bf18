#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error.h"
#include "sim/experiment.h"
#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/urliste.h"
#include "tests/sim/urliste_values.h"

// The run core as it was before the vector lanes, the table of terms and the
// sort in place: one seed at a time, T by TestStatistic, and the library's
// stable sort of the values. Used as the reference that the fast paths must match bit
// for bit.
namespace reference {

// The throw loop one seed at a time: the first `accepted` draws unchecked,
// then the missing faces one by one.
template <int32_t kRange, int32_t (*face)(int32_t)>
void Throw(RandomSource& random, int64_t accepted, FaceCounts& counts) {
    std::array<int64_t, kRange> draws{};
    for (int64_t i = 0; i < accepted; ++i) ++draws[random.RandomInt(kRange)];
    for (int64_t missing = draws[0]; missing > 0;) {
        const int32_t draw = random.RandomInt(kRange);
        ++draws[draw];
        missing -= draw != 0;
    }
    for (int32_t draw = 0; draw < kRange; ++draw) counts[face(draw)] += draws[draw];
}

inline void ThrowOneSeedAtATime(RandomSource& random, bool idealDie, int64_t accepted,
                                FaceCounts& counts) {
    if (idealDie) {
        Throw<RandomSource::kIdealRange, RandomSource::IdealFace>(random, accepted, counts);
    } else {
        Throw<RandomSource::kLoadedRange, RandomSource::LoadedFace>(random, accepted, counts);
    }
}

struct Poll {
    int64_t done;
    int64_t total;
    bool operator==(const Poll&) const = default;
};

struct RunResult {
    std::vector<double> values;  // the list after the run, head first
    uint32_t seed = 0;           // RandSeed after the run
    std::string error;           // the message of a failed run, or empty
    std::vector<Poll> polls;     // the progress hook's calls
    bool cancelled = false;
};

// The progress hook of the runs compared: records every poll and cancels at
// poll number `cancelAt` (from 1; 0 never cancels).
inline RunProgress RecordingProgress(RunResult& result, size_t cancelAt) {
    return [&result, cancelAt](int64_t done, int64_t total) {
        result.polls.push_back({done, total});
        return result.polls.size() != cancelAt;
    };
}

// Counts work down to the next poll of the progress hook: accepted throws
// plus one per experiment.
class Poller {
  public:
    Poller(const RunProgress& progress, int64_t total) : progress_(progress), total_(total) {}

    int64_t UntilPoll() const { return untilPoll_; }

    bool Spend(int64_t work, int64_t experimentsDone) {
        untilPoll_ -= work;
        if (untilPoll_ > 0) return true;
        untilPoll_ = kRunPollInterval;
        return progress_(experimentsDone, total_);
    }

  private:
    const RunProgress& progress_;
    const int64_t total_;
    int64_t untilPoll_ = kRunPollInterval;
};

// The n + 1 experiments of a run from `seed`, polled as they go, their T
// values sorted as the run leaves them.
inline RunResult Run(int32_t throws, int32_t experiments, bool idealDie, uint32_t seed,
                     size_t cancelAt = 0) {
    RandomSource random{seed};
    Urliste urliste;
    RunResult result;
    const RunProgress progress = RecordingProgress(result, cancelAt);
    const int64_t total = int64_t{experiments} + 1;
    try {
        const double c = ExpectedCount(throws);
        FaceCounts counts{};
        Poller poller(progress, total);
        for (int64_t done = 0; done < total && !result.cancelled; ++done) {
            for (int64_t remaining = std::max(throws, 0); remaining > 0 && !result.cancelled;) {
                const int64_t chunk = std::min(remaining, poller.UntilPoll());
                ThrowOneSeedAtATime(random, idealDie, chunk, counts);
                remaining -= chunk;
                result.cancelled = !poller.Spend(chunk, done);
            }
            if (result.cancelled) break;
            const double t = TestStatistic(counts, c);
            if (done == 0) urliste.Reserve(total);
            urliste.Append(t);
            result.cancelled = !poller.Spend(1, done + 1);
        }
        if (result.cancelled) {
            urliste.Discard();
        } else {
            result.values = Values(urliste);
            std::stable_sort(result.values.begin(), result.values.end());
        }
    } catch (const KubelnError& error) {
        result.error = error.Message();
        urliste.Discard();
    }
    result.seed = random.RandSeed;
    return result;
}

}  // namespace reference
