/*
 * Supplies the start texts of the fields and reads their current contents, as numbers or as the
 * bundles a plot redraw takes. The start texts come from a table indexed by enum value, whose row
 * order is checked at compile time.
 */
#include "session/settings_fields.h"

#include <algorithm>

#include "platform/number_text.h"

namespace {

constexpr bool RowsInEnumOrder() {
    for (std::size_t i = 0; i < kSettingFields.size(); ++i) {
        // A row out of place would give a field its neighbour's start text and number form.
        if (IndexOf(kSettingFields[i].field) != i) return false;
    }
    for (std::size_t i = 0; i < kSettingSwitches.size(); ++i) {
        if (IndexOf(kSettingSwitches[i].box) != i) return false;
    }
    return true;
}
static_assert(RowsInEnumOrder(), "RowOf indexes the tables by their enums");

}  // namespace

std::string StartText(SettingField field, char decimalSeparator) {
    const SettingFieldRow& row = RowOf(field);
    std::string text = row.startText;
    // With '.' as separator "0,1" becomes "0.1"; integer fields such as "100" are passed through
    // unchanged.
    if (row.form == NumberForm::decimal) {
        std::replace(text.begin(), text.end(), ',', decimalSeparator);
    }
    return text;
}

int32_t ReadInteger(const SettingsFields& fields, SettingField field) {
    return StrToInt(fields.Text(field));
}

double ReadDecimal(const SettingsFields& fields, SettingField field, char decimalSeparator) {
    return StrToFloat(fields.Text(field), decimalSeparator);
}

PlotFieldTexts PlotFieldTextsOf(const SettingsFields& fields) {
    // The values are matched by position, so this order must follow the members of PlotFieldTexts.
    // They stay unparsed here.
    return {fields.Text(SettingField::xmin),       fields.Text(SettingField::xmax),
            fields.Text(SettingField::ymin),       fields.Text(SettingField::ymax),
            fields.Text(SettingField::xstep),      fields.Text(SettingField::ystep),
            fields.Text(SettingField::experiments)};
}

CurveSwitches CurveSwitchesOf(const SettingsFields& fields) {
    // Matched by position as well. The die's switch is absent because Button1Click reads it for
    // the run.
    return {
        fields.Ticked(SettingSwitch::stepCurve),  fields.Ticked(SettingSwitch::theoDistribution),
        fields.Ticked(SettingSwitch::sumPolygon), fields.Ticked(SettingSwitch::histogram),
        fields.Ticked(SettingSwitch::density),    fields.Ticked(SettingSwitch::freqPolygon)};
}
