#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eval/class_frequencies.h"
#include "platform/number_text.h"
#include "platform/raster_canvas.h"
#include "plot/plot_stage.h"
#include "sim/run.h"
#include "tests/support/settings_map.h"

// A full DrawPlot of each plot view on a 1920 x 1080 picture, with the list of
// the first run at the defaults (301 values) and with a million values.
// "layout:1" draws the same values from nodes that lie in list order in
// memory; the difference to "layout:0" is the cost of walking the run's
// sorted list, whose nodes lie scattered.

namespace {

class MidnightClock final : public Clock {
  public:
    int32_t MillisecondsOfDay() override { return 0; }
};

// The list of a fresh program's first run of n + 1 experiments of 100 throws.
const Urliste& FirstRun(int32_t experiments) {
    static std::unique_ptr<Urliste> lists[2];
    std::unique_ptr<Urliste>& list = lists[experiments == 300 ? 0 : 1];
    if (!list) {
        list = std::make_unique<Urliste>();
        RandomSource random;
        RunTimes times;
        MidnightClock clock;
        RunExperiments({"100", std::to_string(experiments), true}, random, *list, times, clock);
    }
    return *list;
}

enum Variant { kCumulative, kCumulativeAll, kHistogram, kHistogramNarrow, kF1F2 };

// state.range(0): the variant; state.range(1): the number of values.
void BM_DrawPlot(benchmark::State& state) {
    const auto experiments = static_cast<int32_t>(state.range(1) - 1);
    const Urliste& list = FirstRun(experiments);
    // The window's start settings.
    const SettingsMap start;
    PlotRequest request;
    request.fields = PlotFieldTextsOf(start);
    request.switches = CurveSwitchesOf(start);
    request.width = 1920;
    request.height = 1080;
    request.urliste = list.Values();
    request.fields.experiments = std::to_string(experiments);
    ClassFrequencies classes;
    switch (state.range(0)) {
        case kCumulativeAll:
            request.switches.sumPolygon = true;
            [[fallthrough]];
        case kCumulative:
            request.view = PlotView::cumulative;
            break;
        case kHistogram:
        case kHistogramNarrow: {
            const double w = state.range(0) == kHistogram ? 1 : 0.01;
            classes = BuildClassFrequencies(request.urliste, w, experiments);
            request.view = PlotView::histogram;
            request.classes = &classes;
            break;
        }
        default:
            request.view = PlotView::f1f2;
    }
    RasterPicture picture(request.width, request.height);
    RasterCanvas canvas(picture);
    PlotTransform transform;
    // Kept from redraw to redraw, as the program keeps it.
    Chi5Curves theory;
    request.theory = &theory;
    for (auto _ : state) {
        DrawPlot(canvas, request, transform, {});
        benchmark::ClobberMemory();
    }
}

const char* const kVariantNames[] = {"cumulative", "cumulative+sum polygon", "histogram w=1",
                                     "histogram w=0.01", "F1=F2"};

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"view", "values"});
    for (const int values : {301, 1'000'000}) {
        for (int variant = kCumulative; variant <= kF1F2; ++variant) b->Args({variant, values});
    }
}
BENCHMARK(BM_DrawPlot)->Apply(Arguments)->Unit(benchmark::kMillisecond);

// Settings at the edge of what the program accepts, each a whole redraw of
// the cumulative view (or the histogram view, for the class width) with the
// default run's list. They must stay well below 100 ms at 1920 x 1080.
struct ExtremeSetting {
    const char* name;
    std::vector<std::pair<SettingField, const char*>> settings;  // beside the start texts
    PlotView view;
};

const ExtremeSetting kExtremeSettings[] = {
    {"x ticks 0..1e5 by 1", {{SettingField::xmax, "100000"}}, PlotView::cumulative},
    {"y ticks 0..1 by 1e-5", {{SettingField::ystep, "0,00001"}}, PlotView::cumulative},
    {"both axes 1e5 ticks",
     {{SettingField::xmax, "100000"}, {SettingField::ystep, "0,00001"}},
     PlotView::cumulative},
    {"x ticks 0..1e9 by 1", {{SettingField::xmax, "1000000000"}}, PlotView::cumulative},
    {"x ticks -1..1 by 1.2e-16",
     {{SettingField::xmin, "-1"}, {SettingField::xmax, "1"}, {SettingField::xstep, "1,2E-16"}},
     PlotView::cumulative},
    {"steps 1e-300 on both axes",
     {{SettingField::xstep, "1E-300"}, {SettingField::ystep, "1E-300"}},
     PlotView::cumulative},
    // Steps on the subnormals' grid: 10^12 values and more before they stall.
    {"x step 1e-320", {{SettingField::xstep, "1E-320"}}, PlotView::histogram},
    {"x step 4.9e-324", {{SettingField::xstep, "4,9E-324"}}, PlotView::histogram},
    {"y step 1e-320", {{SettingField::ystep, "1E-320"}}, PlotView::cumulative},
    {"y step 4.9e-324", {{SettingField::ystep, "4,9E-324"}}, PlotView::cumulative},
    {"steps that stall at 2^53",
     {{SettingField::xmin, "9007199254700000"}, {SettingField::xmax, "1E17"}},
     PlotView::cumulative},
    {"class width at the class limit",
     {{SettingField::classWidth, "0,0000018"}},
     PlotView::histogram},
};

void BM_ExtremeSetting(benchmark::State& state) {
    const ExtremeSetting& setting = kExtremeSettings[state.range(0)];
    state.SetLabel(setting.name);
    const Urliste& list = FirstRun(300);
    SettingsMap settings;
    for (const auto& [field, text] : setting.settings) settings.SetText(field, text);
    PlotRequest request;
    request.view = setting.view;
    request.fields = PlotFieldTextsOf(settings);
    request.switches = CurveSwitchesOf(settings);
    request.width = 1920;
    request.height = 1080;
    request.urliste = list.Values();
    ClassFrequencies classes;
    if (setting.view == PlotView::histogram) request.classes = &classes;
    RasterPicture picture(request.width, request.height);
    PlotTransform transform;
    // Kept from redraw to redraw, as the program keeps it.
    Chi5Curves theory;
    request.theory = &theory;
    for (auto _ : state) {
        // The histogram's classes are built at every redraw of its view.
        if (setting.view == PlotView::histogram) {
            classes = BuildClassFrequencies(
                list.Values(), StrToFloat(settings.Text(SettingField::classWidth), ','), 300);
        }
        picture.Fill(colors::kWhite);
        RasterCanvas canvas(picture);
        DrawPlot(canvas, request, transform, {});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExtremeSetting)
    ->DenseRange(0, std::size(kExtremeSettings) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Text drawing needs a QGuiApplication; no display is needed.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int variant = kCumulative; variant <= kF1F2; ++variant) {
        benchmark::AddCustomContext("view " + std::to_string(variant), kVariantNames[variant]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
