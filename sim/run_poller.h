#pragma once

#include <cstdint>

#include "sim/run.h"

// Counts a run's work down to the next poll of its progress hook: accepted
// throws plus one for each experiment (kRunPollInterval).
class Poller {
  public:
    Poller(const RunProgress& progress, int64_t total) : progress_(progress), total_(total) {}

    int64_t UntilPoll() const { return untilPoll_; }

    // Books `work` units (at most UntilPoll()); polls when they are used up.
    // False means the run is to be cancelled.
    bool Spend(int64_t work, int64_t experimentsDone) {
        untilPoll_ -= work;
        if (untilPoll_ > 0) return true;
        untilPoll_ = kRunPollInterval;
        return !progress_ || progress_(experimentsDone, total_);
    }

  private:
    const RunProgress& progress_;
    const int64_t total_;
    int64_t untilPoll_ = kRunPollInterval;
};
