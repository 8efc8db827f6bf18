#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace {

// Random finite doubles of every magnitude, from random bit patterns.
class RandomDoubles {
  public:
    double Next() {
        for (;;) {
            const uint64_t bits = engine_();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value)) return value;
        }
    }

  private:
    std::mt19937_64 engine_{20240611};
};

TEST(NumberTextRoundTrip, SeventeenDigitsReadBackExactly) {
    RandomDoubles random;
    for (int i = 0; i < 20000; ++i) {
        const double value = random.Next();
        for (const char separator : {',', '.'}) {
            const std::string text = FormatGeneral(value, 17, separator);
            ASSERT_EQ(StrToFloat(text, separator), value) << text;
        }
    }
}

// A value shown in an edit field at 15 digits and read back shows the same
// text again, so rewriting a field does not drift.
TEST(NumberTextRoundTrip, FifteenDigitTextIsStable) {
    RandomDoubles random;
    for (int i = 0; i < 20000; ++i) {
        const double value = random.Next();
        for (const char separator : {',', '.'}) {
            const std::string text = FormatGeneral(value, 15, separator);
            ASSERT_EQ(FormatGeneral(StrToFloat(text, separator), 15, separator), text);
        }
    }
}

TEST(NumberTextRoundTrip, IntegersReadBackAsTheyAreWritten) {
    std::mt19937 engine(7);
    for (int i = 0; i < 20000; ++i) {
        const auto value = static_cast<int32_t>(engine());
        ASSERT_EQ(StrToInt(std::to_string(value)), value);
        ASSERT_EQ(FormatGeneral(value, 15, ','), std::to_string(value));
    }
}

}  // namespace
