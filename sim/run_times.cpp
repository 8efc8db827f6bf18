/*
 * Reads the local time of day in milliseconds and turns a run's three time stamps into texts for
 * its two phases and the whole.
 */
#include "sim/run_times.h"

#include <chrono>
#include <ctime>

int32_t LocalClock::MillisecondsOfDay() {
    using namespace std::chrono;
    const auto sinceEpoch = floor<milliseconds>(system_clock::now().time_since_epoch());
    // Rounding down, not toward zero, keeps the milliseconds left over in 0..999 even for times
    // before 1970.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t now = wholeSeconds.count();
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);  // the thread-safe form, with its arguments swapped
#else
    localtime_r(&now, &local);
#endif
    // At 01:02:03.004 this is 3723, and the result 3723004; a day's largest values stay far below
    // the int32_t limit.
    const int32_t secondOfDay = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    return secondOfDay * 1000 + static_cast<int32_t>((sinceEpoch - wholeSeconds).count());
}

namespace {

std::string DurationText(const char* name, int32_t from, int32_t to) {
    const int32_t difference = to - from;
    if (difference == 0) return std::string(name) + "< 1ms";
    return std::string(name) + "= " + std::to_string(difference) + "ms";
}

}  // namespace

std::array<std::string, 3> RunTimeTexts(const RunTimes& times) {
    return {DurationText("Würfelzeit", times.t0, times.t1),
            DurationText("Sortierzeit", times.t1, times.t2),
            DurationText("Simulationszeit", times.t0, times.t2)};
}
