/*
 * Starts the application and hands control to Qt's event loop; when exec returns, the window is
 * destroyed first, then the session.
 */
#include <QApplication>
#include <QThreadPool>

#include "app/application_setup.h"
#include "app/form1.h"
#include "session/session.h"
#include "sim/run_times.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication(app);
    LocalClock clock;
    Session session(LocaleDecimalSeparator(), clock);
    TForm1 Form1(session);
    Form1.show();
    KeepPaintingThreads(*QThreadPool::globalInstance());
    return app.exec();
}
