/*
 * Prepares the QApplication with its names, icon and Qt's German texts, and reduces the locale's
 * decimal separator to one ASCII character.
 */
#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Kubeln"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kubeln"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kubeln.png")));
    // installTranslator takes no ownership, so the application owns the translator as its parent.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

char LocaleDecimalSeparator() {
    const QString separator = QLocale().decimalPoint();
    // A comma (0x2C) passes; the Arabic separator U+066B is not below 0x80 and gives the point.
    if (separator.size() == 1 && separator.front().unicode() < 0x80) {
        return separator.front().toLatin1();
    }
    return '.';
}
