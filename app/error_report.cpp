#include "app/error_report.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <string>

#include "platform/error.h"

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), QString(),
                    QMessageBox::Ok, parent);
    // A message quotes field texts as the user typed them: shown as rich
    // text, "<b>5</b>" would show a bold 5 and an <img> tag would load a
    // file. The box shows every character as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

void RunGuarded(const std::function<void()>& command, const ErrorReporter& report) {
    std::string message;
    try {
        command();
        return;
    } catch (...) {
        message = CurrentErrorMessage();
    }
    try {
        report(QString::fromStdString(ReportText(message)));
    } catch (...) {
        // The box itself could not be made (memory is gone even for that):
        // there is nowhere left to tell the user, and the command has
        // stopped all the same.
    }
}
