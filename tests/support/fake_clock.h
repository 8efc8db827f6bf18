#pragma once

#include <cstdint>
#include <deque>

#include "sim/run_times.h"

// Hands out the given times of day in order; the last one repeats.
class FakeClock : public Clock {
  public:
    std::deque<int32_t> times{0};
    int32_t MillisecondsOfDay() override {
        const int32_t now = times.front();
        if (times.size() > 1) times.pop_front();
        return now;
    }
};
