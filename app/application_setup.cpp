#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSemaphore>
#include <QThreadPool>
#include <QTranslator>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sim/thread_team.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

constexpr int kMostPaintingThreads = 2;

// Whether `count` threads can start now, side by side. They end as soon as
// all have started; an ended thread still counts against a thread limit
// until the system has reaped it, a moment later, and its entry in /proc
// goes last, so each is waited for: then its place is free again.
bool ThreadsCanStart(int count) {
#ifdef __linux__
    QSemaphore started;
    QSemaphore release;
    std::vector<std::thread> threads;
    std::vector<pid_t> ids(static_cast<size_t>(count));
    try {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                ids[static_cast<size_t>(i)] = gettid();
                started.release();
                release.acquire();
            });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    const bool all = static_cast<int>(threads.size()) == count;
    started.acquire(static_cast<int>(threads.size()));
    release.release(static_cast<int>(threads.size()));
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < threads.size(); ++i) {
        const std::string entry = "/proc/self/task/" + std::to_string(ids[i]);
        while (access(entry.c_str(), F_OK) == 0) std::this_thread::yield();
    }
    return all;
#else
    // Elsewhere no limit of this kind is met.
    (void)count;
    return true;
#endif
}

}  // namespace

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

int KeepPaintingThreads(QThreadPool& pool) {
    pool.setExpiryTimeout(-1);
    // Each thread holds its first task until all have been started, so that
    // every start makes a thread of its own instead of reusing one.
    auto hold = std::make_shared<QSemaphore>();
    int threads = 0;
    while (threads < kMostPaintingThreads && ThreadsCanStart(1 + kRoomForOthers)) {
        pool.setMaxThreadCount(++threads);
        pool.start([hold] {
            hold->acquire();
            hold->release();
        });
    }
    hold->release();
    pool.setMaxThreadCount(std::max(threads, 1));
    return threads;
}
