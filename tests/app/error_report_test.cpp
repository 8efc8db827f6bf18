// The one guard around every handler, and the error box it shows.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <new>
#include <stdexcept>

#include "app/application_setup.h"
#include "app/error_report.h"
#include "form_test_support.h"
#include "platform/error.h"
#include "platform/messages.h"

namespace {

// Calls `act` on the first modal window that shows up.
void OnNextModal(std::function<void(QWidget*)> act) {
    // The caller of a modal box is stuck until the box closes, so the action has to be planted
    // before the box opens. The box's own event loop then runs this timer. It has no parent and
    // removes itself after its one hit.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before `act` runs, so a further tick cannot call it twice. deleteLater()
            // instead of delete, because the timer is still in the middle of its own signal.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    // The timer repeats, so a box that takes longer than one interval to open is still found.
    timer->start(20);
}

}  // namespace

// Exercises RunGuarded() on its own with small lambdas, then ShowErrorBox() directly, and at last
// both through a TForm1. The tests with the real box plant an OnNextModal() action first, which
// reads the box and clicks it away. The resize test passes the form a report function of its own
// instead, so nothing blocks there.
class ErrorReportTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void GuardTurnsEveryErrorIntoItsText_data();
    void GuardTurnsEveryErrorIntoItsText();
    void GuardRunsAGoodCommandWithoutAReport();
    void GuardSurvivesAFailingReport();
    void ErrorBoxIsModalCriticalWithOneOkButton();
    void ErrorBoxShowsTheTextAsItStands_data();
    void ErrorBoxShowsTheTextAsItStands();
    void FieldTextWithTagsShowsInTheBoxAsTyped();
    void ResizeDuringAReportOpensNoSecondBox();
};

// QtTest calls this once before the other slots, so the forms and boxes below are created in an
// application already set up.
void ErrorReportTest::initTestCase() { SetUpApplication(*qApp); }

void ErrorReportTest::GuardTurnsEveryErrorIntoItsText_data() {
    QTest::addColumn<std::function<void()>>("command");
    QTest::addColumn<QString>("text");
    // The first two rows pin the closing period: a text that ends in a letter gains one, while
    // "Schluss." keeps its single period and does not become "Schluss..".
    QTest::newRow("message ending in a letter")
        << std::function<void()>([] { throw KubelnError(msg::kDivisionByZero); })
        << QStringLiteral("Fließkommadivision durch Null.");
    QTest::newRow("message ending in a period")
        << std::function<void()>([] { throw KubelnError("Schluss."); })
        << QStringLiteral("Schluss.");
    // std::bad_alloc is itself a std::exception, so it must be told apart before the general case
    // or it would get the text for unexpected errors.
    QTest::newRow("memory runs out") << std::function<void()>([] { throw std::bad_alloc(); })
                                     << QStringLiteral("Speicher reicht nicht aus.");
    // The exception's what(), here "vector", goes between the fixed wording and the closing
    // period.
    QTest::newRow("other standard error")
        << std::function<void()>([] { throw std::length_error("vector"); })
        << QStringLiteral("Unerwarteter Programmfehler: vector.");
    // An int has no what() and no base class, so only a catch-all handler can take it, and the
    // text names no cause.
    QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                   << QStringLiteral("Unerwarteter Programmfehler.");
}

void ErrorReportTest::GuardTurnsEveryErrorIntoItsText() {
    QFETCH(std::function<void()>, command);
    QFETCH(QString, text);
    QStringList reports;
    RunGuarded(command, [&reports](const QString& report) { reports << report; });
    // Comparing the whole list also proves that the error was reported exactly once.
    QCOMPARE(reports, QStringList{text});
}

void ErrorReportTest::GuardRunsAGoodCommandWithoutAReport() {
    bool ran = false;
    QStringList reports;
    RunGuarded([&ran] { ran = true; }, [&reports](const QString& report) { reports << report; });
    QVERIFY(ran);
    QVERIFY(reports.isEmpty());
}

void ErrorReportTest::GuardSurvivesAFailingReport() {
    bool reached = false;
    // Both the command and the report throw. Neither exception may leave RunGuarded(), or the
    // check below would not be reached; `reached` shows that the report was really tried.
    RunGuarded([] { throw KubelnError("kaputt"); },
               [&reached](const QString&) {
                   reached = true;
                   throw std::bad_alloc();
               });
    QVERIFY(reached);
}

void ErrorReportTest::ErrorBoxIsModalCriticalWithOneOkButton() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session);  // the real error box
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Button1 sits on the run panel, which is hidden until this command shows it.
    Find<QAction>(form, "Simulieren")->trigger();
    Find<QLineEdit>(form, "Edit2")->setText("abc");

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool applicationModal = false;
    // Copies what the checks need while the box is open, because they run only after it has
    // closed.
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // The buttons belong to the box, so after it closes only the length of this list is used,
        // not the pointers.
        buttons = box->buttons();
        applicationModal = box->isModal();
        // Ends the box's event loop, which lets the click on Button1 below return.
        box->button(QMessageBox::Ok)->click();
    });
    Find<QPushButton>(form, "Button1")->click();  // returns once the box is closed

    QCOMPARE(title, QStringLiteral("Kubeln"));
    QCOMPARE(text, QStringLiteral("'abc' ist kein gültiger Integerwert."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
    QVERIFY(applicationModal);
    // The event loop goes on; the failed run left the run panel up.
    QVERIFY(Find<QWidget>(form, "Button1")->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

// What the box's text label shows: its text, and whether the label lays it
// out as plain text, character for character, or interprets it.
struct ShownText {
    QString text;
    // False until proven, so a box that was never read fails the check.
    bool plain = false;
};

// Finds the label by the object name Qt gives it inside QMessageBox. If there is none, the empty
// result makes the callers' comparisons fail instead of dereferencing null.
ShownText ShownInBox(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return {};
    // With Qt::AutoText the label decides by content, so the same guess Qt makes is asked here.
    // Any other format than these two counts as interpreted.
    const bool plain = label->textFormat() == Qt::PlainText ||
                       (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
    return {label->text(), plain};
}

// Opens the real error box with `text` and reads what it shows.
ShownText ShowAndRead(const QString& text) {
    ShownText shown;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shown = ShownInBox(*box);
        box->button(QMessageBox::Ok)->click();
    });
    // Blocks until the action planted above has clicked OK, so `shown` is filled when it returns.
    ShowErrorBox(nullptr, text);
    return shown;
}

void ErrorReportTest::ErrorBoxShowsTheTextAsItStands_data() {
    QTest::addColumn<QString>("text");
    // Each row would look different if it were read as HTML: here the tags would vanish and the 5
    // would turn bold.
    QTest::newRow("tags") << QStringLiteral("'<b>5</b>' ist kein gültiger Integerwert.");
    QTest::newRow("image tag") << QStringLiteral(
        "'<img src=\"/etc/hostname\">' ist kein gültiger Fließkommawert.");
    // Read as HTML this would show '<1> &' instead of the typed characters.
    QTest::newRow("entities") << QStringLiteral("'&lt;1&gt; &amp;' ist kein gültiger Integerwert.");
    // HTML would fold the line break into a space.
    QTest::newRow("line break") << QStringLiteral("'1\n2' ist kein gültiger Integerwert.");
    // The tag comes only after 20000 digits, so looking at just the beginning of the text would
    // miss it.
    QTest::newRow("very long") << QStringLiteral("'") + QString(20000, u'9') +
                                      QStringLiteral("<br>' ist kein gültiger Integerwert.");
}

void ErrorReportTest::ErrorBoxShowsTheTextAsItStands() {
    QFETCH(QString, text);
    const ShownText shown = ShowAndRead(text);
    QCOMPARE(shown.text, text);
    // The comparison above is not enough: QLabel::text() returns the string as it was set even
    // when the label draws it as rich text.
    QVERIFY(shown.plain);
}

// The same through the window: the field's whole text, tags and all, quoted
// in the box the guard opens.
void ErrorReportTest::FieldTextWithTagsShowsInTheBoxAsTyped() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session);  // the real error box
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Find<QAction>(form, "Simulieren")->trigger();
    // Not an integer, so the run fails and its message quotes the input.
    Find<QLineEdit>(form, "Edit2")->setText(QStringLiteral("<b>5</b>"));
    ShownText shown;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shown = ShownInBox(*box);
        box->button(QMessageBox::Ok)->click();
    });
    Find<QPushButton>(form, "Button1")->click();
    QCOMPARE(shown.text, QStringLiteral("'<b>5</b>' ist kein gültiger Integerwert."));
    QVERIFY(shown.plain);
}

void ErrorReportTest::ResizeDuringAReportOpensNoSecondBox() {
    // While an error box is open the window can still be resized; the redraw
    // that fails again must wait for the box to close, not open a second box
    // over it.
    FakeClock clock;
    // `open` counts reports in progress, `deepest` the greatest nesting and `reports` the total.
    int open = 0, deepest = 0, reports = 0;
    // The report function is handed to the constructor before `form` can be used, so it reaches
    // the form through this pointer, set before the first command runs.
    TForm1* formPointer = nullptr;
    Session session(',', clock);
    TForm1 form(session, [&](const QString&) {
        ++open;
        ++reports;
        deepest = std::max(deepest, open);
        // Only the first report resizes. If each one did, every failed redraw would cause the
        // next.
        if (reports == 1) formPointer->resize(formPointer->width() + 20, formPointer->height());
        --open;
    });
    formPointer = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Find<QAction>(form, "Simulieren")->trigger();
    // A successful run comes first, because "Histogramm" is disabled until there is a list to
    // evaluate and triggering a disabled action does nothing.
    Find<QPushButton>(form, "Button1")->click();
    // A class width of 0 makes the histogram fail, both on the command and on the redraw after the
    // resize.
    Find<QLineEdit>(form, "Edit13")->setText("0");
    Find<QAction>(form, "Histogramm")->trigger();

    // One after the other, `open` goes 1, 0, 1, 0 and `deepest` stays 1; a report nested in the
    // first would make it 2.
    QCOMPARE(deepest, 1);
    QCOMPARE(reports, 2);  // the delayed redraw fails once more, after the box
}

// Creates the QApplication behind qApp and runs the slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
