#pragma once

#include <QStringList>

class QTextEdit;

// The two pages the text page Memo1 shows. Each fill clears the page and
// builds it from scratch, so it follows the page's current width.

// "Urheber": the one line "Q.Z", centred, in a font of 0.2 points per pixel
// of the page's width (rounded, halves to even; at least 1 point).
void FillAuthorPage(QTextEdit& page);

// "Help": the help text, left-justified, 12 points.
void FillHelpPage(QTextEdit& page);

// The 17 lines of the help text.
const QStringList& HelpLines();
