#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "sim/run_times.h"

// A clock for tests: hands out the given times of day in order, the last one
// again and again (midnight, 0, when none are given), and counts how often it
// was read. Assigning `times` starts again from their first.
class FakeClock : public Clock {
  public:
    FakeClock(std::initializer_list<int32_t> given = {0}) : times(given) {}
    explicit FakeClock(const std::vector<int32_t>& given) : times(given.begin(), given.end()) {}

    int32_t MillisecondsOfDay() override {
        ++reads_;
        const int32_t now = times.empty() ? 0 : times.front();
        if (times.size() > 1) times.pop_front();
        return now;
    }

    std::size_t Reads() const { return reads_; }

    std::deque<int32_t> times;

  private:
    std::size_t reads_ = 0;
};
