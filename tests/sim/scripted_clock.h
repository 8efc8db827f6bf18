#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/run_times.h"

// A clock that returns the given times of day one after the other.
class ScriptedClock : public Clock {
  public:
    explicit ScriptedClock(std::vector<int32_t> times) : times_(std::move(times)) {}

    int32_t MillisecondsOfDay() override {
        if (reads_ >= times_.size()) {
            ADD_FAILURE() << "clock read more often than scripted";
            return -1;
        }
        return times_[reads_++];
    }

    size_t Reads() const { return reads_; }

  private:
    std::vector<int32_t> times_;
    size_t reads_ = 0;
};
