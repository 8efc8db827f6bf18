#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace {

// Switches the C locale to a German one for the test's lifetime, when the
// machine has one; the last two are the names Windows knows it by.
class GermanCLocale : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de-DE", "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        }
        GTEST_SKIP() << "no German locale installed (see `locale -a`); "
                        "locale independence not checked";
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

  private:
    std::string previous_;
};

TEST_F(GermanCLocale, NumberTextIgnoresTheCLocale) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatGeneral(1.5, 15, '.'), "1.5");
    EXPECT_EQ(FormatGeneral(12345, 4, '.'), "1.235E4");
    EXPECT_EQ(FormatGeneral(1.5, 15, ','), "1,5");
    EXPECT_EQ(StrToFloat("1.5", '.'), 1.5);
    EXPECT_EQ(StrToFloat("1,5", ','), 1.5);
    EXPECT_THROW(StrToFloat("1,5", '.'), std::exception);
    EXPECT_EQ(StrToInt("1000"), 1000);
}

}  // namespace
