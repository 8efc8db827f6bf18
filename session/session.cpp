#include "session/session.h"

#include <array>

#include "eval/mean_and_spread.h"
#include "platform/number_text.h"

// The clock is held by reference and must outlive the session.
Session::Session(char decimalSeparator, Clock& clock)
    : decimalSeparator_(decimalSeparator), clock_(clock) {}

std::string Session::StartText(SettingField field) const {
    // Without the leading :: the name would find this one-argument member and not compile.
    return ::StartText(field, decimalSeparator_);
}

// Numbers written into fields keep 15 significant digits.
std::string Session::FieldNumberText(double value) const {
    return FormatGeneral(value, 15, decimalSeparator_);
}

// ---- Page commands --------------------------------------------------------

// The panels give the focus to their first control once they are filled.
void Session::SimulierenClick(SessionView& view) {
    ShowPanelPage(view, ControlGroup::runPanel);
    view.FocusGroup(ControlGroup::runPanel);
}

void Session::fensterClick(SessionView& view) {
    ShowPanelPage(view, ControlGroup::settingsPanel);
    view.FocusGroup(ControlGroup::settingsPanel);
}

void Session::SummenheufigkeitClick(SessionView& view) {
    ShowPlotView(view, ViewMode::vmCumulative);
}

void Session::HistogrammClick(SessionView& view) { ShowPlotView(view, ViewMode::vmHistogram); }

void Session::fehler1Click(SessionView& view) { ShowPlotView(view, ViewMode::vmF1F2); }

void Session::verursacher1Click(SessionView& view) { ShowTextView(view, ViewMode::vmAuthor); }

void Session::Help1Click(SessionView& view) { ShowTextView(view, ViewMode::vmHelp); }

void Session::mittestreuClick(SessionView& view) {
    // A bad class width or experiment count stops the command here, before
    // anything on screen changes.
    const ClassFrequencies classes = ReadClassFrequencies(view);
    state_.viewMode = ViewMode::vmNone;
    state_.zoom.action = ZoomAction::zaNone;
    ShowPanelPage(view, ControlGroup::meanSpreadPanel);
    ComputeMeanAndSpread(
        state_.urliste, classes, classes.experiments,
        [&](MeanField field, double value) { view.ShowMeanValue(field, FieldNumberText(value)); });
    view.FocusGroup(ControlGroup::meanSpreadPanel);
}

void Session::Statistik1Click(SessionView& view) {
    ShowPanelPage(view, ControlGroup::runTimeLabels);
    view.ShowRunTimes(RunTimeTexts(state_.runTimes));
    view.FocusGroup(ControlGroup::runTimeLabels);
}

void Session::beenden1Click(SessionView& view) {
    // Under vmNone a resize during closing returns from FormResize at once instead of plotting the
    // discarded list.
    if (IsPlotView(state_.viewMode)) state_.viewMode = ViewMode::vmNone;
    state_.urliste.Discard();
    view.Close();
}

void Session::Button1Click(SessionView& view, const RunProgress& progress) {
    const RunInputs inputs{view.Text(SettingField::throws), view.Text(SettingField::experiments),
                           view.Ticked(SettingSwitch::idealDie)};
    const RunOutcome outcome =
        RunExperiments(inputs, state_.random, state_.urliste, state_.runTimes, clock_, progress);
    if (outcome == RunOutcome::cancelled) return;
    view.ShowGroup(ControlGroup::runPanel, false);
    view.EnableEvaluationItems();
}

// ---- Saving ---------------------------------------------------------------

void Session::speicher1Click(SessionView& view) {
    // The name is also empty after a change of plot view, so the first save of the new view asks
    // again.
    if (state_.currentFileName.empty()) {
        saveasClick(view);
        return;
    }
    view.WritePicture(state_.currentFileName);
}

void Session::saveasClick(SessionView& view) {
    const std::optional<std::string> chosen = view.AskFileName();
    // Cancelling the dialog keeps the earlier name and writes nothing.
    if (!chosen) return;
    // The name holds from here on, also when the file cannot be written, so
    // that "Speichern" tries the same path again.
    state_.currentFileName = *chosen;
    view.WritePicture(state_.currentFileName);
}

// ---- Pages ----------------------------------------------------------------

// The plot commands: the file name goes with a change of view, and a pending
// zoom is dropped even when the view stays.
void Session::ShowPlotView(SessionView& view, ViewMode mode) {
    if (state_.viewMode != mode) state_.currentFileName.clear();
    state_.viewMode = mode;
    state_.zoom.action = ZoomAction::zaNone;
    FormResize(view);
    view.FocusGroup(ControlGroup::plotSurface);
}

void Session::ShowTextView(SessionView& view, ViewMode mode) {
    state_.viewMode = mode;
    FormResize(view);
    view.FocusGroup(ControlGroup::textPage);
}

void Session::ShowPanelPage(SessionView& view, ControlGroup group) {
    // With vmNone a later resize does not run the page routine, which would hide the panel again.
    state_.viewMode = ViewMode::vmNone;
    view.EnableOutputItems(false);
    view.ShowPlotMenuItems(false);
    // The loop relies on the ControlGroup values running from 0 to kControlGroupCount - 1; a group
    // beyond the count would stay visible. The wanted group comes last, so two are not shown
    // together on the way.
    for (std::size_t other = 0; other < kControlGroupCount; ++other) {
        if (other != static_cast<std::size_t>(group)) {
            view.ShowGroup(static_cast<ControlGroup>(other), false);
        }
    }
    view.ShowGroup(group, true);
}
