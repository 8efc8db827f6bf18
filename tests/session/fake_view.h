/*
 * Lets session commands run without a real window. A test drives the Session inside
 * SessionUnderTest and passes it the view; the session reads fields and sizes back from that view
 * and sends its output there. Each output lands in the ordered call log, and much of it also in a
 * member holding the latest state, so a test can check either the sequence or the end result.
 * Taking the calls empties the log but leaves those members and the recorded drawings alone.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "session/session.h"
#include "session/session_view.h"
#include "tests/plot/recording_canvas.h"
#include "tests/support/error_of.h"
#include "tests/support/fake_clock.h"
#include "tests/support/settings_map.h"

// The window as the session tests see it: the settings in memory, as the
// window starts, and every call written down in order as a line of text,
// "ShowGroup plotSurface 1", "NewPicture 800 552", ... Pictures and marks
// are drawn on recording canvases.
class FakeView : public SessionView {
  public:
    explicit FakeView(char decimalSeparator = ',') : settings(decimalSeparator) {}

    std::string Text(SettingField field) const override { return settings.Text(field); }
    // Only writes made through the view are logged. Tests change fields through the settings
    // member directly, which leaves no line among the expected calls.
    void SetText(SettingField field, const std::string& text) override {
        Record("SetText " + std::string(RowOf(field).name) + " " + text);
        settings.SetText(field, text);
    }
    bool Ticked(SettingSwitch box) const override { return settings.Ticked(box); }

    // std::to_string promotes the bool to int, so the logged line ends in 1 or 0.
    void ShowGroup(ControlGroup group, bool visible) override {
        groupShown[static_cast<std::size_t>(group)] = visible;
        Record("ShowGroup " + Name(group) + " " + std::to_string(visible));
    }
    void EnableOutputItems(bool enabled) override {
        outputItemsEnabled = enabled;
        Record("EnableOutputItems " + std::to_string(enabled));
    }
    void ShowPlotMenuItems(bool visible) override {
        plotMenuItemsShown = visible;
        Record("ShowPlotMenuItems " + std::to_string(visible));
    }
    void EnableEvaluationItems() override {
        evaluationItemsEnabled = true;
        Record("EnableEvaluationItems");
    }
    void ShowMeanValue(MeanField field, const std::string& text) override {
        meanTexts[static_cast<std::size_t>(field)] = text;
        Record("ShowMeanValue " + std::to_string(static_cast<int>(field)) + " " + text);
    }
    void ShowRunTimes(const std::array<std::string, 3>& texts) override {
        runTimes = texts;
        Record("ShowRunTimes " + texts[0] + " | " + texts[1] + " | " + texts[2]);
    }
    void ShowReadout(const ZoomReadout& readout) override {
        Record("ShowReadout " + readout.x + " " + readout.y);
    }
    WindowSize OuterSize() const override { return outer; }
    Color WindowTextColor() const override { return colors::kBlack; }
    // The height is stored before drawing, so PictureHeight already answers for the new picture
    // while draw runs. The old recording is dropped first; if draw throws, what remains is the
    // unfinished new picture.
    void DrawOnNewPicture(int32_t width, int32_t height,
                          const std::function<void(Canvas&)>& draw) override {
        Record("NewPicture " + std::to_string(width) + " " + std::to_string(height));
        pictureHeight = height;
        picture = RecordingCanvas();
        // Without rows or columns the callback is skipped, leaving an empty recording, though the
        // NewPicture line is still logged.
        if (width > 0 && height > 0) draw(picture);
    }
    void RepaintPlotNow() override { Record("RepaintPlotNow"); }
    int32_t PictureHeight() const override { return pictureHeight; }
    // Unlike the picture, marks are never reset here: successive calls add to the same recording.
    void DrawMarks(const std::function<void(Canvas&)>& draw) override {
        Record("DrawMarks");
        draw(marks);
    }
    void ShowPlotDescription(const PlotDescription& shown) override {
        Record("ShowPlotDescription " + shown.name);
        description = shown;
    }
    void ShowKeyboardPointer(std::optional<Point> at) override {
        Record(at ? "ShowKeyboardPointer " + std::to_string(at->x) + " " + std::to_string(at->y)
                  : "ShowKeyboardPointer none");
        keyboardPointer = at;
    }
    void FocusGroup(ControlGroup group) override { Record("FocusGroup " + Name(group)); }
    void SetTextPageSize(WindowSize size) override {
        Record("SetTextPageSize " + std::to_string(size.width) + " " + std::to_string(size.height));
    }
    void FillTextPage(TextPage page) override {
        Record(page == TextPage::author ? "FillTextPage author" : "FillTextPage help");
    }
    // An empty optional plays the cancelled dialog. The answer is not used up, so it holds for
    // later questions until a test changes it.
    std::optional<std::string> AskFileName() override {
        Record("AskFileName");
        return chosenFileName;
    }
    void WritePicture(const std::string& path) override { Record("WritePicture " + path); }
    void Close() override { Record("Close"); }

    // The calls since the last look, which starts afresh.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    SettingsMap settings;
    WindowSize outer{800, 600};
    std::optional<std::string> chosenFileName;  // what the save dialog returns
    int32_t pictureHeight = 1;                  // the picture control's design height
    std::vector<std::string> calls;
    // What the window shows, as the calls left it.
    std::array<bool, kControlGroupCount> groupShown{};
    bool outputItemsEnabled = false;
    bool plotMenuItemsShown = false;
    bool evaluationItemsEnabled = false;
    // The starting zeros show how far a command got: one that fails after its first value leaves
    // "10", "0", "0", "0".
    std::array<std::string, 4> meanTexts{"0", "0", "0", "0"};  // by MeanField
    std::array<std::string, 3> runTimes;
    RecordingCanvas picture;
    RecordingCanvas marks;
    PlotDescription description;
    std::optional<Point> keyboardPointer;

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    // The names are picked by enumerator value, so their order must match ControlGroup, and a new
    // group needs an entry here or the index runs past the array.
    static std::string Name(ControlGroup group) {
        static const char* const names[] = {"runPanel",      "settingsPanel", "meanSpreadPanel",
                                            "runTimeLabels", "plotSurface",   "textPage"};
        return names[static_cast<std::size_t>(group)];
    }
};

// A session with its view, as the program starts.
struct SessionUnderTest {
    explicit SessionUnderTest(char decimalSeparator = ',')
        : view(decimalSeparator), session(decimalSeparator, clock) {}

    const ProgramState& State() const { return session.State(); }

    // "Simulieren", then the run button, with the fields as they stand.
    void Run() {
        // Opens the run panel first, as a user would. An error from the run passes through to the
        // caller, and the logged calls stay until taken.
        session.SimulierenClick(view);
        session.Button1Click(view, {});
    }

    // Must stay declared before session, whose constructor receives it: members are initialised in
    // declaration order. Tests may set its times after construction and still affect the next run.
    FakeClock clock;
    FakeView view;
    Session session;
};
