// The page routine: the one redraw that every view command calls and that
// also runs whenever the window's size changes.

#include <algorithm>
#include <optional>

#include "platform/error.h"
#include "session/session.h"

namespace {

// The plot picture is as wide as the window and this much less high than it,
// frame, title bar and menu bar included.
constexpr int32_t kPictureHeightCut = 48;

PlotView PlotViewOf(ViewMode mode) {
    switch (mode) {
        case ViewMode::vmHistogram:
            return PlotView::histogram;
        case ViewMode::vmF1F2:
            return PlotView::f1f2;
        default:
            return PlotView::cumulative;
    }
}

}  // namespace

void Session::FormResize(SessionView& view) {
    if (state_.viewMode == ViewMode::vmNone) return;
    // The class frequencies live for this one redraw and go with it, also
    // when a later step fails. A bad class width or experiment count stops
    // the redraw here, before anything on screen changes.
    std::optional<ClassFrequencies> classes;
    if (state_.viewMode == ViewMode::vmHistogram) classes = ReadClassFrequencies(view);
    for (ControlGroup panel : {ControlGroup::runPanel, ControlGroup::settingsPanel,
                               ControlGroup::meanSpreadPanel, ControlGroup::runTimeLabels}) {
        view.ShowGroup(panel, false);
    }
    if (IsPlotView(state_.viewMode)) DrawPlotPage(view, classes ? &*classes : nullptr);
    if (IsTextView(state_.viewMode)) ShowTextPage(view);
}

// A plot that stops on an error leaves the page set up and the picture as far
// as it got; only a completed plot turns the readout on and shows "Zoom", "x"
// and "y". A window no higher than the cut leaves a picture without a single
// row: there is nothing to draw on, so the redraw ends quietly and the plot
// is not completed.
//
// The words and numbers of the picture follow its drawing: those of a
// completed plot are told by the drawing itself (PlotRecorder) and taken
// from the same list, classes and law; a drawing that stopped on an error is
// told to be incomplete, with the error, and gets no table.
void Session::DrawPlotPage(SessionView& view, const ClassFrequencies* classes) {
    view.ShowGroup(ControlGroup::textPage, false);
    view.ShowGroup(ControlGroup::plotSurface, true);
    view.EnableOutputItems(true);
    const WindowSize outer = view.OuterSize();
    const int32_t width = outer.width;
    const int32_t height = std::max(outer.height - kPictureHeightCut, 0);
    PlaceKeyboardPointer(view, width, height);
    const PlotView plotView = PlotViewOf(state_.viewMode);
    bool drawn = false;
    view.DrawOnNewPicture(width, height, [&](Canvas& canvas) {
        drawn = true;
        PlotRecorder recorder;
        PlotRequest request = PlotRequestFor(view, classes, width, height);
        request.theory = &state_.theory;
        request.observer = &recorder;
        try {
            DrawPlot(canvas, request, state_.plotTransform, [&view] { view.RepaintPlotNow(); });
        } catch (...) {
            view.ShowPlotDescription(DescribeIncompletePlot(plotView, CurrentErrorMessage()));
            throw;
        }
        state_.zoom.plotShown = true;
        view.ShowPlotMenuItems(true);
        view.ShowPlotDescription(DescribeCompletePlot(
            recorder.drawn, PlotSourcesOf(request, recorder.drawn.range.xmax)));
    });
    if (!drawn) view.ShowPlotDescription(DescribeMissingPlot(plotView));
}

// The law's points are those the redraw drew, kept for the xmax it parsed; a
// view that drew no distribution function samples them as it would have,
// and where that sampling fails, as it would have failed the drawing, the
// table gives no theoretical values: the picture itself is complete.
PlotSources Session::PlotSourcesOf(const PlotRequest& request, double xmax) {
    PlotSources sources;
    sources.view = request.view;
    sources.urliste = request.urliste;
    sources.urlisteAscending = request.urlisteAscending;
    sources.experiments = request.fields.experiments;
    sources.classes = request.classes;
    sources.decimalSeparator = request.decimalSeparator;
    if (request.view != PlotView::histogram) {
        try {
            state_.theory.VisitDistributionPoints(xmax, [&](const DistributionPoint& point) {
                sources.distribution.push_back(point);
            });
        } catch (const KubelnError&) {
            sources.distribution.clear();
        }
    }
    return sources;
}

PlotRequest Session::PlotRequestFor(const SessionView& view, const ClassFrequencies* classes,
                                    int32_t width, int32_t height) const {
    PlotRequest request;
    request.view = PlotViewOf(state_.viewMode);
    request.width = width;
    request.height = height;
    request.fields = PlotFieldTextsOf(view);
    request.switches = CurveSwitchesOf(view);
    request.urliste = state_.urliste.Values();
    request.urlisteAscending = state_.urliste.Ascending();
    request.classes = classes;
    request.decimalSeparator = decimalSeparator_;
    request.labelColor = view.WindowTextColor();
    return request;
}

// The text page takes the window's whole outer size and is rebuilt from
// scratch, so the author page's font follows the width.
void Session::ShowTextPage(SessionView& view) {
    view.EnableOutputItems(false);
    view.ShowGroup(ControlGroup::plotSurface, false);
    view.ShowPlotMenuItems(false);
    view.SetTextPageSize(view.OuterSize());
    view.ShowGroup(ControlGroup::textPage, true);
    view.FillTextPage(state_.viewMode == ViewMode::vmAuthor ? TextPage::author : TextPage::help);
}

// The class width first, then the experiment count, both read afresh.
ClassFrequencies Session::ReadClassFrequencies(const SessionView& view) const {
    const double w = ReadDecimal(view, SettingField::classWidth, decimalSeparator_);
    const int32_t n = ReadInteger(view, SettingField::experiments);
    return BuildClassFrequencies(state_.urliste.Values(), w, n, state_.urliste.Ascending());
}
