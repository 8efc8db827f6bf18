// The application's name, icon and German Qt texts; the locale's decimal
// separator.

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "app/application_setup.h"

// Puts the running QApplication through SetUpApplication() and looks at what the user would see of
// it, then swaps Qt's default locale to see LocaleDecimalSeparator() follow it.
class ApplicationSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void NamesTheApplicationAndSpeaksGerman();
    void DecimalSeparatorComesFromTheLocale_data();
    void DecimalSeparatorComesFromTheLocale();
};

void ApplicationSetupTest::NamesTheApplicationAndSpeaksGerman() {
    QVERIFY(SetUpApplication(*qApp));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Kubeln"));
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(64, 64)));
    // A standard button gets its text when the box is created, so this box has to come after the
    // setup; "Abbrechen" appears only with Qt's German texts loaded.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

void ApplicationSetupTest::DecimalSeparatorComesFromTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
    // The same language as the first row with another country: a lookup by language alone would
    // give ','.
    QTest::newRow("Swiss German") << QLocale(QLocale::German, QLocale::Switzerland) << '.';
}

void ApplicationSetupTest::DecimalSeparatorComesFromTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(char, separator);
    // A default-constructed QLocale copies the current default, kept here to be put back at the
    // end.
    const QLocale before;
    QLocale::setDefault(locale);
    QCOMPARE(LocaleDecimalSeparator(), separator);
    QLocale::setDefault(before);
}

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
