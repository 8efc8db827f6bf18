#include "app/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/plot_surface.h"
#include "app/run_progress.h"
#include "app/text_pages.h"
#include "eval/mean_and_spread.h"
#include "platform/number_text.h"
#include "platform/raster_canvas.h"
#include "sim/run.h"

namespace {

// The plot picture is as wide as the window and this much less high than it,
// frame, title bar and menu bar included.
constexpr int kPictureHeightCut = 48;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TForm1::TForm1(char decimalSeparator, Clock& clock, ErrorReporter reportError, QWidget* parent)
    : QMainWindow(parent),
      decimalSeparator_(decimalSeparator),
      clock_(clock),
      reportError_(std::move(reportError)) {
    if (!reportError_) {
        reportError_ = [this](const QString& text) { ShowErrorBox(this, text); };
    }
    setWindowTitle(QStringLiteral("Kubeln 1.2"));
    CreateControls();
    CreateMenu();

    OnTriggered(Simulieren, &TForm1::SimulierenClick);
    OnTriggered(Drucken1, &TForm1::Drucken1Click);
    OnTriggered(druckeinr, &TForm1::druckeinrClick);
    OnTriggered(speicher1, &TForm1::speicher1Click);
    OnTriggered(saveas, &TForm1::saveasClick);
    OnTriggered(beenden1, &TForm1::beenden1Click);
    OnTriggered(fenster, &TForm1::fensterClick);
    OnTriggered(Summenheufigkeit, &TForm1::SummenheufigkeitClick);
    OnTriggered(Histogramm, &TForm1::HistogrammClick);
    OnTriggered(mittestreu, &TForm1::mittestreuClick);
    OnTriggered(fehler1, &TForm1::fehler1Click);
    OnTriggered(verursacher1, &TForm1::verursacher1Click);
    OnTriggered(Statistik1, &TForm1::Statistik1Click);
    OnTriggered(Help1, &TForm1::Help1Click);
    ConnectZoomHandlers();
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });

    // The design client area; the window system places the window.
    resize(801, 572 + menuBar()->sizeHint().height());
}

void TForm1::AddToGroup(Group group, std::initializer_list<QWidget*> members) {
    auto& list = groups_[static_cast<int>(group)];
    list.insert(list.end(), members);
}

void TForm1::Guarded(const std::function<void()>& handler) {
    RunGuarded(handler, [this](const QString& text) { Report(text); });
}

void TForm1::Report(const QString& text) {
    {
        reportOpen_ = true;
        const auto closed = qScopeGuard([this] { reportOpen_ = false; });
        reportError_(text);
    }
    if (std::exchange(resizedDuringReport_, false)) Guarded([this] { FormResize(); });
}

void TForm1::OnTriggered(QAction* item, void (TForm1::*handler)()) {
    connect(item, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (reportOpen_) {
        resizedDuringReport_ = true;
        return;
    }
    Guarded([this] { FormResize(); });
}

// ---- Page commands --------------------------------------------------------

void TForm1::SimulierenClick() { ShowPanelPage(Group::runPanel); }

void TForm1::fensterClick() { ShowPanelPage(Group::settingsPanel); }

void TForm1::SummenheufigkeitClick() { ShowPlotView(ViewMode::vmCumulative); }

void TForm1::HistogrammClick() { ShowPlotView(ViewMode::vmHistogram); }

void TForm1::fehler1Click() { ShowPlotView(ViewMode::vmF1F2); }

void TForm1::verursacher1Click() { ShowTextView(ViewMode::vmAuthor); }

void TForm1::Help1Click() { ShowTextView(ViewMode::vmHelp); }

void TForm1::mittestreuClick() {
    // A bad class width or experiment count stops the command here, before
    // anything on screen changes.
    const ClassFrequencies classes = ReadClassFrequencies();
    viewMode_ = ViewMode::vmNone;
    zoom_.action = ZoomAction::zaNone;
    ShowPanelPage(Group::meanSpreadPanel);
    const auto field = [this](MeanField which) {
        switch (which) {
            case MeanField::listMean:
                return Edit8;
            case MeanField::listSpread:
                return Edit10;
            case MeanField::classMean:
                return Edit9;
            case MeanField::classSpread:
                return Edit11;
        }
        return Edit8;
    };
    ComputeMeanAndSpread(
        urliste_.Head(), classes, classes.experiments,
        [this, &field](MeanField which, double value) {
            QLineEdit* edit = field(which);
            edit->setText(QString::fromStdString(FormatGeneral(value, 15, decimalSeparator_)));
            // The narrow field shows the number's leading digits.
            edit->setCursorPosition(0);
        });
}

void TForm1::Statistik1Click() {
    ShowPanelPage(Group::runTimeLabels);
    const auto texts = RunTimeTexts(runTimes_);
    const std::array labels = {Label14, Label15, Label16};
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setText(QString::fromStdString(texts[i]));
        labels[i]->adjustSize();
    }
}

void TForm1::beenden1Click() {
    if (IsPlotView(viewMode_)) viewMode_ = ViewMode::vmNone;
    urliste_.Discard();
    close();
}

void TForm1::Button1Click() {
    const RunInputs inputs{Text(Edit2), Text(Edit3), CheckBox1->isChecked()};
    RunProgressWindow progress(this);
    const RunOutcome outcome = RunExperiments(
        inputs, random_, urliste_, runTimes_, clock_,
        [&progress](int64_t done, int64_t total) { return progress.Poll(done, total); });
    if (outcome == RunOutcome::Cancelled) return;
    SetGroupVisible(Group::runPanel, false);
    for (QAction* item : {Summenheufigkeit, Histogramm, mittestreu, fehler1, Statistik1}) {
        item->setEnabled(true);
    }
}

void TForm1::ShowPlotView(ViewMode mode) {
    if (viewMode_ != mode) currentFileName_.clear();
    viewMode_ = mode;
    zoom_.action = ZoomAction::zaNone;
    FormResize();
}

void TForm1::ShowTextView(ViewMode mode) {
    viewMode_ = mode;
    FormResize();
}

void TForm1::ShowPanelPage(Group group) {
    viewMode_ = ViewMode::vmNone;
    SetOutputItemsEnabled(false);
    SetPlotMenuItemsVisible(false);
    for (int other = 0; other < kGroupCount; ++other) {
        if (other != static_cast<int>(group)) SetGroupVisible(static_cast<Group>(other), false);
    }
    SetGroupVisible(group, true);
}

// ---- The page routine and redraw -----------------------------------------

void TForm1::FormResize() {
    if (viewMode_ == ViewMode::vmNone) return;
    // The class frequencies live for this one redraw and go with it, also
    // when a later step fails.
    std::optional<ClassFrequencies> classes;
    if (viewMode_ == ViewMode::vmHistogram) classes = ReadClassFrequencies();
    for (Group panel :
         {Group::runPanel, Group::settingsPanel, Group::meanSpreadPanel, Group::runTimeLabels}) {
        SetGroupVisible(panel, false);
    }
    if (IsPlotView(viewMode_)) DrawPlotPage(classes ? &*classes : nullptr);
    if (IsTextView(viewMode_)) ShowTextPage();
}

void TForm1::DrawPlotPage(const ClassFrequencies* classes) {
    SetGroupVisible(Group::textPage, false);
    SetGroupVisible(Group::plotSurface, true);
    SetOutputItemsEnabled(true);

    const QRect outer = frameGeometry();
    const QSize size(outer.width(), std::max(outer.height() - kPictureHeightCut, 0));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Image1->SetPicture(std::move(picture));
    Image1->resize(size);
    PaintBox1->resize(size);
    PaintBox1->DropMarks();
    // A window no higher than the cut leaves a picture without a single row:
    // there is nothing to draw on, so the redraw ends here, quietly. The plot
    // is not completed, so "Zoom", "x" and "y" stay as they were.
    if (Image1->Picture().isNull()) return;

    // Drawing changes the picture after the immediate repaint; the screen
    // follows at the next update, also when the drawing stops on an error.
    const auto showDrawing = qScopeGuard([this] {
        Image1->update();
        PaintBox1->update();
    });
    RasterCanvas canvas(Image1->Picture());
    DrawPlot(canvas, PlotRequestFor(classes), plotTransform_, [this] { RepaintPlotNow(); });
    zoom_.plotShown = true;
    SetPlotMenuItemsVisible(true);
}

PlotRequest TForm1::PlotRequestFor(const ClassFrequencies* classes) const {
    PlotRequest request;
    request.mode = viewMode_;
    request.width = Image1->Picture().width();
    request.height = Image1->Picture().height();
    request.fields = {Text(Edit1), Text(Edit4),  Text(Edit6), Text(Edit7),
                      Text(Edit5), Text(Edit12), Text(Edit3)};
    request.switches = {CheckBox5->isChecked(), CheckBox6->isChecked(), CheckBox7->isChecked(),
                        CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
    request.urliste = urliste_.Head();
    request.classes = classes;
    request.decimalSeparator = decimalSeparator_;
    const QColor text = palette().color(QPalette::WindowText);
    request.labelColor = {static_cast<uint8_t>(text.red()), static_cast<uint8_t>(text.green()),
                          static_cast<uint8_t>(text.blue())};
    return request;
}

void TForm1::RepaintPlotNow() {
    PaintBox1->DropMarks();
    Image1->repaint();
    PaintBox1->repaint();
}

void TForm1::ShowTextPage() {
    SetOutputItemsEnabled(false);
    SetGroupVisible(Group::plotSurface, false);
    SetPlotMenuItemsVisible(false);
    const QRect outer = frameGeometry();
    Memo1->setGeometry(0, 0, outer.width(), outer.height());
    SetGroupVisible(Group::textPage, true);
    if (viewMode_ == ViewMode::vmAuthor) {
        FillAuthorPage(*Memo1);
    } else {
        FillHelpPage(*Memo1);
    }
}

ClassFrequencies TForm1::ReadClassFrequencies() const {
    const double w = StrToFloat(Text(Edit13), decimalSeparator_);
    const int32_t n = StrToInt(Text(Edit3));
    return BuildClassFrequencies(urliste_.Head(), w, n);
}

// ---- Control groups and menu item sets ------------------------------------

void TForm1::SetGroupVisible(Group group, bool visible) {
    for (QWidget* member : groups_[static_cast<int>(group)]) member->setVisible(visible);
}

void TForm1::SetOutputItemsEnabled(bool enabled) {
    for (QAction* item : {Drucken1, druckeinr, speicher1, saveas}) item->setEnabled(enabled);
}

void TForm1::SetPlotMenuItemsVisible(bool visible) {
    for (QAction* item : {zoom->menuAction(), xxx, yyy}) item->setVisible(visible);
}
