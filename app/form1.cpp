#include "app/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "app/plot_surface.h"
#include "app/run_progress.h"
#include "app/text_pages.h"
#include "platform/raster_canvas.h"

TForm1::TForm1(Session& session, ErrorReporter reportError, QWidget* parent)
    : QMainWindow(parent), session_(session), reportError_(std::move(reportError)) {
    // An empty std::function counts as false, and calling one would throw.
    if (!reportError_) {
        reportError_ = [this](const QString& text) { ShowErrorBox(this, text); };
    }
    setWindowTitle(QStringLiteral("Kubeln 1.2"));
    // The order matters: ConnectHandlers dereferences the menu actions, Button1 and PaintBox1,
    // which the two calls before it create.
    CreateControls();
    CreateMenu();
    ConnectHandlers();
    // The design client area; the window system places the window.
    resize(801, 572 + menuBar()->sizeHint().height());
}

// Each menu item runs what the table says: its session command, or the
// printer, which the window works itself.
void TForm1::ConnectHandlers() {
    for (const MenuItemRow& row : kMenuItems) {
        QAction* item = menuItems_[IndexOf(row)];
        switch (row.kind) {
            case MenuItemKind::session:
                OnTriggered(item, row.command);
                break;
            case MenuItemKind::print:
                connect(item, &QAction::triggered, this,
                        [this] { Guarded([this] { Drucken1Click(); }); });
                break;
            case MenuItemKind::printerSetup:
                connect(item, &QAction::triggered, this,
                        [this] { Guarded([this] { druckeinrClick(); }); });
                break;
            case MenuItemKind::menu:
            case MenuItemKind::readout:
                break;
        }
    }
    OnMouse(&PlotPaintBox::MouseDown, &Session::PaintBox1MouseDown);
    OnMouse(&PlotPaintBox::MouseMove, &Session::PaintBox1MouseMove);
    OnMouse(&PlotPaintBox::MouseUp, &Session::PaintBox1MouseUp);
    connect(PaintBox1, &PlotPaintBox::Key, this,
            [this](const QString& name, bool shift, bool repeated) {
                if (const std::optional<PlotKey> key = PlotKeyOf(name.toStdString())) {
                    Guarded([&] { session_.PlotKeyDown(*this, *key, shift, repeated); });
                }
            });
    // The focus moves also while a command works (it gives the focus to the
    // page's first control, or hides the plot that had it): the session
    // hears of it once the command is done.
    connect(
        PaintBox1, &PlotPaintBox::KeyboardFocusIn, this,
        [this] { Guarded([this] { session_.PlotFocusIn(*this); }); }, Qt::QueuedConnection);
    connect(
        PaintBox1, &PlotPaintBox::FocusOut, this,
        [this] { Guarded([this] { session_.PlotFocusOut(*this); }); }, Qt::QueuedConnection);
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
}

// The session's handlers are called through std::invoke: GCC 12 with
// -fsanitize=undefined miscompiles the same call written with .* (the
// sanitizer build crashes in it).
void TForm1::OnTriggered(QAction* item, SessionCommand command) {
    connect(item, &QAction::triggered, this, [this, command] {
        Guarded([this, command] { std::invoke(command, session_, View()); });
    });
}

void TForm1::OnMouse(void (PlotPaintBox::*signal)(QPoint), MouseEvent event) {
    // The outer lambda outlives this call and copies `event`; the inner one may capture by
    // reference because RunGuarded runs it before returning.
    connect(PaintBox1, signal, this, [this, event](QPoint pointer) {
        Guarded([&] { std::invoke(event, session_, View(), Point{pointer.x(), pointer.y()}); });
    });
}

void TForm1::Guarded(const std::function<void()>& handler) {
    RunGuarded(handler, [this](const QString& text) { Report(text); });
}

void TForm1::Report(const QString& text) {
    {
        // The inner block ends before the postponed redraw below, so reportOpen_ is false again by
        // then. The scope guard also clears it when the reporter throws.
        reportOpen_ = true;
        const auto closed = qScopeGuard([this] { reportOpen_ = false; });
        reportError_(text);
    }
    // The flag is cleared before the redraw runs. If FormResize fails, Guarded enters Report
    // again, and a further round follows only if the window was resized during that second report.
    if (std::exchange(resizedDuringReport_, false)) {
        Guarded([this] { session_.FormResize(*this); });
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // However many resizes arrive while the report is open, the flag keeps just one redraw;
    // FormResize then works with the latest size.
    if (reportOpen_) {
        resizedDuringReport_ = true;
        return;
    }
    Guarded([this] { session_.FormResize(*this); });
}

// The window is locked while a long run works, by its progress window.
void TForm1::Button1Click() {
    // The callback refers to this local object, so it is valid only until the session's
    // Button1Click returns. The progress window is destroyed on leaving, also when the run stops
    // on an error.
    RunProgressWindow progress(this);
    session_.Button1Click(
        *this, [&progress](int64_t done, int64_t total) { return progress.Poll(done, total); });
}

// ---- Settings fields ------------------------------------------------------

std::string TForm1::Text(SettingField field) const {
    return settingEdits_[IndexOf(field)]->text().toStdString();
}

// The narrow field shows the text's leading digits.
void TForm1::SetText(SettingField field, const std::string& text) {
    QLineEdit* edit = settingEdits_[IndexOf(field)];
    edit->setText(QString::fromStdString(text));
    // setText leaves the cursor at the end, which would scroll a long text to its last characters.
    edit->setCursorPosition(0);
}

bool TForm1::Ticked(SettingSwitch box) const { return switchBoxes_[IndexOf(box)]->isChecked(); }

// ---- Control groups, menu item sets and the texts of commands --------------

void TForm1::ShowGroup(ControlGroup group, bool visible) {
    for (QWidget* member : groups_[static_cast<std::size_t>(group)]) member->setVisible(visible);
}

void TForm1::EnableOutputItems(bool enabled) {
    for (const char* name : kOutputItems) Item(name)->setEnabled(enabled);
}

void TForm1::ShowPlotMenuItems(bool visible) {
    for (const char* name : kPlotMenuItems) Item(name)->setVisible(visible);
}

void TForm1::EnableEvaluationItems() {
    for (const char* name : kEvaluationItems) Item(name)->setEnabled(true);
}

// The narrow field shows the number's leading digits.
void TForm1::ShowMeanValue(MeanField field, const std::string& text) {
    auto* edit = ControlNamed<QLineEdit>(MeanFieldName(field));
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

// The labels grow to fit their texts.
void TForm1::ShowRunTimes(const std::array<std::string, 3>& texts) {
    for (size_t i = 0; i < kRunTimeLabels.size(); ++i) {
        auto* label = ControlNamed<QLabel>(kRunTimeLabels[i]);
        label->setText(QString::fromStdString(texts[i]));
        label->adjustSize();
    }
}

void TForm1::ShowReadout(const ZoomReadout& readout) {
    QAction* x = Item(kReadoutItems[0]);
    QAction* y = Item(kReadoutItems[1]);
    x->setText(QString::fromStdString(readout.x));
    y->setText(QString::fromStdString(readout.y));
    PaintBox1->ShowReadout(x->text() + u' ' + y->text());
}

// ---- The plot surface and the text page -----------------------------------

WindowSize TForm1::OuterSize() const {
    // Unlike geometry(), frameGeometry() includes the title bar and the window borders.
    const QRect outer = frameGeometry();
    return {outer.width(), outer.height()};
}

Color TForm1::WindowTextColor() const {
    const QColor text = palette().color(QPalette::WindowText);
    return {static_cast<uint8_t>(text.red()), static_cast<uint8_t>(text.green()),
            static_cast<uint8_t>(text.blue())};
}

void TForm1::DrawOnNewPicture(int32_t width, int32_t height,
                              const std::function<void(Canvas&)>& draw) {
    const QSize size(width, height);
    // The old picture is replaced first, then both widgets take its size, and the marks go because
    // they belonged to the old drawing.
    Image1->SetPicture(RasterPicture(width, height, colors::kWhite));
    Image1->resize(size);
    PaintBox1->resize(size);
    PaintBox1->DropMarks();
    // An empty picture has nothing to draw on, so `draw` is not called; the widgets have their new
    // size all the same.
    if (Image1->Picture().IsEmpty()) return;

    // Drawing changes the picture after the immediate repaint; the screen
    // follows at the next update, also when the drawing stops on an error.
    const auto showDrawing = qScopeGuard([this] {
        Image1->update();
        PaintBox1->update();
    });
    RasterCanvas canvas(Image1->Picture());
    draw(canvas);
}

void TForm1::RepaintPlotNow() {
    // The marks go first so that the repaint no longer shows them. repaint() paints at once, where
    // update() would wait for the event loop.
    PaintBox1->DropMarks();
    Image1->repaint();
    PaintBox1->repaint();
}

// This is the widget's height, which DrawOnNewPicture sets; before the first picture it is the 1
// from CreatePlotSurface.
int32_t TForm1::PictureHeight() const { return Image1->height(); }

void TForm1::DrawMarks(const std::function<void(Canvas&)>& draw) { PaintBox1->DrawMarks(draw); }

void TForm1::ShowPlotDescription(const PlotDescription& description) {
    PaintBox1->ShowDescription(description);
}

void TForm1::ShowKeyboardPointer(std::optional<Point> at) {
    PaintBox1->ShowKeyboardPointer(at ? std::optional<QPoint>(QPoint(at->x, at->y)) : std::nullopt);
}

// The group's first control in the window's tab order; a group without a tab
// stop (the run-time labels, the text page, which is none) gives it to its
// first member.
void TForm1::FocusGroup(ControlGroup group) {
    const std::vector<QWidget*>& members = groups_[static_cast<std::size_t>(group)];
    if (members.empty()) return;
    const auto inGroup = [&](QWidget* widget) {
        return std::any_of(members.begin(), members.end(), [widget](QWidget* member) {
            return member == widget || member->isAncestorOf(widget);
        });
    };
    QWidget* target = members.front();
    for (QWidget* next = nextInFocusChain(); next != nullptr && next != this;
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus && inGroup(next)) {
            target = next;
            break;
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void TForm1::SetTextPageSize(WindowSize size) { Memo1->setGeometry(0, 0, size.width, size.height); }

void TForm1::FillTextPage(TextPage page) {
    // A page other than the author page gets the help text.
    if (page == TextPage::author) {
        FillAuthorPage(*Memo1);
    } else {
        FillHelpPage(*Memo1);
    }
}

void TForm1::Close() { close(); }
