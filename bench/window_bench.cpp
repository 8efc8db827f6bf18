#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/form1.h"
#include "eval/class_frequencies.h"
#include "platform/number_text.h"
#include "session/session.h"
#include "sim/run_times.h"

// Long work through the real window on the offscreen platform, as the user
// meets it: a run of a million experiments of 1000 throws, the redraw of a
// view of a million values, the window resized on such a view, and the
// slowest redraws that extreme settings allow. Times are wall-clock times of
// the whole command, screen update included.

namespace {

// Counts the progress windows shown and, when asked, cancels each one as
// soon as it is shown, recording when that was.
class ProgressWatch : public QObject {
  public:
    explicit ProgressWatch(bool cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    int shown = 0;
    QElapsedTimer cancelledAt;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog) return false;
        ++shown;
        if (cancel_) {
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                    cancelledAt.start();
                    dialog->findChild<QPushButton*>()->click();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool cancel_;
};

struct Window {
    Window() {
        form.show();
        Resize(800, 600);
    }

    template <class T>
    T* Find(const char* name) {
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    void Trigger(const char* item) { Find<QAction>(item)->trigger(); }
    void Set(const char* field, const char* text) {
        Find<QLineEdit>(field)->setText(QString::fromLatin1(text));
    }
    void Run(const char* throws, const char* experiments) {
        Set("Edit2", throws);
        Set("Edit3", experiments);
        Trigger("Simulieren");
        Find<QPushButton>("Button1")->click();
    }
    // The outer size; the resize event redraws, the screen follows.
    void Resize(int width, int height) {
        form.resize(QSize(width, height) - (form.frameGeometry().size() - form.size()));
        QCoreApplication::processEvents();
    }
    bool Failed(benchmark::State& state) {
        if (errors.isEmpty()) return false;
        state.SkipWithError(errors.join(' ').toStdString().c_str());
        return true;
    }

    LocalClock clock;
    QStringList errors;
    Session session{',', clock};
    TForm1 form{session, [this](const QString& text) { errors << text; }};
};

// The windows shared by several benchmarks; they go before the application.
std::unique_ptr<Window> millionValues;
std::unique_ptr<Window> defaultRun;

// A window whose list holds the million values of a run of 1000 throws each.
Window& MillionValues() {
    if (!millionValues) {
        millionValues = std::make_unique<Window>();
        millionValues->Run("1000", "999999");
    }
    return *millionValues;
}

// A window after the first run with the default fields.
Window& DefaultRun() {
    if (!defaultRun) {
        defaultRun = std::make_unique<Window>();
        defaultRun->Run("100", "300");
    }
    return *defaultRun;
}

// A class width that gives just under kMaxClassCount classes for the list:
// the top M is the largest value but the last, rounded, plus at most one.
std::string NarrowestClassWidth(const Urliste& list) {
    double vmax = 0;
    const UrlisteValues values = list.Values();
    for (size_t i = 0; i + 1 < values.size(); ++i) vmax = std::max(vmax, values[i]);
    return FormatGeneral((std::round(vmax) + 1) / (kMaxClassCount - 1), 15, ',');
}

const char* const kViews[] = {"Summenheufigkeit", "Histogramm", "fehler1"};

// The run button with N = 1000 and n = 999999: a million experiments. The
// progress window appears only after half a second, which this run may not
// take; "progress windows" counts whether it did.
void BM_RunMillionExperiments(benchmark::State& state) {
    Window window;
    ProgressWatch watch(false);
    for (auto _ : state) window.Run("1000", "999999");
    if (window.Failed(state)) return;
    state.counters["progress windows"] = watch.shown;
}
BENCHMARK(BM_RunMillionExperiments)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A million experiments of N = 10000, seconds of work, cancelled as soon as
// the progress window shows: the time from the click on "Abbrechen" until
// the button's command has returned.
void BM_CancelMillionExperiments(benchmark::State& state) {
    Window window;
    ProgressWatch watch(true);
    double cancelMs = 0;
    for (auto _ : state) {
        window.Run("10000", "999999");
        cancelMs = static_cast<double>(watch.cancelledAt.nsecsElapsed()) / 1e6;
    }
    if (window.Failed(state)) return;
    if (watch.shown == 0) {
        state.SkipWithError("the run ended before its progress window showed");
        return;
    }
    state.counters["progress windows"] = watch.shown;
    state.counters["ms from Abbrechen to the end"] = cancelMs;
}
BENCHMARK(BM_CancelMillionExperiments)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A view command on the million values: state.range(0) picks the view, the
// histogram with class width 0.001; state.range(1) x range(2) is the outer
// window size.
void BM_ViewOfMillionValues(benchmark::State& state) {
    Window& window = MillionValues();
    window.Resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    window.Set("Edit13", "0,001");
    const char* view = kViews[state.range(0)];
    for (auto _ : state) {
        window.Trigger(view);
        QCoreApplication::processEvents();
    }
    window.Set("Edit13", "1");
    window.Failed(state);
}
BENCHMARK(BM_ViewOfMillionValues)
    ->ArgNames({"view", "width", "height"})
    ->ArgsProduct({{0, 1, 2}, {800}, {600}})
    ->ArgsProduct({{0, 1, 2}, {1920}, {1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Resizing the window on a view of the million values, by a few pixels each
// time as a dragged window edge does: each resize redraws.
void BM_ResizeOnMillionValues(benchmark::State& state) {
    Window& window = MillionValues();
    window.Resize(1000, 700);
    window.Set("Edit13", "0,001");
    window.Trigger(kViews[state.range(0)]);
    int step = 0;
    for (auto _ : state) {
        ++step;
        window.Resize(1000 + step % 20, 700 + step % 20);
    }
    window.Set("Edit13", "1");
    window.Failed(state);
}
BENCHMARK(BM_ResizeOnMillionValues)
    ->ArgName("view")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The slowest redraws of the default run that extreme settings allow:
// tick steps that reach the bound of 20000 ticks on both axes, and the
// narrowest class width below the bound of ten million classes.
void BM_ExtremeRedraw(benchmark::State& state) {
    Window* const window = &DefaultRun();
    const bool ticks = state.range(0) == 0;
    window->Set("Edit5", ticks ? "1e-300" : "1");
    window->Set("Edit12", ticks ? "1e-300" : "0,1");
    window->Set("Edit13",
                ticks ? "1" : NarrowestClassWidth(window->session.State().urliste).c_str());
    for (auto _ : state) {
        window->Trigger(ticks ? "Summenheufigkeit" : "Histogramm");
        QCoreApplication::processEvents();
    }
    window->Failed(state);
}
BENCHMARK(BM_ExtremeRedraw)
    ->ArgName("ticks0_classes1")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    millionValues.reset();
    defaultRun.reset();
    return 0;
}
