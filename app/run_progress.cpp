/*
 * Throttles a run's progress calls by a clock started in the constructor and turns the few that
 * pass into dialog updates, event handling and a cancel check.
 */
#include "app/run_progress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace {
constexpr int64_t kShowAfterMs = 500;
constexpr int64_t kServeEveryMs = 50;
constexpr int kSteps = 1000;
}  // namespace

RunProgressWindow::RunProgressWindow(QWidget* owner) : owner_(owner) { sinceStart_.start(); }

RunProgressWindow::~RunProgressWindow() = default;

bool RunProgressWindow::Poll(int64_t done, int64_t total) {
    const int64_t now = sinceStart_.elapsed();
    // After a poll served at 500 ms, one at 530 ms returns true at once; a cancel shows only at a
    // served poll.
    if (now - lastServedMs_ < kServeEveryMs || now < kShowAfterMs) return true;
    lastServedMs_ = now;
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Die Experimente laufen …"),
                                                    QStringLiteral("Abbrechen"), 0, kSteps, owner_);
        dialog_->setWindowTitle(QGuiApplication::applicationDisplayName());
        dialog_->setWindowModality(Qt::WindowModal);
        // Reaching kSteps must not reset or hide the dialog while the run still polls.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    dialog_->setValue(total > 0 ? static_cast<int>(static_cast<double>(done) / total * kSteps) : 0);
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}
