// The browser's face of the program: the page (web/site) shows the window,
// this module holds the Session and carries out its SessionView calls on the
// page's elements. Every rule stays in the Session; the page only forwards
// its events here and shows what it is told.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/raster_bmp.h"
#include "platform/raster_canvas.h"
#include "platform/raster_picture.h"
#include "session/plot_keyboard.h"
#include "session/session.h"
#include "session/session_view.h"
#include "session/settings_fields.h"
#include "session/text_page_texts.h"
#include "session/window_table.h"
#include "sim/run_times.h"

// ---- The page's side, reached through Module.view (web/site/kubeln.js) ------
// The module's memory reaches 4 GiB: an address past 2 GiB arrives here as a
// negative number, which `>>> 0` makes the address again.

// clang-format off
EM_JS(void, js_set_text, (const char* id, const char* text), {
    Module.view.setText(UTF8ToString(id), UTF8ToString(text));
});
EM_JS(char*, js_get_text, (const char* id), {
    const text = Module.view.getText(UTF8ToString(id));
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(int, js_ticked, (const char* id), { return Module.view.ticked(UTF8ToString(id)) ? 1 : 0; });
EM_JS(void, js_set_ticked, (const char* id, int ticked), {
    Module.view.setTicked(UTF8ToString(id), ticked != 0);
});
EM_JS(void, js_show_group, (int group, int visible), { Module.view.showGroup(group, visible != 0); });
EM_JS(void, js_enable_output_items, (int enabled), { Module.view.enableOutputItems(enabled != 0); });
EM_JS(void, js_show_plot_menu_items, (int visible), { Module.view.showPlotMenuItems(visible != 0); });
EM_JS(void, js_enable_evaluation_items, (), { Module.view.enableEvaluationItems(); });
EM_JS(int, js_outer_width, (), { return Module.view.outerSize()[0] | 0; });
EM_JS(int, js_outer_height, (), { return Module.view.outerSize()[1] | 0; });
EM_JS(void, js_set_surface_size, (int width, int height), { Module.view.setSurfaceSize(width, height); });
EM_JS(void, js_show_picture, (int layer, const uint8_t* rgba, int width, int height), {
    Module.view.showPicture(layer, HEAPU8.slice(rgba >>> 0, (rgba >>> 0) + width * height * 4), width, height);
});
EM_JS(void, js_clear_marks, (), { Module.view.clearMarks(); });
EM_JS(void, js_fill_text_page, (int width, int height, int centred, int points, const char* text), {
    Module.view.fillTextPage(width, height, centred != 0, points, UTF8ToString(text));
});
EM_JS(void, js_set_text_page_size, (int width, int height), { Module.view.setTextPageSize(width, height); });
EM_JS(void, js_download, (const char* name, const uint8_t* bytes, int size), {
    Module.view.download(UTF8ToString(name), HEAPU8.slice(bytes >>> 0, (bytes >>> 0) + size));
});
EM_JS(void, js_close, (), { Module.view.close(); });
EM_JS(void, js_report, (const char* text), { Module.view.report(UTF8ToString(text)); });
EM_JS(void, js_progress, (double fraction), { Module.view.progress(fraction); });
EM_JS(int, js_progress_cancelled, (), { return Module.view.progressCancelled() ? 1 : 0; });
EM_JS(void, js_progress_end, (), { Module.view.progressEnd(); });
EM_JS(void, js_readout_changed, (), { Module.view.readoutChanged(); });
EM_JS(void, js_show_plot_description, (const char* name, const char* description, const char* caption,
                                       const char* cells, int columns), {
    Module.view.showPlotDescription(UTF8ToString(name), UTF8ToString(description),
                                    UTF8ToString(caption), UTF8ToString(cells), columns);
});
EM_JS(void, js_show_keyboard_pointer, (int shown, int x, int y), {
    Module.view.showKeyboardPointer(shown != 0, x, y);
});
EM_JS(void, js_focus_group, (int group), { Module.view.focusGroup(group); });
// clang-format on

namespace {

// The colour of the window behind the plot: where the paint box reaches past
// the picture (Image1 lies one pixel left of and below it), marks are drawn
// on this.
constexpr Color kWindowColor{239, 239, 239};

// The picture as the page's canvas wants it: bytes red, green, blue, alpha.
std::vector<uint32_t> RgbaOf(const RasterPicture& picture) {
    std::vector<uint32_t> rgba(picture.Pixels().size());
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint32_t p = picture.Pixels()[i];
        // 0xFFRRGGBB to the little-endian words of R, G, B, A.
        rgba[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    return rgba;
}

void ShowPicture(int layer, const RasterPicture& picture) {
    const std::vector<uint32_t> rgba = RgbaOf(picture);
    js_show_picture(layer, reinterpret_cast<const uint8_t*>(rgba.data()), picture.Width(),
                    picture.Height());
}

// Runs `action` when it goes out of scope, also when an error passes.
template <class Action>
class AtExit {
  public:
    explicit AtExit(Action action) : action_(std::move(action)) {}
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;
    ~AtExit() { action_(); }

  private:
    Action action_;
};

// A name without the folders a typed path may carry: the browser chooses the
// folder, the page only the name.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class WebView final : public SessionView {
  public:
    // ---- Settings fields: the page's inputs carry the component names ----
    std::string Text(SettingField field) const override {
        char* text = js_get_text(RowOf(field).name);
        std::string result(text);
        std::free(text);
        return result;
    }
    void SetText(SettingField field, const std::string& text) override {
        js_set_text(RowOf(field).name, text.c_str());
    }
    bool Ticked(SettingSwitch box) const override { return js_ticked(RowOf(box).name) != 0; }

    // ---- Pages and menu items ----
    void ShowGroup(ControlGroup group, bool visible) override {
        js_show_group(static_cast<int>(group), visible);
    }
    void EnableOutputItems(bool enabled) override { js_enable_output_items(enabled); }
    void ShowPlotMenuItems(bool visible) override { js_show_plot_menu_items(visible); }
    void EnableEvaluationItems() override { js_enable_evaluation_items(); }

    void ShowMeanValue(MeanField field, const std::string& text) override {
        js_set_text(MeanFieldName(field), text.c_str());
    }
    void ShowRunTimes(const std::array<std::string, 3>& texts) override {
        for (size_t i = 0; i < kRunTimeLabels.size(); ++i) {
            js_set_text(kRunTimeLabels[i], texts[i].c_str());
        }
    }
    void ShowReadout(const ZoomReadout& readout) override {
        js_set_text(kReadoutItems[0], readout.x.c_str());
        js_set_text(kReadoutItems[1], readout.y.c_str());
        js_readout_changed();
    }

    // The viewport stands in for the window's outer size.
    WindowSize OuterSize() const override { return {js_outer_width(), js_outer_height()}; }
    Color WindowTextColor() const override { return colors::kBlack; }

    // ---- The plot surface ----
    void DrawOnNewPicture(int32_t width, int32_t height,
                          const std::function<void(Canvas&)>& draw) override {
        picture_ = RasterPicture(width, height, colors::kWhite);
        // A surface takes no negative size.
        surface_ = {width > 0 ? width : 0, height > 0 ? height : 0};
        js_set_surface_size(surface_.width, surface_.height);
        DropMarks();
        ShowPicture(0, picture_);
        if (picture_.IsEmpty()) return;
        // The screen follows the drawing, also when it stops on an error.
        AtExit shown([this] { ShowPicture(0, picture_); });
        RasterCanvas canvas(picture_);
        draw(canvas);
    }
    void RepaintPlotNow() override {
        DropMarks();
        ShowPicture(0, picture_);
    }
    int32_t PictureHeight() const override { return surface_.height; }
    void DrawMarks(const std::function<void(Canvas&)>& draw) override {
        if (marked_.IsEmpty() || marked_.Width() != surface_.width ||
            marked_.Height() != surface_.height) {
            marked_ = MarksBackground();
        }
        if (marked_.IsEmpty()) return;
        AtExit shown([this] { ShowPicture(1, marked_); });
        draw(marksCanvas_);
    }

    // The table goes to the page as one text: the column headers, then the
    // cells row by row, each ended by the unit separator, which no text of
    // the program holds.
    void ShowPlotDescription(const PlotDescription& description) override {
        const PlotTable& table = description.table;
        std::string cells;
        const auto add = [&cells](const std::string& cell) { cells += cell + '\x1f'; };
        for (const std::string& column : table.columns) add(column);
        for (const std::vector<std::string>& row : table.rows) {
            for (const std::string& cell : row) add(cell);
        }
        js_show_plot_description(description.name.c_str(), description.description.c_str(),
                                 table.caption.c_str(), cells.c_str(),
                                 static_cast<int>(table.columns.size()));
    }
    void ShowKeyboardPointer(std::optional<Point> at) override {
        js_show_keyboard_pointer(at.has_value(), at ? at->x : 0, at ? at->y : 0);
    }
    void FocusGroup(ControlGroup group) override { js_focus_group(static_cast<int>(group)); }

    // ---- The text page ----
    void SetTextPageSize(WindowSize size) override {
        textPage_ = {size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0};
        js_set_text_page_size(textPage_.width, textPage_.height);
    }
    void FillTextPage(TextPage page) override {
        if (page == TextPage::author) {
            js_fill_text_page(textPage_.width, textPage_.height, 1,
                              AuthorPagePoints(textPage_.width), kAuthorLine);
            return;
        }
        std::string text;
        for (size_t i = 0; i < kHelpLines.size(); ++i) {
            if (i != 0) text += '\n';
            text += kHelpLines[i];
        }
        js_fill_text_page(textPage_.width, textPage_.height, 0, kHelpPagePoints, text.c_str());
    }

    // ---- The picture file ----
    // The page asks for the name in a dialog of its own, which cannot hold
    // this call until the user answers: the first call says that a name is
    // wanted and answers "cancelled"; once the user has chosen, the page
    // repeats the command with the answer given beforehand. Asking comes
    // first in every command that asks, so the cancelled first call changes
    // nothing.
    std::optional<std::string> AskFileName() override {
        if (answer_) {
            std::optional<std::string> chosen = std::move(*answer_);
            answer_.reset();
            return chosen;
        }
        asked_ = true;
        return std::nullopt;
    }
    void WritePicture(const std::string& path) override {
        const std::vector<uint8_t> bytes = BmpFileBytes(picture_);
        js_download(FileNameOf(path).c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }

    void Close() override {
        closed_ = true;
        js_close();
    }

    // ---- The page's side of the file name and the end ----
    void GiveAnswer(std::string name) { answer_.emplace(std::move(name)); }
    void DropAnswer() { answer_.reset(); }
    bool TakeAsked() { return std::exchange(asked_, false); }
    bool Closed() const { return closed_; }

    const RasterPicture& Picture() const { return picture_; }

  private:
    void DropMarks() {
        marked_ = RasterPicture();
        js_clear_marks();
    }

    // What the paint box shows before a mark: the window's colour with the
    // picture over it, one pixel left and one down.
    RasterPicture MarksBackground() const {
        RasterPicture marked(surface_.width, surface_.height, kWindowColor);
        for (int32_t y = 0; y < marked.Height(); ++y) {
            const int32_t from = y - 1;
            if (from < 0 || from >= picture_.Height()) continue;
            for (int32_t x = 0; x < marked.Width(); ++x) {
                const int32_t fromX = x + 1;
                if (fromX >= picture_.Width()) break;
                marked.Row(y)[x] = picture_.Row(from)[fromX];
            }
        }
        return marked;
    }

    RasterPicture picture_;
    WindowSize surface_;
    WindowSize textPage_;
    // Drawn on by the marks; their pen, brush and font last as long as the
    // paint box does.
    RasterPicture marked_;
    RasterCanvas marksCanvas_{marked_};
    std::optional<std::optional<std::string>> answer_;
    bool asked_ = false;
    bool closed_ = false;
};

struct Program {
    explicit Program(char separator) : session(separator, clock) {}
    LocalClock clock;
    Session session;
    WebView view;
};

std::unique_ptr<Program> program;

// Runs one event of the page. An error stops it where it arose and shows in
// the page's error box; nothing is thrown back into the page.
template <class Event>
int Guarded(Event event) {
    if (!program || program->view.Closed()) return 0;
    std::string message;
    try {
        event(*program);
        return 0;
    } catch (...) {
        message = CurrentErrorMessage();
    }
    try {
        js_report(ReportText(message).c_str());
    } catch (...) {
        // Not even the box's text could be made; the event has stopped.
    }
    return 1;
}

// The progress box of a long run: from half a second on, served every 50 ms,
// when the page gets the thread back to paint and to take a click on
// "Abbrechen".
class RunProgressBox {
  public:
    RunProgressBox() : start_(emscripten_get_now()) {}
    RunProgressBox(const RunProgressBox&) = delete;
    RunProgressBox& operator=(const RunProgressBox&) = delete;
    ~RunProgressBox() {
        if (shown_) js_progress_end();
    }

    bool Poll(int64_t done, int64_t total) {
        const double now = emscripten_get_now() - start_;
        if (now - lastServed_ < kServeEveryMs || now < kShowAfterMs) return true;
        lastServed_ = now;
        shown_ = true;
        js_progress(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0);
        emscripten_sleep(0);
        return js_progress_cancelled() == 0;
    }

  private:
    static constexpr double kShowAfterMs = 500;
    static constexpr double kServeEveryMs = 50;
    const double start_;
    double lastServed_ = 0;
    bool shown_ = false;
};

}  // namespace

extern "C" {

// Starts the program with the decimal separator of the browser's language
// and writes the start texts and ticks into the page's fields.
EMSCRIPTEN_KEEPALIVE int kubeln_start(int separator) {
    program.reset();
    try {
        program = std::make_unique<Program>(static_cast<char>(separator));
    } catch (...) {
        js_report(ReportText(CurrentErrorMessage()).c_str());
        return 1;
    }
    return Guarded([](Program& p) {
        for (const SettingFieldRow& row : kSettingFields) {
            js_set_text(row.name, p.session.StartText(row.field).c_str());
        }
        for (const SettingSwitchRow& row : kSettingSwitches) {
            js_set_ticked(row.name, row.startTicked);
        }
    });
}

// A menu command by its item's component name. Returns 0 when it ran to
// its end, 1 when it stopped on an error (shown already), 2 when it wants a
// file name: ask for it, then call kubeln_answer_file_name and repeat the
// command. -1: no such command.
EMSCRIPTEN_KEEPALIVE int kubeln_command(const char* name) {
    if (const SessionCommand command = FindSessionCommand(name)) {
        const int outcome = Guarded([&](Program& p) {
            p.view.TakeAsked();
            (p.session.*command)(p.view);
        });
        // An answer given for this command is used up by it, or dropped.
        if (program) program->view.DropAnswer();
        if (outcome == 0 && program && program->view.TakeAsked()) return 2;
        return outcome;
    }
    return -1;
}

// The file name the user chose, for the repeated command.
EMSCRIPTEN_KEEPALIVE void kubeln_answer_file_name(const char* name) {
    if (program) program->view.GiveAnswer(name);
}

// The run button. Returns after the run, which may hand the thread back to
// the page on the way (call it asynchronously).
EMSCRIPTEN_KEEPALIVE int kubeln_run() {
    return Guarded([](Program& p) {
        RunProgressBox box;
        p.session.Button1Click(
            p.view, [&box](int64_t done, int64_t total) { return box.Poll(done, total); });
    });
}

// The viewport changed size.
EMSCRIPTEN_KEEPALIVE int kubeln_resize() {
    return Guarded([](Program& p) { p.session.FormResize(p.view); });
}

// A pointer event on the paint box: 0 down, 1 move, 2 up, at a pixel of it.
EMSCRIPTEN_KEEPALIVE int kubeln_mouse(int kind, int x, int y) {
    return Guarded([&](Program& p) {
        const Point pointer{x, y};
        switch (kind) {
            case 0:
                p.session.PaintBox1MouseDown(p.view, pointer);
                break;
            case 1:
                p.session.PaintBox1MouseMove(p.view, pointer);
                break;
            default:
                p.session.PaintBox1MouseUp(p.view, pointer);
                break;
        }
    });
}

// A key on the paint box by the name the browser gives it, Shift held or
// not, repeated or not: 0 done, 1 stopped on an error (shown already), -1
// not a key of the plot, which the page leaves to the browser.
EMSCRIPTEN_KEEPALIVE int kubeln_plot_key(const char* name, int shift, int repeated) {
    const std::optional<PlotKey> key = PlotKeyOf(name);
    if (!key) return -1;
    return Guarded(
        [&](Program& p) { p.session.PlotKeyDown(p.view, *key, shift != 0, repeated != 0); });
}

// The paint box got the focus from the keyboard (1), or lost it (0).
EMSCRIPTEN_KEEPALIVE int kubeln_plot_focus(int focused) {
    return Guarded([&](Program& p) {
        if (focused) {
            p.session.PlotFocusIn(p.view);
        } else {
            p.session.PlotFocusOut(p.view);
        }
    });
}

// Whether "Beenden" has ended the program.
EMSCRIPTEN_KEEPALIVE int kubeln_closed() { return program && program->view.Closed() ? 1 : 0; }

}  // extern "C"
