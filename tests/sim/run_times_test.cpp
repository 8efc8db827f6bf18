#include "sim/run_times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "sim/run.h"
#include "tests/support/fake_clock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

namespace {

using Texts = std::array<std::string, 3>;

TEST(RunTimeTexts, ZeroPositiveAndNegativeDifferences) {
    struct Case {
        RunTimes times;
        Texts expected;
    };
    const Case cases[] = {
        {{5000, 5000, 5000}, {"Würfelzeit< 1ms", "Sortierzeit< 1ms", "Simulationszeit< 1ms"}},
        {{1000, 1000, 1016}, {"Würfelzeit< 1ms", "Sortierzeit= 16ms", "Simulationszeit= 16ms"}},
        {{86399990, 5, 20},
         {"Würfelzeit= -86399985ms", "Sortierzeit= 15ms", "Simulationszeit= -86399970ms"}},
        {{0, 86399999, 86399999},
         {"Würfelzeit= 86399999ms", "Sortierzeit< 1ms", "Simulationszeit= 86399999ms"}},
    };
    for (const Case& test : cases) EXPECT_EQ(RunTimeTexts(test.times), test.expected);
}

TEST(RunTimes, RunTakesTheClockAtStartAfterTheThrowsAndAfterTheSort) {
    struct Case {
        std::vector<int32_t> clock;
        Texts expected;
    };
    const Case cases[] = {
        {{1000, 1000, 1000}, {"Würfelzeit< 1ms", "Sortierzeit< 1ms", "Simulationszeit< 1ms"}},
        {{1000, 1000, 1016}, {"Würfelzeit< 1ms", "Sortierzeit= 16ms", "Simulationszeit= 16ms"}},
        {{86399000, 200, 250},
         {"Würfelzeit= -86398800ms", "Sortierzeit= 50ms", "Simulationszeit= -86398750ms"}},
    };
    for (const Case& test : cases) {
        RandomSource random;
        Urliste urliste;
        RunTimes times;
        FakeClock clock(test.clock);
        RunExperiments({"100", "300", true}, random, urliste, times, clock);
        EXPECT_EQ(clock.Reads(), 3u);
        EXPECT_EQ(times.t0, test.clock[0]);
        EXPECT_EQ(times.t1, test.clock[1]);
        EXPECT_EQ(times.t2, test.clock[2]);
        EXPECT_EQ(RunTimeTexts(times), test.expected);
    }
}

#ifndef __EMSCRIPTEN__
// Sets TZ and makes the C library read it again; nullptr removes it. The
// Windows C library takes the same "name, hours west of UTC" form.
void SetTz(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr) {
        setenv("TZ", zone, 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
#endif
}

// Sets the time zone for one test and restores the previous one.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        const char* previous = std::getenv("TZ");
        hadPrevious_ = previous != nullptr;
        if (hadPrevious_) previous_ = previous;
        SetTz(zone);
    }
    ~TimeZone() { SetTz(hadPrevious_ ? previous_.c_str() : nullptr); }

  private:
    bool hadPrevious_ = false;
    std::string previous_;
};
#endif

int64_t UtcMillisecondsOfDay() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return now.count() % 86400000;
}

// The local clock against UTC time read around it, shifted by the zone's
// offset; a read that straddles midnight is repeated.
void ExpectLocalClockOffset(const char* zone, int64_t offsetMilliseconds) {
    LocalClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t before = UtcMillisecondsOfDay();
        const int64_t local = clock.MillisecondsOfDay();
        const int64_t after = UtcMillisecondsOfDay();
        if (after < before) continue;
        const int64_t shifted = (local - offsetMilliseconds + 86400000) % 86400000;
        EXPECT_GE(local, 0);
        EXPECT_LE(local, 86399999);
        EXPECT_GE(shifted, before) << zone;
        EXPECT_LE(shifted, after) << zone;
        return;
    }
    ADD_FAILURE() << "midnight kept coming";
}

#ifdef __EMSCRIPTEN__
// WebAssembly's C library takes the local time from JavaScript's Date, in
// the host's time zone, which no TZ set inside the program reaches: the clock
// is checked against the offset Date itself reports (the test run sets a zone
// half an hour off whole hours).
TEST(LocalClock, IsTheLocalTimeOfDayInMilliseconds) {
    const int64_t offsetMinutes = EM_ASM_INT({ return -new Date().getTimezoneOffset(); });
    ExpectLocalClockOffset("the host's zone", offsetMinutes * 60000);
}
#else
TEST(LocalClock, IsTheLocalTimeOfDayInMilliseconds) {
    const struct {
        const char* zone;
        int64_t offsetMilliseconds;
    } zones[] = {{"UTC", 0},
                 {"XST-2", 2 * 3600000},
                 {"XST+5:30", -(5 * 3600000 + 30 * 60000)}};
    for (const auto& [zone, offsetMilliseconds] : zones) {
        TimeZone timeZone(zone);
        ExpectLocalClockOffset(zone, offsetMilliseconds);
    }
}
#endif

}  // namespace
