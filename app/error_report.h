#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows the text of a failed command to the user.
using ErrorReporter = std::function<void(const QString& text)>;

// The error box: modal, with the critical icon, one OK button and the
// application's name as its caption. The text is shown as plain text,
// character for character, whatever it holds.
void ShowErrorBox(QWidget* parent, const QString& text);

// Runs `command`. An error it raises stops it where it arose; whatever it did
// before stays, and `report` gets the text of the error box: the message,
// with a period appended when it ends in a letter or digit. Memory running
// out is reported as "Speicher reicht nicht aus". No exception leaves this
// function, so none can cross Qt's event loop.
void RunGuarded(const std::function<void()>& command, const ErrorReporter& report);
