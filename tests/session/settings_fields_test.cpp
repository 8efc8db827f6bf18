// The table of the settings and how they are read.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "tests/support/error_of.h"
#include "tests/support/settings_map.h"

namespace {

TEST(SettingsTable, NamesTheWindowsFieldsAndBoxesOnce) {
    std::set<std::string> names;
    for (const SettingFieldRow& row : kSettingFields) {
        EXPECT_EQ(std::string(row.name).rfind("Edit", 0), 0u) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    for (const SettingSwitchRow& row : kSettingSwitches) {
        EXPECT_EQ(std::string(row.name).rfind("CheckBox", 0), 0u) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    EXPECT_EQ(names.size(), 16u);
}

// One tenth is written the way the user's locale writes it, so that the
// start text parses there; the other start texts have no separator.
TEST(SettingsTable, StartTextsInTheUsersNotation) {
    for (const char separator : {',', '.'}) {
        const std::string tenth = separator == ',' ? "0,1" : "0.1";
        const std::pair<SettingField, std::string> expected[] = {
            {SettingField::throws, "100"},  {SettingField::experiments, "300"},
            {SettingField::xmin, "0"},      {SettingField::xmax, "20"},
            {SettingField::ymin, "0"},      {SettingField::ymax, "1"},
            {SettingField::xstep, "1"},     {SettingField::ystep, tenth},
            {SettingField::classWidth, "1"}};
        for (const auto& [field, text] : expected) {
            EXPECT_EQ(StartText(field, separator), text) << RowOf(field).name;
        }
        EXPECT_EQ(StrToFloat(StartText(SettingField::ystep, separator), separator), 0.1);
    }
}

// A field is read at every use: the text as it stands then, its error naming
// the whole text.
TEST(SettingsTable, FieldsAreReadAtEveryUse) {
    SettingsMap fields('.');
    EXPECT_EQ(ReadInteger(fields, SettingField::experiments), 300);
    EXPECT_EQ(ReadDecimal(fields, SettingField::ystep, '.'), 0.1);
    fields.SetText(SettingField::experiments, "$10");
    fields.SetText(SettingField::classWidth, "2.5");
    EXPECT_EQ(ReadInteger(fields, SettingField::experiments), 16);
    EXPECT_EQ(ReadDecimal(fields, SettingField::classWidth, '.'), 2.5);
    fields.SetText(SettingField::throws, " 1 ");
    fields.SetText(SettingField::xmin, "2,5");
    EXPECT_EQ(ErrorOf([&] { ReadInteger(fields, SettingField::throws); }),
              msg::InvalidInteger(" 1 "));
    EXPECT_EQ(ErrorOf([&] { ReadDecimal(fields, SettingField::xmin, '.'); }),
              msg::InvalidFloat("2,5"));
}

// What a redraw reads: each text and tick from its own field and box.
TEST(SettingsTable, RedrawReadsEachSettingFromItsField) {
    SettingsMap fields;
    for (const SettingFieldRow& row : kSettingFields) fields.SetText(row.field, row.name);
    const PlotFieldTexts texts = PlotFieldTextsOf(fields);
    EXPECT_EQ(texts.xmin, "Edit1");
    EXPECT_EQ(texts.xmax, "Edit4");
    EXPECT_EQ(texts.ymin, "Edit6");
    EXPECT_EQ(texts.ymax, "Edit7");
    EXPECT_EQ(texts.xstep, "Edit5");
    EXPECT_EQ(texts.ystep, "Edit12");
    EXPECT_EQ(texts.experiments, "Edit3");

    const SettingSwitch order[] = {SettingSwitch::stepCurve,  SettingSwitch::theoDistribution,
                                   SettingSwitch::sumPolygon, SettingSwitch::histogram,
                                   SettingSwitch::density,    SettingSwitch::freqPolygon};
    bool CurveSwitches::*const curves[] = {
        &CurveSwitches::stepCurve, &CurveSwitches::theoDistribution, &CurveSwitches::sumPolygon,
        &CurveSwitches::histogram, &CurveSwitches::density,          &CurveSwitches::freqPolygon};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SettingsMap one;
        one.ticks.fill(false);
        one.ticks[IndexOf(order[i])] = true;
        const CurveSwitches on = CurveSwitchesOf(one);
        for (std::size_t j = 0; j < std::size(curves); ++j) {
            EXPECT_EQ(on.*curves[j], i == j) << RowOf(order[i]).name << " " << j;
        }
    }
    // The window starts with every curve on but the sum polygon.
    const CurveSwitches start = CurveSwitchesOf(SettingsMap());
    EXPECT_TRUE(start.stepCurve && start.theoDistribution && start.histogram && start.density &&
                start.freqPolygon);
    EXPECT_FALSE(start.sumPolygon);
}

}  // namespace
