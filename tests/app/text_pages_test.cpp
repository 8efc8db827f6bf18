// The author and help pages on the text page Memo1.

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "app/text_pages.h"
#include "form_test_support.h"

// Each test opens a page through its menu item on a fresh FormUnderTest and reads the result back
// from Memo1, so the tests can run alone or in any order.
class TextPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void AuthorFontFollowsTheOuterWidth_data();
    void AuthorFontFollowsTheOuterWidth();
    void HelpPageHoldsItsSeventeenLines();
    void TextPageTakesTheOuterSizeOnEveryResize();
    void TextPageHidesThePlot();
};

// The point size is a fifth of the outer width, rounded to the nearest: 812 / 5 = 162.4 gives 162
// and 813 / 5 = 162.6 gives 163. Cutting off the fraction would fail the last row.
void TextPagesTest::AuthorFontFollowsTheOuterWidth_data() {
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("points");
    QTest::newRow("800") << 800 << 160;
    QTest::newRow("812") << 812 << 162;
    QTest::newRow("813") << 813 << 163;
}

void TextPagesTest::AuthorFontFollowsTheOuterWidth() {
    QFETCH(int, outerWidth);
    QFETCH(int, points);
    FormUnderTest t;
    // The start width differs from each row's width, so a font set only when the page opens, 640 /
    // 5 = 128, would not pass.
    t.Show(640, 600);
    t.Trigger("verursacher1");
    // The page is rebuilt on every resize, its font following the width.
    t.ResizeOuter(outerWidth, 600);
    QTextEdit* memo = t.Memo1();
    QCOMPARE(memo->width(), outerWidth);
    QCOMPARE(memo->toPlainText(), QStringLiteral("Q.Z"));
    QCOMPARE(memo->font().pointSize(), points);
    QCOMPARE(memo->document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    QVERIFY(t.reports.isEmpty());
}

void TextPagesTest::HelpPageHoldsItsSeventeenLines() {
    FormUnderTest t;
    t.Show();
    // The author page comes first so that its large font and centred text would show up below if
    // the help page failed to replace them.
    t.Trigger("verursacher1");
    t.Trigger("Help1");
    QTextEdit* memo = t.Memo1();
    // Plain text has a line break between paragraphs only, not where a long line wraps, so the
    // count does not depend on the window's width.
    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines, HelpLines());
    QCOMPARE(lines.size(), 17);
    QList<int> lengths;
    for (const QString& line : lines) {
        if (!line.isEmpty()) lengths << line.size();
    }
    // These 13 lengths and the 4 empty lines make up the 17. They pin the text itself, which a
    // comparison with HelpLines() alone would not, and they count trailing spaces, as in the 44 of
    // the last line.
    QCOMPARE(lengths, (QList<int>{66, 40, 18, 69, 45, 73, 84, 77, 73, 76, 56, 65, 44}));
    for (int empty : {1, 3, 5, 14}) QVERIFY(lines[empty].isEmpty());
    QCOMPARE(lines[0],
             QStringLiteral("Herzlichen Glückwunsch Sie sich im Besitz eines Programms von Q.Z."));
    QCOMPARE(lines[13],
             QStringLiteral("Noch soviel, die Urliste ist die Liste aller \"T-Werte\". "));
    QCOMPARE(lines[16], QStringLiteral("aus der Vorlesung oder selbst zuerarbeiten. "));
    QCOMPARE(memo->font().pointSize(), 12);
    // Alignment belongs to each paragraph, so one left centred would go unnoticed if only the
    // first were checked.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignLeft);
    }

    // A narrow window wraps the long lines; the text stays the same.
    t.ResizeOuter(300, 600);
    QCOMPARE(memo->toPlainText().split(u'\n'), HelpLines());
    QVERIFY(memo->document()->documentLayout()->documentSize().width() <= memo->width());
    // lineCount() counts the rows on screen within one paragraph, here the first with its 66
    // characters.
    QVERIFY(memo->document()->findBlockByNumber(0).layout()->lineCount() > 1);
}

void TextPagesTest::TextPageTakesTheOuterSizeOnEveryResize() {
    FormUnderTest t;
    t.Show(700, 500);
    t.Trigger("Help1");
    // The text page takes the full outer height, without the 48 rows that the plot picture gives
    // up.
    QCOMPARE(t.Memo1()->geometry(), QRect(0, 0, 700, 500));
    t.ResizeOuter(900, 650);
    QCOMPARE(t.Memo1()->geometry(), QRect(0, 0, 900, 650));
    QCOMPARE(t.VisibleGroups(), QStringList{"text page"});
}

void TextPagesTest::TextPageHidesThePlot() {
    FormUnderTest t;
    t.Show();
    t.Run();
    // The completed plot turns the output and plot items on, so the checks below show that the
    // help page turns them off again.
    t.Trigger("Summenheufigkeit");
    t.Trigger("Help1");
    QCOMPARE(t.VisibleGroups(), QStringList{"text page"});
    for (const char* item : OutputItems()) QVERIFY(!t.Item(item)->isEnabled());
    for (const char* item : PlotMenuItems()) QVERIFY(!t.Item(item)->isVisible());
    QVERIFY(t.reports.isEmpty());
}

QTEST_MAIN(TextPagesTest)
#include "text_pages_test.moc"
