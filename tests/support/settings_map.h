#pragma once

#include <array>
#include <string>

#include "session/settings_fields.h"

// Settings fields and check boxes held in memory, starting as the window
// starts: every field with its start text, every box with its start tick.
class SettingsMap : public SettingsFields {
  public:
    explicit SettingsMap(char decimalSeparator = ',') {
        for (const SettingFieldRow& row : kSettingFields) {
            texts[IndexOf(row.field)] = StartText(row.field, decimalSeparator);
        }
        for (const SettingSwitchRow& row : kSettingSwitches)
            ticks[IndexOf(row.box)] = row.startTicked;
    }

    std::string Text(SettingField field) const override { return texts[IndexOf(field)]; }
    void SetText(SettingField field, const std::string& text) override {
        texts[IndexOf(field)] = text;
    }
    bool Ticked(SettingSwitch box) const override { return ticks[IndexOf(box)]; }

    std::array<std::string, kSettingFields.size()> texts;
    std::array<bool, kSettingSwitches.size()> ticks{};
};
