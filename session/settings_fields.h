#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "plot/plot_stage.h"

// The settings of the program. They live only as the texts of the window's
// edit fields and the ticks of its check boxes, for as long as the program
// runs, and are read at the moment they are used, never cached.

enum class SettingField {
    throws,       // N
    experiments,  // n
    xmin,
    xmax,
    ymin,
    ymax,
    xstep,
    ystep,
    classWidth,
};

enum class NumberForm { integer, decimal };

struct SettingFieldRow {
    SettingField field;
    const char* name;  // the edit field's component name
    const char* meaning;
    const char* startText;  // as written under a decimal comma
    NumberForm form;
};

// One row per field, in the order of SettingField.
inline constexpr std::array<SettingFieldRow, 9> kSettingFields = {{
    {SettingField::throws, "Edit2", "N, the throws per experiment", "100", NumberForm::integer},
    {SettingField::experiments, "Edit3",
     "n, the number of experiments; the evaluations read it again", "300", NumberForm::integer},
    {SettingField::xmin, "Edit1", "left end of the plot's x range", "0", NumberForm::decimal},
    {SettingField::xmax, "Edit4",
     "right end of the x range; also the end of the theoretical curves", "20", NumberForm::decimal},
    {SettingField::ymin, "Edit6", "lower end of the plot's y range", "0", NumberForm::decimal},
    {SettingField::ymax, "Edit7", "upper end of the y range", "1", NumberForm::decimal},
    {SettingField::xstep, "Edit5", "step between x-axis ticks", "1", NumberForm::decimal},
    {SettingField::ystep, "Edit12", "step between y-axis ticks", "0,1", NumberForm::decimal},
    {SettingField::classWidth, "Edit13", "class width w of the class frequencies", "1",
     NumberForm::decimal},
}};

enum class SettingSwitch {
    idealDie,
    stepCurve,
    theoDistribution,
    sumPolygon,
    histogram,
    density,
    freqPolygon,
};

struct SettingSwitchRow {
    SettingSwitch box;
    const char* name;     // the check box's component name
    const char* meaning;  // of a tick
    bool startTicked;
};

// One row per check box, in the order of SettingSwitch.
inline constexpr std::array<SettingSwitchRow, 7> kSettingSwitches = {{
    {SettingSwitch::idealDie, "CheckBox1", "the ideal die; not ticked, the loaded die", true},
    {SettingSwitch::stepCurve, "CheckBox5", "the cumulative view draws the step curve", true},
    {SettingSwitch::theoDistribution, "CheckBox6",
     "the cumulative view draws the theoretical distribution function", true},
    {SettingSwitch::sumPolygon, "CheckBox7", "the cumulative view draws the sum polygon", false},
    {SettingSwitch::histogram, "CheckBox2", "the histogram view draws the class bars", true},
    {SettingSwitch::density, "CheckBox3", "the histogram view draws the theoretical density", true},
    {SettingSwitch::freqPolygon, "CheckBox4", "the histogram view draws the frequency polygon",
     true},
}};

constexpr std::size_t IndexOf(SettingField field) { return static_cast<std::size_t>(field); }
constexpr std::size_t IndexOf(SettingSwitch box) { return static_cast<std::size_t>(box); }
constexpr const SettingFieldRow& RowOf(SettingField field) {
    return kSettingFields[IndexOf(field)];
}
constexpr const SettingSwitchRow& RowOf(SettingSwitch box) {
    return kSettingSwitches[IndexOf(box)];
}

// The start text in the user's notation: the comma of a decimal field becomes
// the user's decimal separator, so that the start text of the y tick step
// reads as one tenth under a locale that writes "0.1" too.
std::string StartText(SettingField field, char decimalSeparator);

// The fields and check boxes of the window, as the rules read and write them.
class SettingsFields {
  public:
    virtual ~SettingsFields() = default;

    virtual std::string Text(SettingField field) const = 0;
    virtual void SetText(SettingField field, const std::string& text) = 0;
    virtual bool Ticked(SettingSwitch box) const = 0;
};

// A field's current text as a number of the field's form. A text that is not
// one raises "'%s' ist kein gültiger Integerwert" or "... Fließkommawert"
// with the whole text.
int32_t ReadInteger(const SettingsFields& fields, SettingField field);
double ReadDecimal(const SettingsFields& fields, SettingField field, char decimalSeparator);

// The texts and ticks a plot redraw reads, as they stand now.
PlotFieldTexts PlotFieldTextsOf(const SettingsFields& fields);
CurveSwitches CurveSwitchesOf(const SettingsFields& fields);
