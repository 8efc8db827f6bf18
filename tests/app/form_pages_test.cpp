// The window shows the pages the session decides: the control groups and menu
// items on each page, the run button, the four values of "m und s" and the
// run times of "Statistik" on their widgets.

#include <QMenu>

#include "eval/mean_and_spread.h"
#include "form_test_support.h"
#include "platform/number_text.h"

namespace {

// What the window must look like after one menu command. Four of the pages share vmNone, so the
// mode alone does not identify a page; the visible group has to be compared too.
struct Page {
    // The action's object name, not its caption.
    const char* command;
    const char* group;  // the one visible group, or nullptr
    ViewMode mode;
    bool outputItems;    // enabled
    bool plotMenuItems;  // visible
};

// The order matters, because one window walks through the list: the step from "Statistik1" to
// "Summenheufigkeit" must switch the output and plot items on, and the step from "fehler1" to
// "verursacher1" must switch them off again.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"Simulieren", "run panel", ViewMode::vmNone, false, false},
        {"fenster", "settings panel", ViewMode::vmNone, false, false},
        {"mittestreu", "mean-and-spread panel", ViewMode::vmNone, false, false},
        {"Statistik1", "run-time labels", ViewMode::vmNone, false, false},
        {"Summenheufigkeit", "plot surface", ViewMode::vmCumulative, true, true},
        {"Histogramm", "plot surface", ViewMode::vmHistogram, true, true},
        {"fehler1", "plot surface", ViewMode::vmF1F2, true, true},
        {"verursacher1", "text page", ViewMode::vmAuthor, false, false},
        {"Help1", "text page", ViewMode::vmHelp, false, false},
    };
    return pages;
}

// What a page shows: every control's visibility, place and text, and the
// state of every menu item.
QStringList Snapshot(TForm1& form) {
    QStringList state;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        // Widgets without an object name are left out. One that stretches with the window would
        // otherwise make every resize look like a change.
        if (widget->objectName().isEmpty()) continue;
        QString text;
        // Labels, line edits and text edits give their text; for other widgets the last field
        // stays empty.
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
        if (auto* memo = qobject_cast<QTextEdit*>(widget)) text = memo->toPlainText();
        // isHidden() is the widget's own flag and does not depend on its parents. The text is
        // filled in last, so that a '%' followed by a digit in it is not taken for a placeholder.
        state << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                     .arg(widget->objectName())
                     .arg(widget->isHidden())
                     .arg(widget->x())
                     .arg(widget->y())
                     .arg(widget->width())
                     .arg(widget->height())
                     .arg(text);
    }
    for (QAction* item : form.findChildren<QAction*>()) {
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(item->objectName(), item->text())
                     .arg(item->isEnabled())
                     .arg(item->isVisible());
    }
    // Two snapshots are compared entry by entry, which works because findChildren() keeps its
    // order while no child is added or removed.
    return state;
}

}  // namespace

// Drives the window through FormUnderTest, which collects error texts in `reports` instead of
// opening a box. The tests therefore check that `reports` is empty after a command before they
// trust the widgets. The evaluation pages need a finished run first, as their menu items are
// disabled until then.
class FormPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void WidgetsShowTheSessionsPage();
    void RunEnablesTheEvaluationItemsAndLeavesTheEmptyPage();
    void ResizeChangesNothingOnPagesWithoutRedraw();
    void MeanAndSpreadShowsTheFourValues();
    void StatistikShowsTheRunTimes_data();
    void StatistikShowsTheRunTimes();
};

// Each page command shows on the widgets what the session decided: its one
// group, whole, and the item sets; the transitions between all pages are the
// session's tests.
void FormPagesTest::WidgetsShowTheSessionsPage() {
    FormUnderTest t;
    t.Show();
    // Without this run "mittestreu", "Statistik1" and the plot commands would be disabled and
    // would do nothing when triggered.
    t.Run();
    QVERIFY(t.reports.isEmpty());
    // All pages are visited in the same window without a reset, so anything a page leaves behind
    // shows up on the next one.
    for (const Page& page : Pages()) {
        t.Trigger(page.command);
        QVERIFY2(t.reports.isEmpty(), qPrintable(page.command + (": " + t.reports.join(' '))));
        // The whole list is compared, so a second group left visible fails as well.
        QCOMPARE(t.VisibleGroups(), QStringList{QString::fromLatin1(page.group)});
        QVERIFY2(t.GroupsWhole(), page.command);
        QCOMPARE(t.State().viewMode, page.mode);
        for (const char* item : OutputItems()) {
            QCOMPARE(t.Item(item)->isEnabled(), page.outputItems);
        }
        for (const char* item : PlotMenuItems()) {
            QCOMPARE(t.Item(item)->isVisible(), page.plotMenuItems);
        }
        // Once a run is done these items stay enabled on every page, including those without a
        // plot.
        for (const char* item : EvaluationItems()) QVERIFY(t.Item(item)->isEnabled());
    }
}

void FormPagesTest::RunEnablesTheEvaluationItemsAndLeavesTheEmptyPage() {
    FormUnderTest t;
    t.Show();
    t.Trigger("Simulieren");
    QCOMPARE(t.VisibleGroups(), QStringList{"run panel"});
    for (const char* item : EvaluationItems()) QVERIFY(!t.Item(item)->isEnabled());

    // The button is clicked directly so that the state just before the run, with the panel up and
    // the items disabled, could be checked first.
    Find<QPushButton>(t.form, "Button1")->click();
    QVERIFY(t.reports.isEmpty());
    QVERIFY(t.VisibleGroups().isEmpty());
    QCOMPARE(t.State().viewMode, ViewMode::vmNone);
    // The list holds one value more than the number of experiments: Edit3 starts at 300, which
    // gives 301.
    QCOMPARE(t.State().urliste.Size(), int64_t{301});
    for (const char* item : EvaluationItems()) QVERIFY(t.Item(item)->isEnabled());
    for (const char* item : OutputItems()) QVERIFY(!t.Item(item)->isEnabled());

    // A second run from a plot page: the items stay enabled, the page is
    // empty again and no plot is drawn.
    t.Trigger("Summenheufigkeit");
    t.Edit("Edit3")->setText("10");
    t.Run();
    QVERIFY(t.reports.isEmpty());
    QVERIFY(t.VisibleGroups().isEmpty());
    QCOMPARE(t.State().viewMode, ViewMode::vmNone);
    // With 10 experiments the list has 11 values, so the new run replaces the old list; appending
    // would give 312.
    QCOMPARE(t.State().urliste.Size(), int64_t{11});
    for (const char* item : EvaluationItems()) QVERIFY(t.Item(item)->isEnabled());
}

void FormPagesTest::ResizeChangesNothingOnPagesWithoutRedraw() {
    FormUnderTest t;
    t.Show();
    // Takes a snapshot, makes the window larger both ways and expects the same snapshot again.
    const auto resizeKeepsEverything = [&t](const char* page) {
        const QStringList before = Snapshot(t.form);
        t.form.resize(t.form.width() + 37, t.form.height() + 23);
        // Lets pending resize, layout and timer events run, so that a delayed redraw would show in
        // the second snapshot.
        QCoreApplication::processEvents();
        QCOMPARE(Snapshot(t.form), before);
        QVERIFY2(t.reports.isEmpty(), page);
    };
    resizeKeepsEverything("start");
    t.Trigger("Simulieren");
    resizeKeepsEverything("Simulieren");
    // The run leaves the empty page and also enables the items the loop below triggers.
    Find<QPushButton>(t.form, "Button1")->click();
    resizeKeepsEverything("empty");
    // The plot and text pages are not in this list, only pages whose view mode is vmNone.
    for (const char* command : {"fenster", "mittestreu", "Statistik1"}) {
        t.Trigger(command);
        resizeKeepsEverything(command);
    }
}

void FormPagesTest::MeanAndSpreadShowsTheFourValues() {
    FormUnderTest t;
    t.Show();
    t.Run();
    t.Trigger("mittestreu");
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(t.VisibleGroups(), QStringList{"mean-and-spread panel"});

    // The expected values are computed anew from the session's own list, with the start values of
    // the form: class width 1 and 300 experiments. The comparison is therefore exact although the
    // throws differ.
    const ClassFrequencies classes = BuildClassFrequencies(t.State().urliste.Values(), 1, 300);
    const MeanAndSpread values = ComputeMeanAndSpread(t.State().urliste.Values(), classes, 300);
    const auto text = [](double value) {
        return QString::fromStdString(FormatGeneral(value, 15, ','));
    };
    QCOMPARE(t.Edit("Edit8")->text(), text(values.listMean));
    QCOMPARE(t.Edit("Edit10")->text(), text(values.listSpread));
    QCOMPARE(t.Edit("Edit9")->text(), text(values.classMean));
    QCOMPARE(t.Edit("Edit11")->text(), text(values.classSpread));
    // Near the law's 5 and 10, and written with the decimal comma.
    QVERIFY(std::abs(values.listMean - 5) < 1);
    QVERIFY(std::abs(values.listSpread - 10) < 4);
    QVERIFY(t.Edit("Edit8")->text().contains(u','));
    // The narrow fields show the leading digits of the long numbers.
    for (const char* field : {"Edit8", "Edit9", "Edit10", "Edit11"}) {
        // A line edit scrolls to its cursor, and setText() leaves that at the end, so it has to be
        // moved to 0 or the field would show the last digits.
        QCOMPARE(t.Edit(field)->cursorPosition(), 0);
    }
    QVERIFY(!t.Edit("Edit8")->text().contains(u'.'));
}

void FormPagesTest::StatistikShowsTheRunTimes_data() {
    // Three clock readings in milliseconds: a, b and c give the throwing time b - a, the sorting
    // time c - b and the total c - a. A difference of 0 is written "< 1ms".
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("all below a millisecond")
        << QList<int>{5000, 5000, 5000}
        << QStringList{QStringLiteral("Würfelzeit< 1ms"), QStringLiteral("Sortierzeit< 1ms"),
                       QStringLiteral("Simulationszeit< 1ms")};
    // 1000 - 1000 = 0 for the throws, 1016 - 1000 = 16 for the sort and 1016 - 1000 = 16 in total.
    QTest::newRow("a sort of 16 ms")
        << QList<int>{1000, 1000, 1016}
        << QStringList{QStringLiteral("Würfelzeit< 1ms"), QStringLiteral("Sortierzeit= 16ms"),
                       QStringLiteral("Simulationszeit= 16ms")};
    // The clock starts again at 0 after 86399999, and the differences are shown as they come out:
    // 86399999 - 86399990 = 9, 10 - 86399999 = -86399989 and 10 - 86399990 = -86399980.
    QTest::newRow("across midnight") << QList<int>{86399990, 86399999, 10}
                                     << QStringList{QStringLiteral("Würfelzeit= 9ms"),
                                                    QStringLiteral("Sortierzeit= -86399989ms"),
                                                    QStringLiteral("Simulationszeit= -86399980ms")};
}

void FormPagesTest::StatistikShowsTheRunTimes() {
    QFETCH(QList<int>, times);
    QFETCH(QStringList, texts);
    FormUnderTest t;
    t.Show();
    // Set just before the run, so that its readings are the ones this row describes.
    t.clock.times.assign(times.begin(), times.end());
    t.Run();
    t.Trigger("Statistik1");
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(t.VisibleGroups(), QStringList{"run-time labels"});
    const char* labels[] = {"Label14", "Label15", "Label16"};
    // Labels and texts go together by index: throwing, sorting, total.
    for (int i = 0; i < 3; ++i) {
        QLabel* label = t.Label(labels[i]);
        QCOMPARE(label->text(), texts[i]);
        // The label grows to fit its text.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(texts[i]));
    }
}

QTEST_MAIN(FormPagesTest)
#include "form_pages_test.moc"
