#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eval/class_frequencies.h"
#include "eval/mean_and_spread.h"
#include "platform/number_text.h"
#include "platform/raster_canvas.h"
#include "plot/plot_stage.h"
#include "sim/run.h"
#include "tests/eval/list_sums_reference.h"
#include "tests/support/settings_map.h"

// A full redraw of each plot view on a 1920 x 1080 picture (the histogram's
// classes included, as each redraw builds them), with the list of the first
// run at the defaults (301 values), with 10^6 and with 10^8 values; the
// summary at the end sets the redraws of 10^8 values against those of 10^6
// from the same run, and "m und s" with 10^8 values against 10^6 and, on a
// list without ties, against the list's sums taken value by value.

namespace {

class MidnightClock final : public Clock {
  public:
    int32_t MillisecondsOfDay() override { return 0; }
};

// The list of a fresh program's first run of n + 1 experiments of 100 throws.
const Urliste& FirstRun(int32_t experiments) {
    static std::map<int32_t, std::unique_ptr<Urliste>> lists;
    std::unique_ptr<Urliste>& list = lists[experiments];
    if (!list) {
        list = std::make_unique<Urliste>();
        RandomSource random;
        RunTimes times;
        MidnightClock clock;
        RunExperiments({"100", std::to_string(experiments), true}, random, *list, times, clock);
    }
    return *list;
}

enum Variant { cumulative, cumulativeAll, histogram, histogramNarrow, f1f2 };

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
    request.urlisteAscending = list.Ascending();
    request.fields.experiments = std::to_string(experiments);
    ClassFrequencies classes;
    double w = 0;
    switch (state.range(0)) {
        case cumulativeAll:
            request.switches.sumPolygon = true;
            [[fallthrough]];
        case cumulative:
            request.view = PlotView::cumulative;
            break;
        case histogram:
        case histogramNarrow: {
            w = state.range(0) == histogram ? 1 : 0.01;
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
        if (request.classes != nullptr) {
            classes = BuildClassFrequencies(request.urliste, w, experiments, list.Ascending());
        }
        DrawPlot(canvas, request, transform, {});
        benchmark::ClobberMemory();
    }
}

// "m und s": the class frequencies and the four values, the list's sums
// adding each run of equal values at once.
void MeanAndSpreadOf(benchmark::State& state, const Urliste& list, int32_t experiments) {
    for (auto _ : state) {
        const ClassFrequencies classes =
            BuildClassFrequencies(list.Values(), 1, experiments, list.Ascending());
        benchmark::DoNotOptimize(ComputeMeanAndSpread(list, classes, experiments));
    }
}

void BM_MeanAndSpread(benchmark::State& state) {
    const auto experiments = static_cast<int32_t>(state.range(0) - 1);
    MeanAndSpreadOf(state, FirstRun(experiments), experiments);
}
BENCHMARK(BM_MeanAndSpread)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

// An ascending list of 10^7 values without ties, as a run of many throws
// gives: "m und s", and the list's sums one value at a time as the
// baseline, which the runs must not make slower.
const Urliste& ValuesWithoutTies() {
    static const std::unique_ptr<Urliste> list = [] {
        auto values = std::make_unique<Urliste>();
        for (int i = 0; i < 10'000'000; ++i) values->Append(i * 1e-6);
        return values;
    }();
    return *list;
}

void BM_MeanAndSpreadWithoutTies(benchmark::State& state) {
    MeanAndSpreadOf(state, ValuesWithoutTies(), 10'000'000 - 1);
}
BENCHMARK(BM_MeanAndSpreadWithoutTies)->Unit(benchmark::kMillisecond);

void BM_ListSumsValueByValueWithoutTies(benchmark::State& state) {
    const Urliste& list = ValuesWithoutTies();
    for (auto _ : state) {
        MeanAndSpread result;
        ListMeanAndSpreadValueByValue(list.Values(), 10'000'000 - 1, result,
                                      [](MeanField, double) {});
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ListSumsValueByValueWithoutTies)->Unit(benchmark::kMillisecond);

const char* const kVariantNames[] = {"cumulative", "cumulative+sum polygon", "histogram w=1",
                                     "histogram w=0.01", "F1=F2"};

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"view", "values"});
    for (const int values : {301, 1'000'000, 100'000'000}) {
        for (int variant = cumulative; variant <= f1f2; ++variant) b->Args({variant, values});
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

// Shows each result as usual and keeps its CPU time per iteration for the
// summary.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            milliseconds_[run.benchmark_name()] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
    }

    // The CPU time of `name`, or nothing when it was filtered out or failed.
    const double* Find(const std::string& name) const {
        const auto found = milliseconds_.find(name);
        return found == milliseconds_.end() ? nullptr : &found->second;
    }

  private:
    std::map<std::string, double> milliseconds_;
};

// "what: t ms vs baseline: b ms: t/b x (goal)" for a result and its
// baseline of this run, when both ran.
void PrintAgainst(const RecordingReporter& reporter, const std::string& name,
                  const std::string& baselineName, const std::string& what,
                  const std::string& baseline, const char* goal) {
    const double* time = reporter.Find(name);
    const double* baselineTime = reporter.Find(baselineName);
    if (time == nullptr || baselineTime == nullptr) return;
    std::printf("%s: %.3g ms vs %s %.3g ms: %.2fx (goal %s)\n", what.c_str(), *time,
                baseline.c_str(), *baselineTime, *time / *baselineTime, goal);
}

// The goals: each view's redraw with 10^8 values under 10 ms, and at most
// 1.5 times its time with 10^6 values; "m und s" with 10^8 values under 50
// ms and at most twice its time with 10^6, and without ties no slower than
// the list's sums value by value; each measured in this one run.
void PrintSummary(const RecordingReporter& reporter) {
    std::printf("\nSummary (this run, CPU time):\n");
    for (int variant = cumulative; variant <= f1f2; ++variant) {
        const std::string name = "BM_DrawPlot/view:" + std::to_string(variant) + "/values:";
        PrintAgainst(reporter, name + "100000000", name + "1000000",
                     std::string("Redraw of ") + kVariantNames[variant] + " with 10^8 values",
                     "10^6 values", "< 10 ms and <= 1.5x");
    }
    PrintAgainst(reporter, "BM_MeanAndSpread/100000000", "BM_MeanAndSpread/1000000",
                 "\"m und s\" with 10^8 values", "10^6 values", "< 50 ms and <= 2x");
    PrintAgainst(reporter, "BM_MeanAndSpreadWithoutTies", "BM_ListSumsValueByValueWithoutTies",
                 "\"m und s\" with 10^7 values without ties", "the list's sums value by value",
                 "<= 1x");
}

}  // namespace

// Text drawing needs a QGuiApplication; no display is needed.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int variant = cumulative; variant <= f1f2; ++variant) {
        benchmark::AddCustomContext("view " + std::to_string(variant), kVariantNames[variant]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter);
    return 0;
}
