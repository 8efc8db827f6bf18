#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

// Keeps a long run answerable. Once a run has taken half a second, a progress
// window with an "Abbrechen" button appears, modal to the owner window, so
// the window stays locked (the run's inputs cannot change) while the user
// can still watch and cancel. From then on each poll serves the event loop,
// but at most every 50 ms, so polling costs the throw loop next to nothing.
// Before the window appears no event is served at all.
class RunProgressWindow {
  public:
    explicit RunProgressWindow(QWidget* owner);
    ~RunProgressWindow();
    RunProgressWindow(const RunProgressWindow&) = delete;
    RunProgressWindow& operator=(const RunProgressWindow&) = delete;

    // The run's progress hook: `done` of `total` work done; false once the
    // user has cancelled.
    bool Poll(int64_t done, int64_t total);

  private:
    QWidget* owner_;
    QElapsedTimer sinceStart_;
    int64_t lastServedMs_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};
