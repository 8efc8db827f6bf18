#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "app/error_report.h"
#include "output/plot_printer.h"
#include "session/session.h"
#include "session/session_view.h"
#include "session/window_table.h"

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

// The one window of the program, Form1, over the session that holds the
// program's state and rules. The window builds its controls and menu, hands
// every event to the session and carries out on its widgets what the session
// tells it. Its controls and menu items carry their component names as
// object names.
//
// Every handler runs inside one guard (Guarded): an error stops it where it
// arose, whatever it did before stays, and the error is reported.
class TForm1 : public QMainWindow, private SessionView {
    Q_OBJECT

  public:
    // The window over `session`, which must outlive it. Errors go to
    // `reportError`, by default the modal error box.
    explicit TForm1(Session& session, ErrorReporter reportError = {}, QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    using MouseEvent = void (Session::*)(SessionView&, Point);

    void CreateControls();
    void CreateRunPanel(QWidget* client);
    void CreateSettingsPanel(QWidget* client);
    void CreateMeanSpreadPanel(QWidget* client);
    void CreateRunTimeLabels(QWidget* client);
    void CreatePlotSurface(QWidget* client);
    void CreateTextPage(QWidget* client);
    void SetStartVisibilityAndTabOrder();
    QLineEdit* MakeSettingEdit(QWidget* parent, SettingField field, QRect geometry);
    QCheckBox* MakeSwitchBox(QWidget* parent, SettingSwitch box, QRect geometry,
                             const QString& caption);
    void CollectGroups();
    void CreateMenu();
    void ConnectHandlers();
    // A built control and menu item by its component name.
    template <class Control>
    Control* ControlNamed(const char* name) const;
    QAction* Item(std::string_view name) const;

    // Runs a handler inside the guard.
    void Guarded(const std::function<void()>& handler);
    void Report(const QString& text);
    void OnTriggered(QAction* item, SessionCommand command);
    SessionView& View() { return *this; }
    void OnMouse(void (PlotPaintBox::*signal)(QPoint), MouseEvent event);

    // The commands the window carries out itself: the run button with its
    // progress window, and the printer.
    void Button1Click();
    void Drucken1Click();
    void druckeinrClick();

    // SessionView.
    std::string Text(SettingField field) const override;
    void SetText(SettingField field, const std::string& text) override;
    bool Ticked(SettingSwitch box) const override;
    void ShowGroup(ControlGroup group, bool visible) override;
    void EnableOutputItems(bool enabled) override;
    void ShowPlotMenuItems(bool visible) override;
    void EnableEvaluationItems() override;
    void ShowMeanValue(MeanField field, const std::string& text) override;
    void ShowRunTimes(const std::array<std::string, 3>& texts) override;
    void ShowReadout(const ZoomReadout& readout) override;
    WindowSize OuterSize() const override;
    Color WindowTextColor() const override;
    void DrawOnNewPicture(int32_t width, int32_t height,
                          const std::function<void(Canvas&)>& draw) override;
    void RepaintPlotNow() override;
    int32_t PictureHeight() const override;
    void DrawMarks(const std::function<void(Canvas&)>& draw) override;
    void ShowPlotDescription(const PlotDescription& description) override;
    void ShowKeyboardPointer(std::optional<Point> at) override;
    void FocusGroup(ControlGroup group) override;
    void SetTextPageSize(WindowSize size) override;
    void FillTextPage(TextPage page) override;
    std::optional<std::string> AskFileName() override;
    void WritePicture(const std::string& path) override;
    void Close() override;

    Session& session_;
    ErrorReporter reportError_;
    // A resize while an error box is open is redrawn after the box closes,
    // so that no second box opens over the first.
    bool reportOpen_ = false;
    bool resizedDuringReport_ = false;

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
    // The same controls by the setting they hold and the group they belong to.
    std::array<QLineEdit*, kSettingFields.size()> settingEdits_{};
    std::array<QCheckBox*, kSettingSwitches.size()> switchBoxes_{};
    std::array<std::vector<QWidget*>, kControlGroupCount> groups_;
    // The printer and the save dialog live as long as the window: the
    // printer setup and the last chosen file name and entry hold until the
    // program ends. The dialog is made when it is first needed.
    PlotPrinter printer_;
    QFileDialog* SaveDialog1 = nullptr;

    // Menu: every entry of the bar and item, by the table's rows, and the same
    // by their names.
    std::array<QAction*, kMenuItems.size()> menuItems_{};
    QMenu *Datei1, *Graphik1, *zoom, *INFOs1;
    QAction *Simulieren, *Drucken1, *druckeinr, *speicher1, *saveas, *beenden1;
    QAction *fenster, *Summenheufigkeit, *Histogramm, *mittestreu, *fehler1;
    QAction *In1, *Out1, *BOX1, *Default1;
    QAction *verursacher1, *Statistik1, *Help1;
    QAction *xxx, *yyy;
};

template <class Control>
Control* TForm1::ControlNamed(const char* name) const {
    auto* control = centralWidget()->findChild<Control*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
}
