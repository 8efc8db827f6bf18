// The desktop's answers for the browser tests: drives the session as the
// desktop window does, draws on the same raster picture, and writes the
// picture file with the desktop's own writer. The browser tests run it for
// the settings they use and compare the page's texts and file with what it
// prints and writes, so the expectations cannot drift from the desktop.
//
//   desktop_reference <separator> <outer width> <outer height> <step>...
//
// Steps, in order: a component name of a menu command or the run button
// ("Simulieren", "Button1", "Histogramm", "In1", ...); "EditN=text" sets a
// field; "CheckBoxN=0" or "=1" sets a tick; "down:X,Y", "move:X,Y",
// "up:X,Y" are the mouse on the plot; "save:PATH" writes the plot picture.
// A failing step is noted and the next one goes on, as the desktop's event
// loop does. Prints one JSON object: the field texts, the four mean texts,
// the readout, the picture's size, the plot's description (name, text,
// table) and the error messages.

#include <QString>
#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/picture_file.h"
#include "platform/error.h"
#include "platform/raster_canvas.h"
#include "platform/raster_picture.h"
#include "session/session.h"
#include "session/session_view.h"
#include "session/window_table.h"
#include "sim/run_times.h"
#include "tests/support/fake_clock.h"
#include "tests/support/settings_map.h"

namespace {

class ReferenceView : public SessionView {
  public:
    ReferenceView(char separator, WindowSize outer) : settings_(separator), outer_(outer) {}

    std::string Text(SettingField field) const override { return settings_.Text(field); }
    void SetText(SettingField field, const std::string& text) override {
        settings_.SetText(field, text);
    }
    bool Ticked(SettingSwitch box) const override { return settings_.Ticked(box); }

    void ShowGroup(ControlGroup, bool) override {}
    void EnableOutputItems(bool) override {}
    void ShowPlotMenuItems(bool) override {}
    void EnableEvaluationItems() override {}
    void ShowMeanValue(MeanField field, const std::string& text) override {
        mean_[static_cast<size_t>(field)] = text;
    }
    void ShowRunTimes(const std::array<std::string, 3>&) override {}
    void ShowReadout(const ZoomReadout& readout) override { readout_ = readout; }
    WindowSize OuterSize() const override { return outer_; }
    Color WindowTextColor() const override { return colors::kBlack; }
    void DrawOnNewPicture(int32_t width, int32_t height,
                          const std::function<void(Canvas&)>& draw) override {
        picture_ = RasterPicture(width, height, colors::kWhite);
        pictureHeight_ = height;
        if (picture_.IsEmpty()) return;
        RasterCanvas canvas(picture_);
        draw(canvas);
    }
    void RepaintPlotNow() override {}
    int32_t PictureHeight() const override { return pictureHeight_; }
    void DrawMarks(const std::function<void(Canvas&)>&) override {}
    void ShowPlotDescription(const PlotDescription& description) override {
        description_ = description;
    }
    void ShowKeyboardPointer(std::optional<Point>) override {}
    void FocusGroup(ControlGroup) override {}
    void SetTextPageSize(WindowSize) override {}
    void FillTextPage(TextPage) override {}
    std::optional<std::string> AskFileName() override { return std::nullopt; }
    void WritePicture(const std::string& path) override {
        WritePictureFile(picture_, QString::fromStdString(path));
    }
    void Close() override {}

    bool SetByName(const std::string& name, const std::string& value) {
        for (const SettingFieldRow& row : kSettingFields) {
            if (name == row.name) {
                settings_.texts[IndexOf(row.field)] = value;
                return true;
            }
        }
        for (const SettingSwitchRow& row : kSettingSwitches) {
            if (name == row.name) {
                settings_.ticks[IndexOf(row.box)] = value == "1";
                return true;
            }
        }
        return false;
    }

    SettingsMap settings_;
    std::array<std::string, 4> mean_{"0", "0", "0", "0"};  // by MeanField
    ZoomReadout readout_{"x", "y"};
    RasterPicture picture_;
    PlotDescription description_;
    int32_t pictureHeight_ = 1;  // the picture control's design height

  private:
    WindowSize outer_;
};

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + Json(texts[i]);
    return out + "]";
}

// The plot's name, description and table, as the last redraw gave them.
std::string DescriptionJson(const PlotDescription& d) {
    std::string rows = "[";
    for (size_t i = 0; i < d.table.rows.size(); ++i) {
        rows += (i ? "," : "") + JsonList(d.table.rows[i]);
    }
    rows += "]";
    return "{\"name\":" + Json(d.name) + ",\"text\":" + Json(d.description) +
           ",\"caption\":" + Json(d.table.caption) + ",\"columns\":" + JsonList(d.table.columns) +
           ",\"rows\":" + rows + "}";
}

Point PointOf(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) throw std::invalid_argument("no point: " + text);
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

}  // namespace

int Reference(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]).size() != 1) {
        std::cerr
            << "usage: desktop_reference <separator> <outer width> <outer height> <step>...\n";
        return 2;
    }
    const char separator = argv[1][0];
    FakeClock clock;  // midnight throughout: the tests compare no run times
    ReferenceView view(separator, {std::stoi(argv[2]), std::stoi(argv[3])});
    Session session(separator, clock);

    std::vector<std::string> errors;
    for (int i = 4; i < argc; ++i) {
        const std::string step = argv[i];
        const auto equals = step.find('=');
        const auto colon = step.find(':');
        try {
            if (equals != std::string::npos) {
                if (!view.SetByName(step.substr(0, equals), step.substr(equals + 1))) {
                    std::cerr << "no such field: " << step << '\n';
                    return 2;
                }
            } else if (colon != std::string::npos) {
                const std::string kind = step.substr(0, colon);
                const std::string rest = step.substr(colon + 1);
                if (kind == "save") {
                    view.WritePicture(rest);
                } else if (kind == "down") {
                    session.PaintBox1MouseDown(view, PointOf(rest));
                } else if (kind == "move") {
                    session.PaintBox1MouseMove(view, PointOf(rest));
                } else if (kind == "up") {
                    session.PaintBox1MouseUp(view, PointOf(rest));
                } else {
                    std::cerr << "no such step: " << step << '\n';
                    return 2;
                }
            } else if (step == "Button1") {
                session.Button1Click(view, {});
            } else if (step == "FormResize") {
                session.FormResize(view);
            } else if (const SessionCommand command = FindSessionCommand(step)) {
                (session.*command)(view);
            } else {
                std::cerr << "no such command: " << step << '\n';
                return 2;
            }
        } catch (const KubelnError& error) {
            errors.push_back(ReportText(error.Message()));
        }
    }

    std::ostringstream out;
    out << "{\"fields\":{";
    for (size_t i = 0; i < kSettingFields.size(); ++i) {
        out << (i ? "," : "") << Json(kSettingFields[i].name) << ':'
            << Json(view.settings_.texts[i]);
    }
    out << "},\"mean\":{";
    for (size_t i = 0; i < kMeanFields.size(); ++i) {
        out << (i ? "," : "") << Json(kMeanFields[i]) << ':' << Json(view.mean_[i]);
    }
    out << "},\"readout\":[" << Json(view.readout_.x) << ',' << Json(view.readout_.y) << "],"
        << "\"picture\":[" << view.picture_.Width() << ',' << view.picture_.Height() << "],"
        << "\"description\":" << DescriptionJson(view.description_) << ',' << "\"errors\":[";
    for (size_t i = 0; i < errors.size(); ++i) out << (i ? "," : "") << Json(errors[i]);
    out << "]}\n";
    std::cout << out.str();
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Reference(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "desktop_reference: " << error.what() << '\n';
        return 2;
    }
}
