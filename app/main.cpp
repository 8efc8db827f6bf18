#include <QApplication>

#include "app/application_setup.h"
#include "app/form1.h"
#include "sim/run_times.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication(app);
    LocalClock clock;
    TForm1 Form1(LocaleDecimalSeparator(), clock);
    Form1.show();
    return app.exec();
}
