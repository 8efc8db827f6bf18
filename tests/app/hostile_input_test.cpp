// Hostile input against the real window: every number field with texts that
// are no numbers and with numbers that break a range, a tick step, a class
// width or a count; windows too small for a picture and very large ones;
// every command on every page, before the first run and after a failed one.
//
// Every case must end: a watchdog stops the whole program, naming the case,
// when one takes longer than kCaseLimit. It must end either with exactly the
// reported text the case names, or with a completed picture or result, and
// in the state the case names (page, view, items, the list, written fields).

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWindow>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/application_setup.h"
#include "form_test_support.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "sim/available_memory.h"

namespace {

constexpr std::chrono::seconds kCaseLimit{20};

// Stops the program when one case runs longer than kCaseLimit, with a message
// that names the case: a hang shows as that case's failure rather than as a
// time-out of the whole program.
class Watchdog {
  public:
    Watchdog() : thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Arm(const QString& caseName) {
        std::lock_guard lock(mutex_);
        caseName_ = caseName.toStdString();
        deadline_ = std::chrono::steady_clock::now() + kCaseLimit;
        armed_ = true;
        wake_.notify_all();
    }

    void Disarm() {
        std::lock_guard lock(mutex_);
        armed_ = false;
        wake_.notify_all();
    }

  private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
            } else if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                       std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "FAIL! case \"%s\" took longer than %lld s: stopped\n",
                             caseName_.c_str(), static_cast<long long>(kCaseLimit.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool armed_ = false;
    std::string caseName_;
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
};

// Answers every dialog the window opens, as soon as it shows: a progress
// window is cancelled, any other dialog is dismissed. Each is recorded by its
// class, so a case can say which it expects; the error reporter of these
// tests opens no box, so any message box is a finding.
class ModalAnswer : public QObject {
  public:
    ModalAnswer() { qApp->installEventFilter(this); }
    ~ModalAnswer() override { qApp->removeEventFilter(this); }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    QStringList seen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog) return false;
        seen << QString::fromLatin1(dialog->metaObject()->className());
        // Answered from the dialog's own event loop, once it runs.
        if (auto* progress = qobject_cast<QProgressDialog*>(dialog)) {
            QMetaObject::invokeMethod(progress, &QProgressDialog::cancel, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

const QRgb kPurple = qRgb(128, 0, 128);

bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) return false;
        }
    }
    return true;
}

// The rows holding a pixel of the colour.
std::set<int> RowsWith(const QImage& image, QRgb colour) {
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                rows.insert(y);
                break;
            }
        }
    }
    return rows;
}

// The tick marks of the plot frame are its only black pixels in the
// picture's second row from the bottom (their labels stand higher up) and in
// its second column (their labels start at column 3, the axis at the
// margin); the curves that may cross there have colours of their own.
bool Black(QRgb pixel) { return (pixel & 0xFFFFFF) == 0; }

int XTickColumns(const QImage& picture) {
    int count = 0;
    for (int x = 0; x < picture.width(); ++x)
        count += Black(picture.pixel(x, picture.height() - 2));
    return count;
}

int YTickRows(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) count += Black(picture.pixel(1, y));
    return count;
}

bool AllFinite(const Urliste& list) {
    for (const double value : list.Values()) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

QString FloatError(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Fließkommawert.").arg(text);
}

QString IntegerError(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(text);
}

const QString kDivisionByZero = QStringLiteral("Fließkommadivision durch Null.");
const QString kInvalidOperation = QStringLiteral("Fehler bei Fließkommaoperation.");
const QString kOverflow = QStringLiteral("Überlauf bei Fließkommaoperation.");
const QString kNoPrinter = QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.");

const char* const kMeanFields[] = {"Edit8", "Edit9", "Edit10", "Edit11"};
// What the mean fields hold before a case, so that a field the command wrote
// tells itself apart from one it left, whatever value it wrote.
const QString kUnwritten = QStringLiteral("-");

// How a case ends. Each has its own check (HostileInputTest::CheckOutcome).
enum class Outcome {
    picture,          // the plot completed
    theoryLabelOnly,  // the plot completed; the law's curve shows only its label
    readout,          // the plot completed, and the pointer's coordinates show
    blank,            // the redraw stopped on an empty picture
    partial,          // the redraw stopped on a partly drawn picture
    kept,             // stopped before anything on screen changed
    values,           // "m und s" wrote all four fields
    meanOnly,         // "m und s" wrote the mean only
    noValues,         // "m und s" wrote none
    list,             // the run completed
    noList,           // the run failed: no list
    cancelled,        // the run was cancelled in its progress window
    armed,            // the zoom stopped before it wrote a field
};

// What a case checks its end against.
struct StateBefore {
    QString context;
    QStringList page;
    ViewMode mode = ViewMode::vmNone;
    ZoomAction zoomAction = ZoomAction::zaNone;
    bool plotShown = false;
    bool plotItems = false;    // visible
    bool outputItems = false;  // enabled
    QImage picture;
    std::map<QString, QString> texts;  // of every edit field
    const double* values = nullptr;
    int64_t nodes = 0;
};

// The window of one case: shown at 800 x 600 outer, with the mouse and the
// modal windows under the test's control.
struct HostileWindow : FormUnderTest {
    explicit HostileWindow(char decimalSeparator)
        : FormUnderTest(decimalSeparator), separator(decimalSeparator) {
        Show(800, 600);
    }

    StateBefore Before(const QString& context) {
        StateBefore state;
        state.context = context;
        state.page = VisibleGroups();
        state.mode = State().viewMode;
        state.zoomAction = State().zoom.action;
        state.plotShown = State().zoom.plotShown;
        state.plotItems = Item("zoom")->isVisible();
        state.outputItems = Item("Drucken1")->isEnabled();
        state.picture = Picture();
        state.texts = EditTexts();
        state.values = State().urliste.Values().data();
        state.nodes = State().urliste.Size();
        return state;
    }

    // A number as the window writes one, with its own separator.
    bool IsNumber(const QString& text) const {
        try {
            return std::isfinite(StrToFloat(text.toStdString(), separator));
        } catch (const KubelnError&) {
            return false;
        }
    }

    // "Edit4=20" sets a field's text, "CheckBox7=1" ticks a box.
    void Set(const QStringList& settings) {
        for (const QString& setting : settings) {
            const qsizetype split = setting.indexOf(u'=');
            const QByteArray name = setting.left(split).toLatin1();
            const QString value = setting.mid(split + 1);
            if (name.startsWith("CheckBox")) {
                Find<QCheckBox>(form, name.constData())->setChecked(value == "1");
            } else {
                Edit(name.constData())->setText(value);
            }
        }
    }

    void Kubeln() {
        Trigger("Simulieren");
        Find<QPushButton>(form, "Button1")->click();
    }

    // Mouse events at PaintBox1 client coordinates, through the window.
    QPoint InWindow(QPoint pointer) {
        return form.windowHandle()->mapFromGlobal(PaintBox1()->mapToGlobal(pointer));
    }
    void Click(QPoint pointer) {
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, InWindow(pointer));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, InWindow(pointer));
    }
    void Move(QPoint pointer) { QTest::mouseMove(form.windowHandle(), InWindow(pointer)); }

    // Any outer size, also below what the layout asks for; the platform may
    // still refuse one, so the size reached is returned.
    QSize ResizeAnyOuter(QSize outer) {
        form.setMinimumSize(0, 0);
        const QSize frame = form.frameGeometry().size() - form.size();
        form.resize(outer - frame);
        QCoreApplication::processEvents();
        return form.frameGeometry().size();
    }

    std::map<QString, QString> EditTexts() {
        std::map<QString, QString> texts;
        for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            if (!edit->objectName().isEmpty()) texts[edit->objectName()] = edit->text();
        }
        return texts;
    }

    const char separator;
    ModalAnswer modals;
};

// The preparations a case starts from; all but the zoom ones end on the
// settings page.
void Prepare(HostileWindow& t, const QString& before) {
    if (before == "run") {
        t.Run();
    } else if (before == "failed run") {
        t.Run();
        t.Edit("Edit2")->setText("0");
        t.Run();
        t.Edit("Edit2")->setText("100");
    } else if (before == "one node") {
        t.Edit("Edit3")->setText("0");
        t.Run();
    } else if (before == "negative T") {
        t.Edit("Edit2")->setText("-1");
        t.Run();
        t.Edit("Edit2")->setText("100");
    } else if (before == "zoom in" || before == "zoom out") {
        t.Run();
        t.Trigger("Summenheufigkeit");
        t.Trigger(before == "zoom in" ? "In1" : "Out1");
    } else {
        QCOMPARE(before, QStringLiteral("no run"));
    }
    t.reports.clear();
    if (!before.startsWith("zoom")) t.Trigger("fenster");
    for (const char* field : kMeanFields) t.Edit(field)->setText(kUnwritten);
}

ViewMode ModeOf(const QString& command) {
    if (command == "Summenheufigkeit") return ViewMode::vmCumulative;
    if (command == "Histogramm") return ViewMode::vmHistogram;
    if (command == "fehler1") return ViewMode::vmF1F2;
    return ViewMode::vmNone;
}

// The commands that read each field, in the order the rows take them.
QStringList ReadersOf(const QString& field) {
    if (field == "Edit13") return {"Histogramm", "mittestreu"};
    if (field == "Edit2") return {"Kubeln"};
    if (field == "Edit3") {
        return {"Kubeln", "Histogramm", "Summenheufigkeit", "fehler1", "mittestreu"};
    }
    return {"Summenheufigkeit", "Histogramm", "fehler1"};
}

// Where a command stops on a text of the field that does not parse.
Outcome OutcomeOfUnparsable(const QString& field, const QString& command) {
    if (command == "Kubeln") return Outcome::noList;
    if (command == "mittestreu") return Outcome::kept;
    // The histogram builds its classes before any control changes.
    if (command == "Histogramm" && (field == "Edit13" || field == "Edit3")) return Outcome::kept;
    // The ranges are read before anything is drawn; the steps and the count
    // after the axes.
    if (field == "Edit5" || field == "Edit12" || field == "Edit3") return Outcome::partial;
    return Outcome::blank;
}

QStringList NotDecimal(char separator) {
    return {"",
            " ",
            "abc",
            "1,2,3",
            "1e4000",
            "-1e4000",
            "NaN",
            "INF",
            "$",
            "$FFFFFFFFF",
            separator == ',' ? "1.5" : "1,5"};
}

QStringList NotInteger() {
    return {"",  " ",          "abc",        "1,2,3",       "1e4000", "-1e4000", "NaN",   "INF",
            "$", "$FFFFFFFFF", "2147483648", "-2147483649", "1.5",    "1,5",     "1e300", "1e-300"};
}

// A decimal number written with the separator: "1,5" or "1.5".
QString Decimal(const char* text, char separator) {
    return QString::fromLatin1(text).replace(u',', QChar::fromLatin1(separator));
}

void AddRow(char separator, const QString& before, const QStringList& settings,
            const QString& command, const QString& report, Outcome outcome) {
    const QString name =
        QStringLiteral("%1 | %2 | %3 | %4")
            .arg(QChar::fromLatin1(separator), before, settings.join(' '), command);
    QTest::newRow(qPrintable(name))
        << separator << before << settings << command << report << outcome;
}

}  // namespace

Q_DECLARE_METATYPE(Outcome)

class HostileInputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void SettingsAndCommands_data();
    void SettingsAndCommands();
    void TickStepsThatDoNotGrowDrawOneTick_data();
    void TickStepsThatDoNotGrowDrawOneTick();
    void HugeNumberOfExperimentsIsRefused();
    void WindowSizes_data();
    void WindowSizes();
    void EveryCommandOnEveryPage_data();
    void EveryCommandOnEveryPage();
    void BeendenOnEveryPage();

  private:
    void AddUnparsableRows();
    void AddValueRows();
    void CheckOutcome(HostileWindow& t, const QString& command, Outcome outcome,
                      const StateBefore& before);

    Watchdog watchdog_;
};

void HostileInputTest::initTestCase() {
    SetUpApplication(*qApp);
    // No printer for this program, whatever the machine offers: printing
    // then fails the same way everywhere, and no page reaches a real queue.
    qputenv("CUPS_SERVER", "/nonexistent/kubeln-hostile-input-test.sock");
}

void HostileInputTest::init() {
    watchdog_.Arm(QStringLiteral("%1 %2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                              QString::fromLatin1(QTest::currentDataTag())));
}

void HostileInputTest::cleanup() { watchdog_.Disarm(); }

// One row: the separator of the window, what happened before (a run, a
// failed run, a list of one node or of negative values, an armed zoom), the
// settings, the command (a menu item, "Kubeln" for the run button, "click"
// on the plot, "readout" for the pointer over a plot), the report and the
// outcome (Outcome). A new row is one more AddRow in the group it belongs to.
void HostileInputTest::SettingsAndCommands_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("report");  // the whole report, or empty for none
    QTest::addColumn<Outcome>("outcome");
    AddUnparsableRows();
    AddValueRows();
}

// Every text that is no number in every field: each field's readers take
// turns, so every reader meets every field. Under the point, only the texts
// with a comma could read otherwise.
void HostileInputTest::AddUnparsableRows() {
    for (const char separator : {',', '.'}) {
        const int turn = separator == ',' ? 0 : 1;
        const QStringList texts =
            separator == ',' ? NotDecimal(separator) : QStringList{"1,5", "1,2,3"};
        for (const QString field :
             {"Edit1", "Edit4", "Edit6", "Edit7", "Edit5", "Edit12", "Edit13"}) {
            const QStringList readers = ReadersOf(field);
            for (int i = 0; i < texts.size(); ++i) {
                const QString& command = readers[(i + turn) % readers.size()];
                AddRow(separator, "run", {field + "=" + texts[i]}, command, FloatError(texts[i]),
                       OutcomeOfUnparsable(field, command));
            }
        }
    }
    for (const QString field : {"Edit2", "Edit3"}) {
        const QStringList readers = ReadersOf(field);
        const QStringList texts = NotInteger();
        for (int i = 0; i < texts.size(); ++i) {
            const QString& command = readers[i % readers.size()];
            AddRow(',', field == "Edit2" ? "no run" : "run", {field + "=" + texts[i]}, command,
                   IntegerError(texts[i]), OutcomeOfUnparsable(field, command));
        }
    }
    // The centre zoom reads the four ranges before it writes any of them.
    for (const char* field : {"Edit1", "Edit4", "Edit6", "Edit7"}) {
        AddRow(',', "zoom in", {QString::fromLatin1(field) + "=1.5"}, "click", FloatError("1.5"),
               Outcome::armed);
    }
}

// Numbers that parse but break a range, a step, a class width or a count.
// Those written with a separator are tried under both.
void HostileInputTest::AddValueRows() {
    const QString tooSmall =
        QStringLiteral("Die Klassenbreite ist zu klein: mehr als 10000000 Klassen.");
    for (const QString view : {"Summenheufigkeit", "Histogramm", "fehler1"}) {
        // Ranges.
        AddRow(',', "run", {"Edit1=20"}, view, kDivisionByZero, Outcome::blank);
        AddRow(',', "run", {"Edit7=0"}, view, kDivisionByZero, Outcome::blank);
        AddRow(',', "run", {"Edit4=0"}, view, kDivisionByZero, Outcome::blank);
        AddRow(',', "run", {"Edit4=-20"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit7=-1"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit1=-20", "Edit4=0"}, view, "", Outcome::theoryLabelOnly);
        // Wide ranges with steps that keep the ticks few; the tick bound has
        // its own test.
        AddRow(',', "run", {"Edit4=1e300", "Edit5=1e299"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit1=-1e300"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit6=-1e300", "Edit7=1e300"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit4=1e-300"}, view, kInvalidOperation, Outcome::partial);
        AddRow(',', "run", {"Edit7=1e-300"}, view, kInvalidOperation, Outcome::partial);
        AddRow(',', "run", {"Edit4=1e-320"}, view, kOverflow, Outcome::blank);
        AddRow(',', "run", {"Edit4=2147483648", "Edit1=-2147483649", "Edit5=1e9"}, view, "",
               Outcome::picture);
        // Steps.
        AddRow(',', "run", {"Edit5=0", "Edit12=0"}, view, "", Outcome::picture);
        AddRow(',', "run", {"Edit5=-1", "Edit12=-1"}, view, "", Outcome::picture);
        // Steps on the subnormals' grid stall at once: the loops stop at their
        // bound, in time and memory that do not depend on the step.
        for (const char both : {',', '.'}) {
            for (const QString field : {"Edit5", "Edit12"}) {
                AddRow(both, "run", {field + "=1E-320"}, view, "", Outcome::picture);
                AddRow(both, "run", {field + "=" + Decimal("4,9E-324", both)}, view, "",
                       Outcome::picture);
            }
        }
        // The law's curve overflows on its way to the largest double: the
        // points before the overflow stay in the picture.
        AddRow(',', "run", {"Edit4=1,78E308", "Edit5=1,79E308"}, view, kOverflow,
               Outcome::partial);
        // Lists that are empty, of negative values.
        AddRow(',', "failed run", {}, view, "", Outcome::picture);
        AddRow(',', "negative T", {}, view, "", Outcome::picture);
        for (const char both : {',', '.'}) {
            // The largest double as xmax: the theoretical curves step past it. From
            // 1e300 on, a step of 1 draws one tick.
            AddRow(both, "run", {"Edit1=1e300", "Edit4=" + Decimal("1,7976931348623157e308", both)},
                   view, kOverflow, Outcome::partial);
        }
    }
    // Valid numbers with either separator in every range and step field.
    for (const char both : {',', '.'}) {
        const QString oneAndAHalf = Decimal("1,5", both);
        const QStringList views = {"Summenheufigkeit", "Histogramm", "fehler1"};
        int turn = both == ',' ? 0 : 1;
        for (const QString field : {"Edit1", "Edit4", "Edit6", "Edit7", "Edit5", "Edit12"}) {
            AddRow(both, "run", {field + "=" + oneAndAHalf}, views[turn++ % 3], "",
                   Outcome::picture);
        }
    }
    AddRow(',', "run", {"Edit1=1e-300"}, "Summenheufigkeit", "", Outcome::picture);
    AddRow(',', "run", {"Edit6=1e-300"}, "fehler1", "", Outcome::picture);
    // The curve switches decide which stages read the count; the histogram
    // builds its classes whatever they say.
    AddRow(',', "run", {"CheckBox5=0", "CheckBox7=1", "Edit3=abc"}, "Summenheufigkeit",
           IntegerError("abc"), Outcome::partial);
    AddRow(',', "run", {"CheckBox5=0", "CheckBox6=0", "CheckBox7=0", "Edit3=abc"},
           "Summenheufigkeit", "", Outcome::picture);
    AddRow(',', "run", {"CheckBox7=1", "Edit3=0"}, "Summenheufigkeit", kDivisionByZero,
           Outcome::partial);
    AddRow(',', "run", {"CheckBox2=0", "CheckBox3=0", "CheckBox4=0", "Edit13=0"}, "Histogramm",
           kDivisionByZero, Outcome::kept);
    AddRow(',', "one node", {"CheckBox7=1", "Edit3=1"}, "Summenheufigkeit", "", Outcome::picture);
    AddRow(',', "failed run", {"CheckBox7=1"}, "Summenheufigkeit", "", Outcome::picture);

    // Class widths.
    for (const QString command : {"Histogramm", "mittestreu"}) {
        const Outcome done = command == "Histogramm" ? Outcome::picture : Outcome::values;
        AddRow(',', "run", {"Edit13=0"}, command, kDivisionByZero, Outcome::kept);
        AddRow(',', "run", {"Edit13=-0"}, command, kDivisionByZero, Outcome::kept);
        AddRow(',', "run", {"Edit13=-1"}, command,
               QStringLiteral("Die Klassenbreite muss größer als Null sein."), Outcome::kept);
        AddRow(',', "run", {"Edit13=1e-300"}, command, tooSmall, Outcome::kept);
        AddRow(',', "run", {"Edit13=1e300"}, command, kInvalidOperation, Outcome::kept);
        AddRow(',', "run", {"Edit13=2147483648"}, command, kInvalidOperation, Outcome::kept);
        for (const char both : {',', '.'}) {
            AddRow(both, "run", {"Edit13=" + Decimal("0,000001", both)}, command, tooSmall,
                   Outcome::kept);
            AddRow(both, "run", {"Edit13=" + Decimal("1,5", both)}, command, "", done);
            AddRow(both, "run", {"Edit13=" + Decimal("0,001", both)}, command, "", done);
        }
        // An empty list has no maximum above 0: one class, whatever the
        // width, and 0 / 0 for none.
        AddRow(',', "failed run", {"Edit13=1e-300"}, command, "", done);
        AddRow(',', "failed run", {"Edit13=0"}, command, kInvalidOperation, Outcome::kept);
        // Below a top of -1 a tiny width asks for a class count far below
        // the 32-bit range.
        AddRow(',', "negative T", {"Edit13=1e-300"}, command, kInvalidOperation, Outcome::kept);
    }

    // The number of experiments as the evaluations read it again.
    AddRow(',', "run", {"Edit3=0"}, "Histogramm", kDivisionByZero, Outcome::kept);
    AddRow(',', "run", {"Edit3=0"}, "Summenheufigkeit", kDivisionByZero, Outcome::partial);
    AddRow(',', "run", {"Edit3=0"}, "fehler1", kDivisionByZero, Outcome::partial);
    AddRow(',', "run", {"Edit3=0"}, "mittestreu", kDivisionByZero, Outcome::kept);
    AddRow(',', "run", {"Edit3=1"}, "mittestreu", kDivisionByZero, Outcome::meanOnly);
    for (const QString n : {"1", "-1", "2147483647", "-2147483648"}) {
        for (const QString command : {"Summenheufigkeit", "Histogramm", "fehler1", "mittestreu"}) {
            if (n == "1" && command == "mittestreu") continue;
            AddRow(',', "run", {"Edit3=" + n}, command, "",
                   command == "mittestreu" ? Outcome::values : Outcome::picture);
        }
    }
    AddRow(',', "one node", {}, "Histogramm", "", Outcome::picture);
    AddRow(',', "one node", {}, "Summenheufigkeit", kDivisionByZero, Outcome::partial);
    AddRow(',', "one node", {}, "fehler1", kDivisionByZero, Outcome::partial);
    AddRow(',', "one node", {}, "mittestreu", kDivisionByZero, Outcome::noValues);
    AddRow(',', "one node", {"Edit3=1"}, "Summenheufigkeit", "", Outcome::picture);
    AddRow(',', "one node", {"Edit3=1"}, "mittestreu", kInvalidOperation, Outcome::meanOnly);
    AddRow(',', "failed run", {"Edit3=1"}, "mittestreu", kInvalidOperation, Outcome::meanOnly);
    AddRow(',', "negative T", {}, "mittestreu", "", Outcome::values);

    // Runs.
    AddRow(',', "no run", {"Edit2=0"}, "Kubeln", kInvalidOperation, Outcome::noList);
    AddRow(',', "run", {"Edit2=0"}, "Kubeln", kInvalidOperation, Outcome::noList);
    AddRow(',', "no run", {"Edit2=-1"}, "Kubeln", "", Outcome::list);
    AddRow(',', "no run", {"Edit2=-2147483648"}, "Kubeln", "", Outcome::list);
    AddRow(',', "no run", {"Edit2=$FFFFFFFF"}, "Kubeln", "", Outcome::list);
    AddRow(',', "no run", {"Edit2=1", "Edit3=0"}, "Kubeln", "", Outcome::list);
    AddRow(',', "no run", {"Edit3=0"}, "Kubeln", "", Outcome::list);
    AddRow(',', "no run", {"Edit3=1"}, "Kubeln", "", Outcome::list);
    const QString negative = QStringLiteral("Die Anzahl der Experimente darf nicht negativ sein.");
    AddRow(',', "no run", {"Edit3=-1"}, "Kubeln", negative, Outcome::noList);
    AddRow(',', "run", {"Edit3=-2147483648"}, "Kubeln", negative, Outcome::noList);
    // A hundred experiments of two thousand million throws each: the
    // progress window appears within the first of them, whatever the speed
    // of the throws (one such experiment can end within the half second the
    // window waits), and cancelling ends the run.
    AddRow(',', "run", {"Edit2=2147483647", "Edit3=99"}, "Kubeln", "", Outcome::cancelled);

    // The zoom with ranges at the ends of the double range.
    AddRow(',', "zoom out", {"Edit1=-1e308", "Edit4=1e308"}, "click", kOverflow, Outcome::armed);
    AddRow(',', "zoom out", {"Edit1=-1e300", "Edit4=1e300", "Edit6=-1e300", "Edit7=1e300"}, "click",
           "", Outcome::picture);
    // "In" on a range of 1e-300 about 10 makes both ends 10.
    AddRow(',', "zoom in", {"Edit1=0", "Edit4=1e-300"}, "click", kDivisionByZero, Outcome::blank);
    // The readout at the corners of plots spanning the range of a double.
    AddRow(',', "run", {"Edit1=-1e300", "Edit4=1e300", "Edit6=-1e300", "Edit7=1e300"}, "readout",
           "", Outcome::readout);
    AddRow(',', "run", {"Edit1=-1,7e308", "Edit4=1,7e308"}, "readout", kOverflow, Outcome::readout);
}

void HostileInputTest::SettingsAndCommands() {
    QFETCH(char, separator);
    QFETCH(QString, before);
    QFETCH(QStringList, settings);
    QFETCH(QString, command);
    QFETCH(QString, report);
    QFETCH(Outcome, outcome);

    HostileWindow t(separator);
    Prepare(t, before);
    t.Set(settings);
    const StateBefore state = t.Before(before);

    if (command == "Kubeln") {
        t.Kubeln();
    } else if (command == "click") {
        t.Click({400, 280});
    } else if (command == "readout") {
        t.Trigger("Summenheufigkeit");
        QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
        t.Move({0, 0});
        t.Move({400, 280});
    } else {
        t.Trigger(command.toLatin1().constData());
    }

    QCOMPARE(t.reports, report.isEmpty() ? QStringList{} : QStringList{report});
    QCOMPARE(t.modals.seen,
             outcome == Outcome::cancelled ? QStringList{"QProgressDialog"} : QStringList{});
    CheckOutcome(t, command, outcome, state);
}

namespace {

// The plot menu items "Zoom", "x", "y" shown or not, the output items
// enabled or not.
void CheckPlotItems(HostileWindow& t, bool visible, bool enabled) {
    for (const char* item : PlotMenuItems()) QCOMPARE(t.Item(item)->isVisible(), visible);
    for (const char* item : OutputItems()) QCOMPARE(t.Item(item)->isEnabled(), enabled);
}

// Which of the four fields of "m und s" the command wrote.
void CheckMeanFieldsWritten(HostileWindow& t, const std::array<bool, 4>& written) {
    for (size_t i = 0; i < written.size(); ++i) {
        QCOMPARE(t.Edit(kMeanFields[i])->text() != kUnwritten, written[i]);
    }
}

// What every case leaves, whatever its outcome.
void CheckEveryCase(HostileWindow& t, const QString& command, const StateBefore& before) {
    QVERIFY(t.GroupsWhole());
    // Only "m und s" writes its four fields and only the zoom the ranges;
    // whatever they wrote is a number, never an infinity or a NaN let
    // through.
    for (const auto& [field, text] : t.EditTexts()) {
        if (text == before.texts.at(field)) continue;
        const bool writes =
            command == "click"
                ? QStringList{"Edit1", "Edit4", "Edit5", "Edit6", "Edit7", "Edit12"}.contains(field)
                : command == "mittestreu" &&
                      QStringList{"Edit8", "Edit9", "Edit10", "Edit11"}.contains(field);
        QVERIFY2(writes, qPrintable(field + " changed to " + text));
        QVERIFY2(t.IsNumber(text), qPrintable(field + " " + text));
    }
    // Only a run replaces the list; every other command leaves it alone.
    if (command != "Kubeln") {
        QCOMPARE(t.State().urliste.Values().data(), before.values);
        QCOMPARE(t.State().urliste.Size(), before.nodes);
    }
    for (const char* item : {"xxx", "yyy"}) {
        const QString caption = t.Item(item)->text();
        QVERIFY2(caption.size() == 1 || t.IsNumber(caption.mid(2)), qPrintable(caption));
    }
}

// picture, theoryLabelOnly, readout: the plot completed.
void CheckCompletedPlot(HostileWindow& t, Outcome outcome, ViewMode mode) {
    const QImage& picture = t.Picture();
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
    QCOMPARE(t.State().viewMode, mode);
    QVERIFY(t.State().zoom.plotShown);
    CheckPlotItems(t, true, true);
    QCOMPARE(picture.size(), QSize(800, 552));
    QVERIFY(!AllWhite(picture));
    if (outcome == Outcome::theoryLabelOnly) {
        // The theoretical curve has no points: its purple is its label's,
        // at the top of the picture.
        const std::set<int> rows = RowsWith(picture, kPurple);
        QVERIFY(!rows.empty());
        QVERIFY2(*rows.rbegin() < t.State().plotTransform.ymargin,
                 qPrintable(QString::number(*rows.rbegin())));
    }
    if (outcome == Outcome::readout) {
        QVERIFY(t.Item("xxx")->text().startsWith("X="));
        QVERIFY(t.Item("yyy")->text().startsWith("Y="));
    }
}

// blank, partial: the redraw stopped. The page is set up, the plot not
// completed, so the readout and the plot menu items stay as they were.
void CheckStoppedRedraw(HostileWindow& t, Outcome outcome, ViewMode mode,
                        const StateBefore& before) {
    const QImage& picture = t.Picture();
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
    QCOMPARE(t.State().viewMode, mode);
    QCOMPARE(t.State().zoom.plotShown, before.plotShown);
    CheckPlotItems(t, before.plotItems, true);
    QCOMPARE(picture.size(), QSize(800, 552));
    QCOMPARE(AllWhite(picture), outcome == Outcome::blank);
}

// kept: stopped before the page switch; nothing on screen changed.
void CheckKept(HostileWindow& t, ViewMode mode, const StateBefore& before) {
    QCOMPARE(t.VisibleGroups(), before.page);
    QCOMPARE(t.State().viewMode, mode);
    CheckPlotItems(t, before.plotItems, before.outputItems);
    CheckMeanFieldsWritten(t, {false, false, false, false});
}

// values, meanOnly, noValues: "m und s" wrote all four fields, the mean
// only, or none.
void CheckMeanAndSpread(HostileWindow& t, Outcome outcome) {
    QCOMPARE(t.VisibleGroups(), QStringList{"mean-and-spread panel"});
    QCOMPARE(t.State().viewMode, ViewMode::vmNone);
    CheckPlotItems(t, false, false);
    const bool all = outcome == Outcome::values;
    CheckMeanFieldsWritten(t, {all || outcome == Outcome::meanOnly, all, all, all});
}

// list: the run completed with n + 1 finite values.
void CheckCompletedRun(HostileWindow& t) {
    QVERIFY(t.VisibleGroups().isEmpty());
    for (const char* item : EvaluationItems()) QVERIFY(t.Item(item)->isEnabled());
    QCOMPARE(t.State().urliste.Size(),
             StrToInt(t.Edit("Edit3")->text().toStdString()) + int64_t{1});
    QVERIFY(AllFinite(t.State().urliste));
}

// noList, cancelled: the run panel stays for a correction; the old list is
// gone, and the evaluations stay as the runs before left them.
void CheckFailedRun(HostileWindow& t, const StateBefore& before) {
    QCOMPARE(t.VisibleGroups(), QStringList{"run panel"});
    QVERIFY(t.State().urliste.Empty());
    for (const char* item : EvaluationItems()) {
        QCOMPARE(t.Item(item)->isEnabled(), before.context != "no run");
    }
}

// armed: the zoom stopped before any setting was written; no redraw, still
// armed.
void CheckArmedZoom(HostileWindow& t, const StateBefore& before) {
    QCOMPARE(t.EditTexts(), before.texts);
    QCOMPARE(t.State().zoom.action, before.zoomAction);
    QCOMPARE(t.Picture(), before.picture);
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
}

}  // namespace

void HostileInputTest::CheckOutcome(HostileWindow& t, const QString& command, Outcome outcome,
                                    const StateBefore& before) {
    CheckEveryCase(t, command, before);
    if (QTest::currentTestFailed()) return;
    // The zoom keeps the view; the readout shows the cumulative one.
    ViewMode mode = ModeOf(command);
    if (command == "click") mode = before.mode;
    if (command == "readout") mode = ViewMode::vmCumulative;
    switch (outcome) {
        case Outcome::picture:
        case Outcome::theoryLabelOnly:
        case Outcome::readout:
            return CheckCompletedPlot(t, outcome, mode);
        case Outcome::blank:
        case Outcome::partial:
            return CheckStoppedRedraw(t, outcome, mode, before);
        case Outcome::kept:
            return CheckKept(t, mode, before);
        case Outcome::values:
        case Outcome::meanOnly:
        case Outcome::noValues:
            return CheckMeanAndSpread(t, outcome);
        case Outcome::list:
            return CheckCompletedRun(t);
        case Outcome::noList:
        case Outcome::cancelled:
            return CheckFailedRun(t, before);
        case Outcome::armed:
            return CheckArmedZoom(t, before);
    }
    QFAIL("unknown outcome");
}

void HostileInputTest::TickStepsThatDoNotGrowDrawOneTick_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("xTicks");
    QTest::addColumn<int>("yTicks");
    for (const char s : {',', '.'}) {
        const QString sep(QChar::fromLatin1(s));
        const auto row = [s](const char* name, const QStringList& settings, int x, int y) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QChar::fromLatin1(s)).arg(name)))
                << s << settings << x << y;
        };
        row("defaults", {}, 21, 11);
        row("steps negative", {"Edit5=-1", "Edit12=" + Decimal("-0,1", s)}, 1, 1);
        // From 5 on, a tiny step does not grow the value.
        row("steps 1e-300 from 5",
            {"Edit1=5", "Edit5=1e-300", "Edit6=" + Decimal("0,5", s), "Edit12=1e-300"}, 1, 1);
        row("fine steps", {"Edit5=" + Decimal("0,5", s), "Edit12=" + Decimal("0,25", s)}, 41, 5);
        if (s == '.') continue;
        row("steps 0", {"Edit5=0", "Edit12=0"}, 1, 1);
        // From 0 on, a tiny step grows the value: 20000 ticks, all on the
        // first tick's pixel.
        row("steps 1e-300 from 0", {"Edit5=1e-300", "Edit12=1e-300"}, 1, 1);
        row("steps huge", {"Edit5=1e300", "Edit12=1e300"}, 1, 1);
        row("ranges reversed", {"Edit1=20", "Edit4=0", "Edit6=1", "Edit7=0"}, 0, 0);
        // Each step of 1 moves the value: the loops of 2^31 ticks run to the
        // ends of the axes, a mark on every column and row of the frame.
        row("2^31 steps of one", {"Edit1=-2147483649", "Edit6=-2147483649", "Edit12=1"}, 737, 497);
    }
}

void HostileInputTest::TickStepsThatDoNotGrowDrawOneTick() {
    QFETCH(char, separator);
    QFETCH(QStringList, settings);
    QFETCH(int, xTicks);
    QFETCH(int, yTicks);
    HostileWindow t(separator);
    Prepare(t, "run");
    t.Set(settings);
    t.Trigger("Summenheufigkeit");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QVERIFY(t.State().zoom.plotShown);
    const QImage& picture = t.Picture();
    QCOMPARE(XTickColumns(picture), xTicks);
    QCOMPARE(YTickRows(picture), yTicks);
}

// A run of 2^31 experiments cannot be held: it is refused when its first
// value is to be kept, in the state of a failed run. With no throws per
// experiment, the first experiment's 0/0 comes before that.
void HostileInputTest::HugeNumberOfExperimentsIsRefused() {
    // Only where even the values alone exceed three quarters of the memory;
    // a machine that could hold them would work for hours.
    const uint64_t valuesAlone = (uint64_t{1} << 31) * sizeof(double);
    if (AvailableMemoryBytes() / 4 * 3 >= valuesAlone) QSKIP("this machine could hold the run");
    HostileWindow t(',');
    Prepare(t, "run");
    t.Set({"Edit3=2147483647"});
    t.Kubeln();
    QCOMPARE(t.reports, QStringList{"Speicher reicht nicht aus."});
    QCOMPARE(t.VisibleGroups(), QStringList{"run panel"});
    QVERIFY(t.State().urliste.Empty());
    for (const char* item : EvaluationItems()) QVERIFY(t.Item(item)->isEnabled());

    t.reports.clear();
    t.Set({"Edit2=0"});
    t.Kubeln();
    QCOMPARE(t.reports, QStringList{"Fehler bei Fließkommaoperation."});
    QCOMPARE(t.VisibleGroups(), QStringList{"run panel"});
    QVERIFY(t.State().urliste.Empty());
}

void HostileInputTest::WindowSizes_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"Summenheufigkeit", "Histogramm", "fehler1", "verursacher1",
                                "Help1", "Simulieren", "mittestreu", "Statistik1"}) {
        QTest::newRow(command) << QString::fromLatin1(command);
    }
}

// Each page at 10 x 10, 48 pixels high, 4000 x 3000 and back, once entered
// at each size and once resized into it: a plot view draws a picture of the
// window's width and its height less 48, or nothing at all where no row is
// left; a text page takes the outer size; the other pages stay as they are.
void HostileInputTest::WindowSizes() {
    QFETCH(QString, command);
    HostileWindow t(',');
    Prepare(t, "run");
    const QByteArray item = command.toLatin1();
    const ViewMode mode = ModeOf(command);
    const bool plot = mode != ViewMode::vmNone;
    const bool text = command == "verursacher1" || command == "Help1";
    for (const bool enterAtSize : {false, true}) {
        t.Trigger(item.constData());
        const QStringList page = t.VisibleGroups();
        for (const QSize size :
             {QSize(10, 10), QSize(400, 48), QSize(4000, 3000), QSize(10, 10), QSize(800, 600)}) {
            const QSize outer = t.ResizeAnyOuter(size);
            // The layout keeps a row for the menu bar: a window asked for
            // 10 pixels high stays a little higher, still without a row for a
            // picture.
            QCOMPARE(outer.width(), size.width());
            QVERIFY(outer.height() == size.height() || (size.height() < 48 && outer.height() < 48));
            if (enterAtSize) t.Trigger(item.constData());
            const QString where = QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height());
            QVERIFY2(t.reports.isEmpty(), qPrintable(where + ": " + t.reports.join(' ')));
            QCOMPARE(t.VisibleGroups(), page);
            if (plot) {
                QCOMPARE(t.State().viewMode, mode);
                const int rows = std::max(outer.height() - 48, 0);
                const QImage& picture = t.Picture();
                QCOMPARE(picture.isNull(), rows == 0);
                QCOMPARE(t.Image1()->size(), QSize(outer.width(), rows));
                QCOMPARE(t.PaintBox1()->size(), QSize(outer.width(), rows));
                if (rows > 0) {
                    QCOMPARE(picture.size(), QSize(outer.width(), rows));
                    QVERIFY(!AllWhite(picture));
                }
                for (const char* output : OutputItems()) QVERIFY(t.Item(output)->isEnabled());
            }
            if (text) {
                QCOMPARE(t.Memo1()->geometry(), QRect(QPoint(0, 0), outer));
                if (command == "verursacher1") {
                    QCOMPARE(t.Memo1()->font().pointSize(),
                             std::max(static_cast<int>(std::lrint(outer.width() * 0.2)), 1));
                }
            }
        }
    }
    // At 800 x 600 the last plot completed.
    if (plot) QVERIFY(t.State().zoom.plotShown);
    QCOMPARE(t.modals.seen, QStringList{});
}

void HostileInputTest::EveryCommandOnEveryPage_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("before the first run") << "no run";
    QTest::newRow("after a failed first run") << "failed first run";
    QTest::newRow("after a failed run that followed a good one") << "failed run";
    QTest::newRow("after a good run") << "run";
}

// Every menu command after every page command, in the state left by the
// runs so far. Commands the user cannot reach are triggered too: a disabled
// item does nothing, and a zoom item of the hidden menu leaves the page.
void HostileInputTest::EveryCommandOnEveryPage() {
    QFETCH(QString, before);
    HostileWindow t(',');
    if (before == "failed first run") {
        t.Edit("Edit2")->setText("0");
        t.Run();
        QCOMPARE(t.reports, QStringList{kInvalidOperation});
        t.Edit("Edit2")->setText("100");
        t.reports.clear();
    } else {
        Prepare(t, before);
    }
    const bool evaluations = before == "run" || before == "failed run";
    const QStringList pages = {"Simulieren", "fenster",          "mittestreu",
                               "Statistik1", "Summenheufigkeit", "Histogramm",
                               "fehler1",    "verursacher1",     "Help1"};
    const QStringList zoomItems = {"In1", "Out1", "BOX1", "Default1"};
    const QStringList commands =
        pages + zoomItems + QStringList{"Drucken1", "druckeinr", "speicher1", "saveas"};
    const QMap<QString, QString> groupOf = {{"Simulieren", "run panel"},
                                            {"fenster", "settings panel"},
                                            {"mittestreu", "mean-and-spread panel"},
                                            {"Statistik1", "run-time labels"},
                                            {"Summenheufigkeit", "plot surface"},
                                            {"Histogramm", "plot surface"},
                                            {"fehler1", "plot surface"},
                                            {"verursacher1", "text page"},
                                            {"Help1", "text page"}};
    for (const QString& from : pages) {
        for (const QString& to : commands) {
            t.Trigger(from.toLatin1().constData());
            const QStringList page = t.VisibleGroups();
            const ViewMode mode = t.State().viewMode;
            QAction* item = t.Item(to.toLatin1().constData());
            // What the user can reach: enabled, and in a menu that shows.
            const bool reachable =
                item->isEnabled() && (!zoomItems.contains(to) || t.Item("zoom")->isVisible());
            t.modals.seen.clear();
            t.Trigger(to.toLatin1().constData());
            const QString where = from + " -> " + to;
            QVERIFY2(t.GroupsWhole(), qPrintable(where));
            QVERIFY(AllFinite(t.State().urliste));

            QStringList expectedReports;
            QStringList expectedPage = page;
            QStringList expectedDialogs;
            ViewMode expectedMode = mode;
            // A command out of reach changes nothing.
            if (reachable && groupOf.contains(to)) {
                expectedPage = {groupOf[to]};
                expectedMode = ModeOf(to);
                if (to == "verursacher1") expectedMode = ViewMode::vmAuthor;
                if (to == "Help1") expectedMode = ViewMode::vmHelp;
            } else if (reachable && (to == "Drucken1" || to == "druckeinr")) {
                expectedReports = {kNoPrinter};
            } else if (reachable && (to == "speicher1" || to == "saveas")) {
                expectedDialogs = {"QFileDialog"};
            }
            QVERIFY2(t.reports == expectedReports, qPrintable(where + ": " + t.reports.join(' ')));
            QVERIFY2(t.modals.seen == expectedDialogs,
                     qPrintable(where + ": " + t.modals.seen.join(' ')));
            QVERIFY2(t.VisibleGroups() == expectedPage,
                     qPrintable(where + ": " + t.VisibleGroups().join(", ")));
            QVERIFY2(t.State().viewMode == expectedMode, qPrintable(where));
            const bool plotShownNow = t.VisibleGroups() == QStringList{"plot surface"};
            for (const char* output : OutputItems()) {
                QVERIFY2(t.Item(output)->isEnabled() == plotShownNow, qPrintable(where));
            }
            for (const char* plotItem : PlotMenuItems()) {
                QVERIFY2(t.Item(plotItem)->isVisible() == plotShownNow, qPrintable(where));
            }
            for (const char* evaluation : EvaluationItems()) {
                QVERIFY2(t.Item(evaluation)->isEnabled() == evaluations, qPrintable(where));
            }
            if (reachable && (to == "In1" || to == "Out1" || to == "BOX1")) {
                QVERIFY(t.State().zoom.action != ZoomAction::zaNone);
            }
            if (plotShownNow) {
                QVERIFY2(!AllWhite(t.Picture()), qPrintable(where));
            }
            t.reports.clear();
        }
    }
}

// "Beenden" from the start and from every page ends the program: the list is
// gone, a plot view goes back to none, a text view stays.
void HostileInputTest::BeendenOnEveryPage() {
    for (const char* page :
         {"", "Simulieren", "fenster", "mittestreu", "Statistik1", "Summenheufigkeit", "Histogramm",
          "fehler1", "verursacher1", "Help1"}) {
        HostileWindow t(',');
        if (*page) {
            Prepare(t, "failed run");
            t.Trigger(page);
        }
        const ViewMode before = t.State().viewMode;
        t.Trigger("beenden1");
        QVERIFY2(t.reports.isEmpty(), page);
        QVERIFY2(!t.form.isVisible(), page);
        QVERIFY(t.State().urliste.Empty());
        QCOMPARE(t.State().viewMode, IsPlotView(before) ? ViewMode::vmNone : before);
    }
}

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
