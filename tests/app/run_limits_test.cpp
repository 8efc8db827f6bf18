// A long run in the real window under a per-user thread limit and under an
// address-space limit, each case in a program of its own: this test program
// again, started under the limit. Its progress window paints, the window
// answers while the run works, "Abbrechen" ends the run as a cancel does,
// and the program ends; or, where the values cannot be held, the run says
// "Speicher reicht nicht aus". A program that hangs is killed by the
// watchdog, and its case fails.

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <string>
#include <vector>

#include "app/application_setup.h"
#include "form_test_support.h"
#include "platform/messages.h"
#include "tests/support/limited_child.h"

namespace {

using namespace limited_child;

// How the limited program ends.
enum Outcome : int {
    kCancelled = 0,
    kOutOfMemory = 10,
    kNotPainted = 11,
    kNotCancelled = 12,
    kNotLimited = 13,
    kOtherReport = 14,
};

const char* const kChildMode = "--limited-run";
// A limited program takes about a second.
constexpr int kWatchdogSeconds = 30;

QString NameOf(int outcome) {
    switch (outcome) {
        case kCancelled:
            return QStringLiteral("painted, answered and cancelled");
        case kOutOfMemory:
            return QStringLiteral("\"Speicher reicht nicht aus\"");
        case kNotPainted:
            return QStringLiteral("no progress window painted");
        case kNotCancelled:
            return QStringLiteral("the run did not end as a cancel does");
        case kNotLimited:
            return QStringLiteral("the limit could not be set");
        case kOtherReport:
            return QStringLiteral("another error report");
    }
    return QStringLiteral("exit code %1").arg(outcome);
}

// The colours of a picture, up to a few.
int Colours(const QImage& picture) {
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height() && seen.size() < 8; ++y) {
        for (int x = 0; x < picture.width(); ++x) seen.insert(picture.pixel(x, y));
    }
    return static_cast<int>(seen.size());
}

// The limited program: the window as the program makes it, a run of hours,
// and a user who watches its progress window for a while and cancels it.
// `moreMebibytes` >= 0 limits the address space to that much more than the
// window has before the run.
int LimitedRun(int argc, char** argv, int moreMebibytes) {
    QApplication app(argc, argv);
    SetUpApplication(app);
    FormUnderTest t;
    t.Show(1600, 1200);
    KeepPaintingThreads(*QThreadPool::globalInstance());
    t.Trigger("Simulieren");
    t.Edit("Edit2")->setText("1000000");
    t.Edit("Edit3")->setText("1000000");
    if (moreMebibytes >= 0 && !AllowMoreAddressSpace(static_cast<uint64_t>(moreMebibytes) << 20)) {
        return kNotLimited;
    }

    int answersWhileShown = 0;
    bool painted = false;
    QString cancelText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // The window answers for a while; then it and the progress window
        // are drawn anew, as after they were covered, and the run cancelled.
        if (++answersWhileShown < 5) return;
        poll.stop();
        t.form.repaint();
        painted = Colours(dialog->grab().toImage()) > 2;
        auto* cancel = dialog->findChild<QPushButton*>();
        if (cancel) {
            cancelText = cancel->text();
            cancel->click();
        }
    });
    poll.start(20);
    Find<QPushButton>(t.form, "Button1")->click();  // returns when the run ends

    if (t.reports == QStringList{QString::fromUtf8(msg::kOutOfMemory) + "."}) return kOutOfMemory;
    if (!t.reports.isEmpty()) return kOtherReport;
    if (!painted) return kNotPainted;
    if (cancelText != QStringLiteral("Abbrechen") || !t.State().urliste.Empty() ||
        t.VisibleGroups() != QStringList{"run panel"}) {
        return kNotCancelled;
    }
    return kCancelled;
}

// Starts this program as the limited one, with a thread limit of
// `totalThreads` (its user's threads in all; 0 for none) and the address
// space `moreMebibytes` beyond the window's (-1 for no limit), and gives how
// it ended.
int OutcomeUnder(int totalThreads, int moreMebibytes) {
    QTemporaryDir runtime;  // a runtime folder the other user may own
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string space = std::to_string(moreMebibytes);
    const std::string runtimeDir = QDir::toNativeSeparators(runtime.path()).toStdString();
    const uid_t user = UnusedUserId();
    if (totalThreads > 0 && chown(runtimeDir.c_str(), user, user) != 0) return kNotLimited;
    // Everything the child needs is made before it is forked.
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                            "XDG_RUNTIME_DIR=" + runtimeDir, "HOME=" + runtimeDir};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(kChildMode),
                               const_cast<char*>(space.c_str()), nullptr};
    const auto limit = static_cast<rlim_t>(totalThreads);
    const int status = RunInChild(
        [&] {
            if (totalThreads > 0) {
                const rlimit threads{limit, limit};
                if (!BecomeUserOfItsOwn(user) || setrlimit(RLIMIT_NPROC, &threads) != 0) {
                    return static_cast<int>(kNotLimited);
                }
            }
            DieWithParent();
            execve(args[0], args.data(), envp.data());
            return 127;
        },
        kWatchdogSeconds);
    if (!WIFEXITED(status)) {
        qWarning("%s", DescribeStatus(status).c_str());
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

class RunLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void LongRunUnderAThreadLimitPaintsAnswersAndCancels_data();
    void LongRunUnderAThreadLimitPaintsAnswersAndCancels();
    void LongRunUnderAnAddressSpaceLimitPaintsAnswersAndCancels_data();
    void LongRunUnderAnAddressSpaceLimitPaintsAnswersAndCancels();
};

// The program's user may have from two threads (the window's and one for
// its painting) to more than a run asks for.
void RunLimitsTest::LongRunUnderAThreadLimitPaintsAnswersAndCancels_data() {
    QTest::addColumn<int>("threads");
    for (const int threads : {2, 3, 4, 5, 8, 13, 16, 40}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 threads").arg(threads))) << threads;
    }
}

void RunLimitsTest::LongRunUnderAThreadLimitPaintsAnswersAndCancels() {
    if (geteuid() != 0) QSKIP("needs root to start the program as a user of its own");
    QFETCH(int, threads);
    const int outcome = OutcomeUnder(threads, -1);
    QVERIFY2(outcome == kCancelled, qPrintable(NameOf(outcome)));
}

// From too little for the run's values to room for every thread.
void RunLimitsTest::LongRunUnderAnAddressSpaceLimitPaintsAnswersAndCancels_data() {
    QTest::addColumn<int>("mebibytes");
    for (const int mebibytes : {4, 12, 16, 24, 40, 80, 160, 400}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 MiB more").arg(mebibytes))) << mebibytes;
    }
}

void RunLimitsTest::LongRunUnderAnAddressSpaceLimitPaintsAnswersAndCancels() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizers' own mappings do not keep to an address-space limit");
#endif
    QFETCH(int, mebibytes);
    const int outcome = OutcomeUnder(0, mebibytes);
    // The values take 8 MB: below that the run cannot hold them.
    if (mebibytes >= 16) {
        QVERIFY2(outcome == kCancelled, qPrintable(NameOf(outcome)));
    } else {
        QVERIFY2(outcome == kCancelled || outcome == kOutOfMemory, qPrintable(NameOf(outcome)));
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kChildMode) {
        return LimitedRun(argc, argv, std::stoi(argv[2]));
    }
    QApplication app(argc, argv);
    RunLimitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "run_limits_test.moc"
