// Saving the plot picture through the real window: "Speichern unter" with the
// save dialog driven as a user drives it, "Speichern" with and without a
// remembered name, and what the files hold.

#include <sys/resource.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdint>
#include <utility>

#include "app/application_setup.h"
#include "form_test_support.h"

namespace {

constexpr int kBitmap = 0;
constexpr int kMetafile = 1;
constexpr int kKeepEntry = -1;

// What the save dialog showed when it opened.
struct SaveDialogVisit {
    bool shown = false;
    QString objectName;
    QString title;
    QStringList entries;
    QString entry;
    QString name;
    QString folder;
    QStringList buttons;
};

QString WithoutMnemonic(QString text) { return text.remove(u'&'); }

// Answers the next save dialog as a user would: types `name` into the name
// field unless it is null, then picks entry `entry` unless it is kKeepEntry,
// then presses "Speichern" (save) or "Abbrechen". Any other modal box that
// opens meanwhile, such as a question before replacing a file, is recorded
// and dismissed, and the save dialog is then cancelled, so the command
// always comes to an end.
class SaveDialogAnswer {
  public:
    SaveDialogAnswer(QString name, int entry, bool save)
        : name_(std::move(name)), entry_(entry), save_(save) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(10);
    }

    SaveDialogVisit visit;
    QStringList otherBoxes;

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            otherBoxes << box->text();
            box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible()) return;
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (visit.shown) {
            Press(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        Record(*dialog);
        if (!name_.isNull()) dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name_);
        if (entry_ != kKeepEntry) PickEntry(*dialog->findChild<QComboBox*>("fileTypeCombo"));
        Press(buttons->button(save_ ? QDialogButtonBox::Save : QDialogButtonBox::Cancel));
    }

    // Presses the button once this poll has returned: a box that opens from
    // the press then meets the next poll, which a box opened within this
    // poll would not (a timer does not fire while its own handler runs).
    static void Press(QAbstractButton* button) {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    void Record(QFileDialog& dialog) {
        visit.shown = true;
        visit.objectName = dialog.objectName();
        visit.title = dialog.windowTitle();
        const auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
        for (int i = 0; i < combo->count(); ++i) visit.entries << combo->itemText(i);
        visit.entry = combo->currentText();
        visit.name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        visit.folder = dialog.directory().absolutePath();
        for (QAbstractButton* button :
             dialog.findChild<QDialogButtonBox*>("buttonBox")->buttons()) {
            visit.buttons << WithoutMnemonic(button->text());
        }
        visit.buttons.sort();
    }

    // The way a user picks: from the keyboard, which the dialog sees as a
    // choice of the user's (a changed entry swaps the typed extension).
    void PickEntry(QComboBox& combo) {
        QTest::keyClick(&combo, Qt::Key_Home);
        for (int i = 0; i < entry_; ++i) QTest::keyClick(&combo, Qt::Key_Down);
    }

    QString name_;
    int entry_;
    bool save_;
    QTimer poll_;
};

// The file read back as a picture in the plot picture's own format.
QImage ReadBack(const QString& path) {
    QImage image;
    if (!image.load(path, "BMP")) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteContents(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

uint32_t LittleEndian32(const QByteArray& bytes, int at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// Lowers the process's limit on the size of a file it writes for as long as
// it lives, so that writing a larger file fails part way as on a full disk.
// The signal the kernel sends on such a write is ignored: the write just
// fails.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace

class OutputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void SaveAsAsksInGermanAndWritesThePicture();
    void SaveAsWritesThePictureNotTheMarks();
    void ChosenEntryAndNameGiveTheFileName_data();
    void ChosenEntryAndNameGiveTheFileName();
    void SpeichernWithoutANameAsksFirst();
    void SpeichernOverwritesAfterARedrawWithoutAQuestion_data();
    void SpeichernOverwritesAfterARedrawWithoutAQuestion();
    void ExistingFileIsReplacedWithoutAQuestion();
    void CancelWritesNothingAndKeepsTheName_data();
    void CancelWritesNothingAndKeepsTheName();
    void BackToTheViewClearsTheNameTheDialogOffersItAgain();
    void FileThatCannotBeCreatedKeepsTheNewName();
    void WriteFailingPartWayIsReported();
    void PipeIsRefusedAndStaysAPipe();
    void PictureWithoutRowsIsSavedAsAnEmptyBitmap();

  private:
    QTemporaryDir dir_;
};

void OutputTest::initTestCase() {
    QVERIFY(SetUpApplication(*qApp));
    QVERIFY(dir_.isValid());
}

void OutputTest::SaveAsAsksInGermanAndWritesThePicture() {
    HistogramWindow t;
    const QString path = dir_.filePath("first.bmp");
    SaveDialogAnswer answer(path, kKeepEntry, true);
    t.Trigger("saveas");

    QVERIFY(answer.visit.shown);
    QCOMPARE(answer.visit.objectName, QStringLiteral("SaveDialog1"));
    QCOMPARE(answer.visit.title, QStringLiteral("Speichern unter"));
    QCOMPARE(answer.visit.buttons, (QStringList{"Abbrechen", "Speichern"}));
    QCOMPARE(answer.visit.entries, (QStringList{"Bitmap (bmp)", "metafile(wmf)"}));
    QCOMPARE(answer.visit.entry, QStringLiteral("Bitmap (bmp)"));
    QCOMPARE(answer.visit.name, QString());
    QVERIFY(answer.otherBoxes.isEmpty());
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));

    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);
    const QByteArray bytes = Contents(path);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(LittleEndian32(bytes, 14), 40u);  // the Windows info header
    QCOMPARE(ReadBack(path), t.Picture());
    // The output commands leave the page as it was.
    QCOMPARE(t.State().viewMode, ViewMode::vmHistogram);
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
}

void OutputTest::SaveAsWritesThePictureNotTheMarks() {
    HistogramWindow t;
    {
        QPainter painter(&t.PaintBox1()->Screen());
        painter.fillRect(100, 100, 300, 200, Qt::yellow);
    }
    t.PaintBox1()->update();
    const QString path = dir_.filePath("unmarked.bmp");
    SaveDialogAnswer answer(path, kKeepEntry, true);
    t.Trigger("saveas");

    QVERIFY(answer.visit.shown);
    const QImage saved = ReadBack(path);
    QCOMPARE(saved, t.Picture());
    QVERIFY(saved.pixel(250, 200) != QColor(Qt::yellow).rgb());
}

void OutputTest::ChosenEntryAndNameGiveTheFileName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("written");
    // The file is a BMP file whatever its name says.
    QTest::newRow("metafile entry, .wmf name") << "plot.wmf" << kMetafile << "plot.wmf";
    QTest::newRow("bitmap entry, .wmf name") << "plot.wmf" << kKeepEntry << "plot.wmf";
    // A name without an extension gets the default one under either entry.
    QTest::newRow("bitmap entry, bare name") << "plot" << kBitmap << "plot.bmp";
    QTest::newRow("metafile entry, bare name") << "plot" << kMetafile << "plot.bmp";
    // Picking the other entry swaps the extension of the typed name.
    QTest::newRow("metafile picked after .bmp") << "plot.bmp" << kMetafile << "plot.wmf";
    QTest::newRow("other extension kept") << "plot.png" << kKeepEntry << "plot.png";
}

void OutputTest::ChosenEntryAndNameGiveTheFileName() {
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, written);
    QTemporaryDir dir;
    HistogramWindow t;
    SaveDialogAnswer answer(dir.filePath(typed), entry, true);
    t.Trigger("saveas");

    QVERIFY(answer.visit.shown);
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(QString::fromStdString(t.State().currentFileName), dir.filePath(written));
    QVERIFY(Contents(dir.filePath(written)).startsWith("BM"));
    QCOMPARE(ReadBack(dir.filePath(written)), t.Picture());
}

void OutputTest::SpeichernWithoutANameAsksFirst() {
    HistogramWindow t;
    const QString path = dir_.filePath("asked.bmp");
    {
        SaveDialogAnswer answer(path, kKeepEntry, true);
        t.Trigger("speicher1");
        QVERIFY(answer.visit.shown);
        QCOMPARE(answer.visit.title, QStringLiteral("Speichern unter"));
    }
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);
    QCOMPARE(ReadBack(path), t.Picture());

    // With the name set, "Speichern" asks nothing.
    QFile::remove(path);
    SaveDialogAnswer answer(QString(), kKeepEntry, false);
    t.Trigger("speicher1");
    QVERIFY(!answer.visit.shown);
    QCOMPARE(ReadBack(path), t.Picture());
}

void OutputTest::SpeichernOverwritesAfterARedrawWithoutAQuestion_data() {
    QTest::addColumn<QString>("redraw");
    QTest::newRow("same view with another xmax") << "xmax";
    QTest::newRow("resized window") << "resize";
    QTest::newRow("zoomed in") << "zoom";
}

void OutputTest::SpeichernOverwritesAfterARedrawWithoutAQuestion() {
    QFETCH(QString, redraw);
    HistogramWindow t;
    const QString path = dir_.filePath("overwritten-" + redraw + ".bmp");
    {
        SaveDialogAnswer answer(path, kKeepEntry, true);
        t.Trigger("saveas");
        QVERIFY(answer.visit.shown);
    }
    const QImage before = t.Picture();
    QCOMPARE(ReadBack(path), before);

    if (redraw == "xmax") {
        t.Edit("Edit4")->setText("10");
        t.Trigger("Histogramm");
    } else if (redraw == "resize") {
        t.ResizeOuter(700, 500);
    } else {
        // "In", then a click on the plot, through the window as a pointer.
        t.Trigger("In1");
        const QPoint centre = t.PaintBox1()->rect().center();
        QTest::mouseClick(t.form.windowHandle(), Qt::LeftButton, {},
                          t.form.windowHandle()->mapFromGlobal(t.PaintBox1()->mapToGlobal(centre)));
    }
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QVERIFY(t.Picture() != before);
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);

    SaveDialogAnswer answer(QString(), kKeepEntry, false);
    t.Trigger("speicher1");
    QVERIFY(!answer.visit.shown);
    QVERIFY(answer.otherBoxes.isEmpty());
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(ReadBack(path), t.Picture());
}

void OutputTest::ExistingFileIsReplacedWithoutAQuestion() {
    HistogramWindow t;
    const QString path = dir_.filePath("existing.bmp");
    WriteContents(path, QByteArray(5000000, 'x'));
    SaveDialogAnswer answer(path, kKeepEntry, true);
    t.Trigger("saveas");

    QVERIFY(answer.visit.shown);
    QVERIFY2(answer.otherBoxes.isEmpty(), qPrintable(answer.otherBoxes.join(' ')));
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(ReadBack(path), t.Picture());
    QCOMPARE(QFileInfo(path).size(), 54 + 2400 * 552);  // nothing of the old file is left
}

void OutputTest::CancelWritesNothingAndKeepsTheName_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("Speichern unter") << "saveas" << dir_.filePath("kept.bmp");
    QTest::newRow("Speichern without a name") << "speicher1" << QString();
}

void OutputTest::CancelWritesNothingAndKeepsTheName() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    HistogramWindow t;
    if (!name.isEmpty()) {
        // A name chosen before, whose file is gone since.
        SaveDialogAnswer chosen(name, kKeepEntry, true);
        t.Trigger("saveas");
        QVERIFY(chosen.visit.shown);
        QVERIFY(QFile::remove(name));
    }
    const QString typed = dir_.filePath("cancelled.bmp");
    SaveDialogAnswer answer(typed, kKeepEntry, false);
    t.Trigger(command.toLatin1().constData());

    QVERIFY(answer.visit.shown);
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(QString::fromStdString(t.State().currentFileName), name);
    QVERIFY(!QFile::exists(typed));
    QVERIFY(name.isEmpty() || !QFile::exists(name));
}

void OutputTest::BackToTheViewClearsTheNameTheDialogOffersItAgain() {
    QTemporaryDir folder;
    HistogramWindow t;
    const QString path = folder.filePath("chosen.wmf");
    {
        SaveDialogAnswer answer(path, kMetafile, true);
        t.Trigger("saveas");
        QVERIFY(answer.visit.shown);
    }
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);
    const QByteArray saved = Contents(path);

    t.Trigger("mittestreu");
    t.Trigger("Histogramm");
    QCOMPARE(QString::fromStdString(t.State().currentFileName), QString());

    // "Speichern" asks again; the dialog offers the last chosen name, in its
    // folder, under the last chosen entry.
    SaveDialogAnswer answer(QString(), kKeepEntry, false);
    t.Trigger("speicher1");
    QVERIFY(answer.visit.shown);
    QCOMPARE(answer.visit.name, QStringLiteral("chosen.wmf"));
    QCOMPARE(answer.visit.folder, QDir(folder.path()).absolutePath());
    QCOMPARE(answer.visit.entry, QStringLiteral("metafile(wmf)"));
    QCOMPARE(Contents(path), saved);
    QCOMPARE(QString::fromStdString(t.State().currentFileName), QString());
}

void OutputTest::FileThatCannotBeCreatedKeepsTheNewName() {
    HistogramWindow t;
    const QString path = dir_.filePath("no such folder/plot.bmp");
    const QString message = "Datei " + path + " kann nicht erstellt werden.";
    {
        SaveDialogAnswer answer(path, kKeepEntry, true);
        t.Trigger("saveas");
        QVERIFY(answer.visit.shown);
    }
    QCOMPARE(t.reports, QStringList{message});
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);

    // "Speichern" tries the same path again, without a dialog.
    SaveDialogAnswer answer(QString(), kKeepEntry, false);
    t.Trigger("speicher1");
    QVERIFY(!answer.visit.shown);
    QCOMPARE(t.reports, (QStringList{message, message}));
}

void OutputTest::WriteFailingPartWayIsReported() {
    HistogramWindow t;
    const QString path = dir_.filePath("cut-short.bmp");
    const QByteArray old("an older file");
    WriteContents(path, old);
    {
        SaveDialogAnswer answer(path, kKeepEntry, true);
        const FileSizeLimit limit(4096);  // the picture takes about 1.3 MB
        t.Trigger("saveas");
        QVERIFY(answer.visit.shown);
    }
    QCOMPARE(t.reports, QStringList{"Stream-Write-Fehler."});
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);
    // The file is replaced only by a complete picture.
    QCOMPARE(Contents(path), old);
    QCOMPARE(QDir(dir_.path()).entryList({"cut-short*"}, QDir::Files | QDir::Hidden),
             QStringList{"cut-short.bmp"});

    t.Trigger("speicher1");
    QCOMPARE(t.reports.size(), 1);
    QCOMPARE(ReadBack(path), t.Picture());
}

// A pipe under the chosen name is no picture file: the save refuses it as a
// file that cannot be created, without waiting for a reader and without
// putting a file in its place.
void OutputTest::PipeIsRefusedAndStaysAPipe() {
    HistogramWindow t;
    const QString path = dir_.filePath("pipe.bmp");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    {
        SaveDialogAnswer answer(path, kKeepEntry, true);
        t.Trigger("saveas");
        QVERIFY(answer.visit.shown);
    }
    QCOMPARE(t.reports, QStringList{"Datei " + path + " kann nicht erstellt werden."});
    QCOMPARE(QString::fromStdString(t.State().currentFileName), path);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!QFileInfo(path).isFile());
}

// A window no higher than the menu bar has a picture without rows. Saving
// writes it as it is: a BMP file of 0 x 0 pixels, headers only.
void OutputTest::PictureWithoutRowsIsSavedAsAnEmptyBitmap() {
    HistogramWindow t;
    if (!t.ShrinkToTheMenuBar()) QSKIP("the window cannot be made that low here");
    QVERIFY(t.Picture().isNull());
    QVERIFY(t.Item("saveas")->isEnabled());

    const QString path = dir_.filePath("empty.bmp");
    SaveDialogAnswer answer(path, kKeepEntry, true);
    t.Trigger("saveas");
    QVERIFY(answer.visit.shown);
    QVERIFY(t.reports.isEmpty());
    const QByteArray bytes = Contents(path);
    QCOMPARE(bytes.size(), 54);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(LittleEndian32(bytes, 2), 54u);  // file size
    QCOMPARE(LittleEndian32(bytes, 18), 0u);  // width
    QCOMPARE(LittleEndian32(bytes, 22), 0u);  // height
    QCOMPARE(LittleEndian32(bytes, 34), 0u);  // pixel bytes
}

QTEST_MAIN(OutputTest)
#include "output_test.moc"
