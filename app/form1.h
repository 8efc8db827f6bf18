#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/error_report.h"
#include "eval/class_frequencies.h"
#include "output/plot_printer.h"
#include "plot/plot_stage.h"
#include "plot/plot_transform.h"
#include "plot/view_mode.h"
#include "plot/zoom_state.h"
#include "sim/random_source.h"
#include "sim/run_times.h"
#include "sim/urliste.h"

class PlotImage;
class PlotPaintBox;
class QAction;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

// The one window of the program, Form1. Its controls and menu items carry
// their component names as object names. At most one of six control groups
// is visible at a time; ViewMode decides what the one redraw routine
// FormResize does, and FormResize is also the resize handler.
//
// Every handler runs inside one guard (Guarded): an error stops it where it
// arose, whatever it did before stays, and the error is reported.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // `decimalSeparator` is the user's locale's, read once at start; the run
    // times come from `clock`; errors go to `reportError`, by default the
    // modal error box.
    TForm1(char decimalSeparator, Clock& clock, ErrorReporter reportError = {},
           QWidget* parent = nullptr);

    ViewMode viewMode() const { return viewMode_; }
    const ZoomState& zoomState() const { return zoom_; }
    const PlotTransform& plotTransform() const { return plotTransform_; }
    const Urliste& urliste() const { return urliste_; }
    const QString& currentFileName() const { return currentFileName_; }
    void SetCurrentFileName(const QString& fileName) { currentFileName_ = fileName; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    enum class Group {
        runPanel,
        settingsPanel,
        meanSpreadPanel,
        runTimeLabels,
        plotSurface,
        textPage
    };
    static constexpr int kGroupCount = 6;

    void CreateControls();
    void CreateMenu();
    void AddToGroup(Group group, std::initializer_list<QWidget*> members);

    // Runs a handler inside the guard.
    void Guarded(const std::function<void()>& handler);
    void Report(const QString& text);
    void OnTriggered(QAction* item, void (TForm1::*handler)());

    // Page commands.
    void SimulierenClick();
    void fensterClick();
    void SummenheufigkeitClick();
    void HistogrammClick();
    void mittestreuClick();
    void fehler1Click();
    void verursacher1Click();
    void Statistik1Click();
    void Help1Click();
    void beenden1Click();
    // The run button.
    void Button1Click();
    // Printing and saving the plot picture.
    void Drucken1Click();
    void druckeinrClick();
    void speicher1Click();
    void saveasClick();

    // The page routine and redraw.
    void FormResize();
    void ShowPlotView(ViewMode mode);
    void ShowTextView(ViewMode mode);
    void ShowPanelPage(Group group);
    void DrawPlotPage(const ClassFrequencies* classes);
    void ShowTextPage();
    PlotRequest PlotRequestFor(const ClassFrequencies* classes) const;
    void RepaintPlotNow();
    ClassFrequencies ReadClassFrequencies() const;

    void SetGroupVisible(Group group, bool visible);
    void SetOutputItemsEnabled(bool enabled);
    void SetPlotMenuItemsVisible(bool visible);

    // Zoom and pointer readout; the mouse handlers take PaintBox1 client
    // coordinates.
    void ConnectZoomHandlers();
    std::array<QLineEdit*, 6> RangeFields() const;
    void In1Click();
    void Out1Click();
    void BOX1Click();
    void Default1Click();
    void PaintBox1MouseDown(Point pointer);
    void PaintBox1MouseMove(Point pointer);
    void PaintBox1MouseUp(Point pointer);

    const char decimalSeparator_;
    Clock& clock_;
    ErrorReporter reportError_;
    // A resize while an error box is open is redrawn after the box closes,
    // so that no second box opens over the first.
    bool reportOpen_ = false;
    bool resizedDuringReport_ = false;

    // Module state.
    ViewMode viewMode_ = ViewMode::vmNone;
    ZoomState zoom_;
    QString currentFileName_;
    Urliste urliste_;
    RandomSource random_;
    RunTimes runTimes_;
    PlotTransform plotTransform_;

    // Controls.
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11, *Edit12, *Edit13;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4;
    QPushButton* Button1;
    QTextEdit* Memo1;
    PlotImage* Image1;
    PlotPaintBox* PaintBox1;
    std::array<std::vector<QWidget*>, kGroupCount> groups_;
    // The printer and the save dialog live as long as the window: the
    // printer setup and the last chosen file name and entry hold until the
    // program ends. The dialog is made when it is first needed.
    PlotPrinter printer_;
    QFileDialog* SaveDialog1 = nullptr;

    // Menu.
    QMenu *Datei1, *Graphik1, *zoom, *INFOs1;
    QAction *Simulieren, *Drucken1, *druckeinr, *speicher1, *saveas, *beenden1;
    QAction *fenster, *Summenheufigkeit, *Histogramm, *mittestreu, *fehler1;
    QAction *In1, *Out1, *BOX1, *Default1;
    QAction *verursacher1, *Statistik1, *Help1;
    QAction *xxx, *yyy;
};
