#pragma once

// Drives the real main window: controls and menu items are found by their
// component names, commands run through the menu items' actions, errors are
// collected instead of shown.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/plot_surface.h"
#include "output/picture_image.h"
#include "session/session.h"
#include "sim/run_times.h"
#include "tests/support/fake_clock.h"

template <class T>
T* Find(QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// The six control groups by their members' names.
inline const std::map<std::string, std::vector<const char*>>& ControlGroups() {
    static const std::map<std::string, std::vector<const char*>> groups = {
        {"run panel", {"Label2", "Label3", "Edit2", "Edit3", "CheckBox1", "Button1"}},
        {"settings panel",
         {"Label1", "Label4", "Label5", "Label6", "Label7", "Label17", "Label18", "Edit1", "Edit4",
          "Edit5", "Edit6", "Edit7", "Edit12", "Edit13", "GroupBox3", "GroupBox4"}},
        {"mean-and-spread panel", {"GroupBox1", "GroupBox2"}},
        {"run-time labels", {"Label14", "Label15", "Label16"}},
        {"plot surface", {"Image1", "PaintBox1"}},
        {"text page", {"Memo1"}},
    };
    return groups;
}

// The window over a session of the test's own, which the test inspects.
struct FormUnderTest {
    explicit FormUnderTest(char decimalSeparator = ',')
        : session(decimalSeparator, clock),
          form(session, [this](const QString& text) { reports << text; }) {}

    const ProgramState& State() const { return session.State(); }

    // Shows the window with the given outer size (frame, title bar and menu
    // bar included).
    void Show(int outerWidth = 800, int outerHeight = 600) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ResizeOuter(outerWidth, outerHeight);
    }

    void ResizeOuter(int outerWidth, int outerHeight) {
        const QSize frame = form.frameGeometry().size() - form.size();
        form.resize(outerWidth - frame.width(), outerHeight - frame.height());
        QCoreApplication::processEvents();
        QCOMPARE(form.frameGeometry().size(), QSize(outerWidth, outerHeight));
    }

    // Makes the window no higher than the menu bar, 48 pixels outside, so the
    // plot surface has no pixel rows; false where the window cannot be made
    // that low.
    bool ShrinkToTheMenuBar() {
        // The layout keeps room for the menu bar; ask for less than it can give.
        form.setMinimumSize(0, 0);
        const QSize frame = form.frameGeometry().size() - form.size();
        form.resize(400, 48 - frame.height());
        QCoreApplication::processEvents();
        return form.frameGeometry().height() <= 48;
    }

    QAction* Item(const char* name) { return Find<QAction>(form, name); }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(form, name); }
    QLabel* Label(const char* name) { return Find<QLabel>(form, name); }
    QWidget* Control(const char* name) { return Find<QWidget>(form, name); }
    PlotImage* Image1() { return Find<PlotImage>(form, "Image1"); }
    // Image1's picture as a QImage of its own.
    QImage Picture() { return ImageOf(Image1()->Picture()); }
    PlotPaintBox* PaintBox1() { return Find<PlotPaintBox>(form, "PaintBox1"); }
    QTextEdit* Memo1() { return Find<QTextEdit>(form, "Memo1"); }

    // What PaintBox1 shows on screen.
    QImage ScreenShot() {
        return PaintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What PaintBox1 shows without marks: the picture, shifted one pixel to
    // the right and one up, on the window's background.
    QImage PlainScreen() {
        QImage screen(PaintBox1()->size(), QImage::Format_RGB32);
        screen.fill(PaintBox1()->palette().color(QPalette::Window));
        const QImage& picture = Picture();
        for (int y = 1; y < screen.height() && y - 1 < picture.height(); ++y) {
            for (int x = 0; x + 1 < picture.width() && x < screen.width(); ++x) {
                screen.setPixel(x, y, picture.pixel(x + 1, y - 1));
            }
        }
        return screen;
    }

    void Trigger(const char* item) { Item(item)->trigger(); }

    // "Simulieren", then the run button.
    void Run() {
        Trigger("Simulieren");
        Find<QPushButton>(form, "Button1")->click();
    }

    // The groups with at least one member shown.
    QStringList VisibleGroups() {
        QStringList visible;
        for (const auto& [group, members] : ControlGroups()) {
            for (const char* member : members) {
                if (!Control(member)->isHidden()) {
                    visible << QString::fromStdString(group);
                    break;
                }
            }
        }
        return visible;
    }

    // True when the members of every group are all shown or all hidden.
    bool GroupsWhole() {
        for (const auto& [group, members] : ControlGroups()) {
            for (const char* member : members) {
                if (Control(member)->isHidden() != Control(members.front())->isHidden()) {
                    return false;
                }
            }
        }
        return true;
    }

    FakeClock clock;
    QStringList reports;
    Session session;
    TForm1 form;
};

// A window after a run, showing the histogram.
struct HistogramWindow : FormUnderTest {
    HistogramWindow() {
        Show(800, 600);
        Run();
        Trigger("Histogramm");
    }
};

inline const std::vector<const char*>& EvaluationItems() {
    static const std::vector<const char*> items = {"Summenheufigkeit", "Histogramm", "mittestreu",
                                                   "fehler1", "Statistik1"};
    return items;
}

inline const std::vector<const char*>& OutputItems() {
    static const std::vector<const char*> items = {"Drucken1", "druckeinr", "speicher1", "saveas"};
    return items;
}

inline const std::vector<const char*>& PlotMenuItems() {
    static const std::vector<const char*> items = {"zoom", "xxx", "yyy"};
    return items;
}
