/*
 * Fills one text widget with either page through a shared helper that sets font, text and
 * alignment.
 */
#include "app/text_pages.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "session/text_page_texts.h"

namespace {

void FillPage(QTextEdit& page, Qt::Alignment alignment, int points, const QStringList& lines) {
    page.clear();
    QFont font = page.font();
    font.setPointSize(points);
    page.setFont(font);
    page.setPlainText(lines.join(u'\n'));
    QTextCursor cursor(page.document());
    // Alignment belongs to each paragraph, and every line is one, so the whole document is
    // selected before merging.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

}  // namespace

void FillAuthorPage(QTextEdit& page) {
    FillPage(page, Qt::AlignHCenter, AuthorPagePoints(page.width()),
             {QString::fromUtf8(kAuthorLine)});
}

void FillHelpPage(QTextEdit& page) { FillPage(page, Qt::AlignLeft, kHelpPagePoints, HelpLines()); }

const QStringList& HelpLines() {
    // Built on the first call; the returned reference stays valid until the program ends.
    static const QStringList lines = [] {
        QStringList all;
        for (const char* line : kHelpLines) all.append(QString::fromUtf8(line));
        return all;
    }();
    return lines;
}
