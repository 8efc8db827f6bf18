#include "app/text_pages.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "platform/checked_math.h"

namespace {

void FillPage(QTextEdit& page, Qt::Alignment alignment, int points, const QStringList& lines) {
    page.clear();
    QFont font = page.font();
    font.setPointSize(points);
    page.setFont(font);
    page.setPlainText(lines.join(u'\n'));
    QTextCursor cursor(page.document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

}  // namespace

void FillAuthorPage(QTextEdit& page) {
    // A page narrower than 3 pixels would ask for a font of 0 points, which
    // no font has.
    const int points = std::max(fp::Round(static_cast<Extended>(page.width()) * 0.2), 1);
    FillPage(page, Qt::AlignHCenter, points, {QStringLiteral("Q.Z")});
}

void FillHelpPage(QTextEdit& page) { FillPage(page, Qt::AlignLeft, 12, HelpLines()); }

const QStringList& HelpLines() {
    static const QStringList lines = {
        QStringLiteral("Herzlichen Glückwunsch Sie sich im Besitz eines Programms von Q.Z."),
        QString(),
        QStringLiteral("Sie werden sich nun fragen: Was kann es?"),
        QString(),
        QStringLiteral("Ich sage es Ihnen:"),
        QString(),
        QStringLiteral("Es werden anhand von Zufallszahlen, die einem Würfeltest gleichkommen"),
        QStringLiteral("Auswertemöglichkeiten der Statistik angewand."),
        QStringLiteral(
            "Es wird entsprechend der \"Anzahl der Würfe\"=N eine Zufallszahl ermittelt,"),
        QStringLiteral("deren Wert zwischen 1 und 6 liegt. Es wird nun gezählt wie oft die "
                       "\"1\" , die \"2\" usw"),
        QStringLiteral(
            "vorkommen. Die dabei entstehenden Summen H[k] |k=1(1)6 werden mit der Theorie"),
        QStringLiteral("verglichen. Dies geschied durch T=Summe((H[k]- N*1/6)^2/(N*1/6)) |k=1(1)6"),
        QStringLiteral(
            "Dieses Experiment wird entsprechend der \"Anzahl der Experimente\" wiederholt."),
        QStringLiteral("Noch soviel, die Urliste ist die Liste aller \"T-Werte\". "),
        QString(),
        QStringLiteral("Die theoretischen Hintergründe für dieses Programm bitte ich sich"),
        QStringLiteral("aus der Vorlesung oder selbst zuerarbeiten. "),
    };
    return lines;
}
