/*
 * Checks the wording of the error messages and how they are finished for display. Messages that
 * quote a field must repeat its text unchanged, with blanks and NUL characters, and ReportText
 * decides from the last character whether a period follows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "tests/support/error_of.h"

namespace {

TEST(ErrorMessages, NameTheWholeFieldText) {
    EXPECT_EQ(msg::InvalidInteger(" 1e2 "), "' 1e2 ' ist kein gültiger Integerwert");
    EXPECT_EQ(msg::InvalidFloat(""), "'' ist kein gültiger Fließkommawert");
    EXPECT_EQ(KubelnError(msg::kOutOfMemory).Message(), "Speicher reicht nicht aus");
    EXPECT_EQ(msg::TooManyClasses(10'000'000),
              "Die Klassenbreite ist zu klein: mehr als 10000000 Klassen");
}

// A field text may hold a NUL character; the message must still carry all of
// it, as std::exception::what() alone would not.
TEST(ErrorMessages, KeepATextWithANulCharacterWhole) {
    // Built piece by piece, since a std::string made from a plain literal would end at the NUL.
    std::string text = "1";
    text += '\0';
    text += '2';
    EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), "'" + text + "' ist kein gültiger Integerwert");
}

TEST(ReportText, AddsAPeriodAfterCharactersSortingAfterIt) {
    // The last byte is what counts: in UTF-8 "Menü" ends in 0xBC, which sorts after '.' only when
    // compared as unsigned. An empty message has no last character and stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Fehler bei Fließkommaoperation", "Fehler bei Fließkommaoperation."},
        {"Wert 5", "Wert 5."},
        {"Ende.", "Ende."},
        {"(siehe oben)", "(siehe oben)"},  // ')' sorts before '.'
        {"a,", "a,"},
        {"a-", "a-"},
        {"a/", "a/."},  // '/' sorts right after '.'
        {"Größenänderung für", "Größenänderung für."},
        {"zu groß", "zu groß."},
        {"Menü", "Menü."},
        {"", ""},
    };
    for (const auto& [message, text] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ReportText(message), text);
    }
}

}  // namespace
