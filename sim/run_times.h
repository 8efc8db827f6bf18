#pragma once

#include <array>
#include <cstdint>
#include <string>

// Local times of day in whole milliseconds since midnight, taken at the start
// of a run (t0), after the throws (t1) and after the sort (t2).
struct RunTimes {
    int32_t t0 = 0;
    int32_t t1 = 0;
    int32_t t2 = 0;
};

// The time of day the run reads; injectable so tests control it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int32_t MillisecondsOfDay() = 0;
};

class LocalClock : public Clock {
  public:
    int32_t MillisecondsOfDay() override;
};

// The three texts of the "Statistik" page: "Würfelzeit= 16ms",
// "Sortierzeit< 1ms", "Simulationszeit= -5ms", ...
std::array<std::string, 3> RunTimeTexts(const RunTimes& times);
