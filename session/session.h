#pragma once

#include <string>

#include "eval/chi5_curves.h"
#include "eval/class_frequencies.h"
#include "platform/canvas.h"
#include "plot/plot_stage.h"
#include "plot/plot_transform.h"
#include "session/page.h"
#include "session/plot_keyboard.h"
#include "session/session_view.h"
#include "session/settings_fields.h"
#include "session/view_mode.h"
#include "session/zoom_state.h"
#include "sim/random_source.h"
#include "sim/run.h"
#include "sim/run_times.h"
#include "sim/urliste.h"

// Everything the program keeps between two events. All of it starts cleared:
// no view, no armed zoom, no file name, no list, the random source at its
// start state.
struct ProgramState {
    ViewMode viewMode = ViewMode::vmNone;
    ZoomState zoom;
    std::string currentFileName;  // the path "Speichern" writes to
    Urliste urliste;
    RandomSource random;
    RunTimes runTimes;
    PlotTransform plotTransform;  // of the last redraw that computed it
    Chi5Curves theory;            // the law's curves of the last xmax drawn
    KeyboardPointer keyboard;     // the keyboard's pointer on the plot surface
};

// The program without its window: its state, and the rules by which every
// command and event changes it and decides what the window shows. The window
// forwards each event here with itself as the SessionView. Every command
// runs to its end or stops at an error, raised as KubelnError; whatever it
// did before stays, on screen too.
class Session {
  public:
    // `decimalSeparator` is the user's locale's; the run times come from
    // `clock`.
    Session(char decimalSeparator, Clock& clock);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const ProgramState& State() const { return state_; }

    // The start text of a field, in the user's notation.
    std::string StartText(SettingField field) const;

    // Page commands of the menu.
    void SimulierenClick(SessionView& view);
    void fensterClick(SessionView& view);
    void SummenheufigkeitClick(SessionView& view);
    void HistogrammClick(SessionView& view);
    void mittestreuClick(SessionView& view);
    void fehler1Click(SessionView& view);
    void verursacher1Click(SessionView& view);
    void Statistik1Click(SessionView& view);
    void Help1Click(SessionView& view);
    void beenden1Click(SessionView& view);

    // The run button; `progress` keeps a long run answerable.
    void Button1Click(SessionView& view, const RunProgress& progress);

    // Saving the plot picture.
    void speicher1Click(SessionView& view);
    void saveasClick(SessionView& view);

    // The page routine and redraw, also the window's resize handler.
    void FormResize(SessionView& view);

    // Zoom commands and the mouse on the plot, in the plot surface's pixel
    // coordinates.
    void In1Click(SessionView& view);
    void Out1Click(SessionView& view);
    void BOX1Click(SessionView& view);
    void Default1Click(SessionView& view);
    void PaintBox1MouseDown(SessionView& view, Point pointer);
    void PaintBox1MouseMove(SessionView& view, Point pointer);
    void PaintBox1MouseUp(SessionView& view, Point pointer);

    // The keyboard on the plot surface (plot_keyboard.h): a key, with Shift
    // held or not, repeated while held or not; the focus coming to the
    // surface from the keyboard, and leaving it.
    void PlotKeyDown(SessionView& view, PlotKey key, bool shift, bool repeated);
    void PlotFocusIn(SessionView& view);
    void PlotFocusOut(SessionView& view);

  private:
    void ShowPlotView(SessionView& view, ViewMode mode);
    void ShowTextView(SessionView& view, ViewMode mode);
    void ShowPanelPage(SessionView& view, ControlGroup group);
    void DrawPlotPage(SessionView& view, const ClassFrequencies* classes);
    void ShowTextPage(SessionView& view);
    PlotRequest PlotRequestFor(const SessionView& view, const ClassFrequencies* classes,
                               int32_t width, int32_t height) const;
    PlotSources PlotSourcesOf(const PlotRequest& request, double xmax);
    ClassFrequencies ReadClassFrequencies(const SessionView& view) const;
    void ShowZoomPrompt(SessionView& view, ZoomAction action);
    void PlaceKeyboardPointer(SessionView& view, int32_t width, int32_t height);
    void ShowKeyboardPointer(SessionView& view, bool shown);
    void PressAtKeyboardPointer(SessionView& view);
    std::string FieldNumberText(double value) const;

    const char decimalSeparator_;
    Clock& clock_;
    ProgramState state_;
};
