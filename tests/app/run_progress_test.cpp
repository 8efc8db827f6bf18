// A long run shows a modal progress window and can be cancelled; a short one
// shows nothing.

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "form_test_support.h"

namespace {

// Counts the progress windows that get shown.
class ProgressWatcher : public QObject {
  public:
    int shown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched)) ++shown;
        return false;
    }
};

}  // namespace

class RunProgressTest : public QObject {
    Q_OBJECT

  private slots:
    void ShortRunShowsNoProgressWindow();
    void LongRunCanBeCancelledAndEndsLikeAFailedRun();
};

void RunProgressTest::ShortRunShowsNoProgressWindow() {
    FormUnderTest t;
    t.Show();
    ProgressWatcher watcher;
    qApp->installEventFilter(&watcher);
    t.Run();
    qApp->removeEventFilter(&watcher);
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(watcher.shown, 0);
    QVERIFY(t.Item("Statistik1")->isEnabled());
}

void RunProgressTest::LongRunCanBeCancelledAndEndsLikeAFailedRun() {
    FormUnderTest t;
    t.Show();
    t.Run();  // a first run, so that there is a list to lose
    QVERIFY(!t.State().urliste.Empty());
    t.Trigger("Simulieren");
    // Hours of work if nobody cancels; the ctest time-out is the backstop.
    t.Edit("Edit2")->setText("1000000");
    t.Edit("Edit3")->setText("1000000");
    auto* idealDie = Find<QCheckBox>(t.form, "CheckBox1");
    // A click as the window system delivers it, which modality can block.
    const auto clickIdealDie = [&t, idealDie] {
        QTest::mouseClick(t.form.windowHandle(), Qt::LeftButton, {},
                          idealDie->mapTo(&t.form, QPoint(8, idealDie->height() / 2)));
    };
    clickIdealDie();
    QVERIFY(!idealDie->isChecked());  // without a modal window, it reaches the box
    clickIdealDie();
    QVERIFY(idealDie->isChecked());

    QString cancelText;
    Qt::WindowModality modality = Qt::NonModal;
    bool blockedWindow = false;
    bool checkBoxKept = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        modality = dialog->windowModality();
        blockedWindow = dialog->parentWidget() == &t.form;
        // The window is locked: a click on the die's check box does nothing.
        clickIdealDie();
        checkBoxKept = idealDie->isChecked();
        auto* cancel = dialog->findChild<QPushButton*>();
        cancelText = cancel->text();
        cancel->click();
    });
    poll.start(20);
    Find<QPushButton>(t.form, "Button1")->click();  // returns when the run ends

    QCOMPARE(cancelText, QStringLiteral("Abbrechen"));
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(blockedWindow);
    QVERIFY(checkBoxKept);
    // Cancelled like a failed run, without an error box: the old list is
    // gone, the run panel stays.
    QVERIFY(t.reports.isEmpty());
    QVERIFY(t.State().urliste.Empty());
    QCOMPARE(t.VisibleGroups(), QStringList{"run panel"});
    QVERIFY(!QApplication::activeModalWidget());

    // The next run works as usual.
    t.Edit("Edit2")->setText("100");
    t.Edit("Edit3")->setText("300");
    Find<QPushButton>(t.form, "Button1")->click();
    QVERIFY(t.reports.isEmpty());
    QVERIFY(t.VisibleGroups().isEmpty());
    QVERIFY(!t.State().urliste.Empty());
}

QTEST_MAIN(RunProgressTest)
#include "run_progress_test.moc"
