#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/raster_canvas.h"
#include "platform/raster_picture.h"
#include "session/plot_description.h"

// The plot surface: Image1 holds the plot picture, PaintBox1 lies over it and
// takes the mouse. The window never moves them: Image1 sits at (-1, 1) and
// PaintBox1 at (0, 0), so the picture appears one pixel to the left of and
// one pixel below the mouse surface. Only their sizes follow the picture.

// Image1: shows the plot picture stretched to its own size (the window keeps
// both the same, so one screen pixel per picture pixel); shows nothing while
// it has no picture.
class PlotImage : public QWidget {
    Q_OBJECT

  public:
    explicit PlotImage(QWidget* parent);

    const RasterPicture& Picture() const { return picture_; }
    RasterPicture& Picture() { return picture_; }
    // Replaces the picture; the screen follows at the next update.
    void SetPicture(RasterPicture picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RasterPicture picture_;
};

// PaintBox1: shows what the screen shows where it lies, that is Image1's
// picture (and the window's background where the picture does not reach),
// with the marks drawn on it on top. Marks are drawn on a copy of that screen
// content, so they never reach the picture, and any repaint from the picture
// (DropMarks) wipes them, as a repaint of the screen would.
//
// It reports the mouse in its own client coordinates, also without a button
// held. While the left button pressed on it is held, it reports the moves and
// the release wherever the pointer goes; with only other buttons held, only
// while the pointer is over it.
//
// It takes the keyboard's focus (by Tab or a click) and reports the keys
// that work the plot, by the names the browser gives them, and the focus
// coming from the keyboard and going. Over its screen content it shows the
// keyboard's pointer, a small cross, and while the keyboard works it a frame
// along its edges; neither is a mark or reaches the picture. A screen reader
// reads it as a chart (plot_accessible.h) with the plot's name, description
// and table, and the pointer readout as its value.
class PlotPaintBox : public QWidget {
    Q_OBJECT

  public:
    PlotPaintBox(const PlotImage& image, QWidget* parent);

    // The plot in words and numbers: the accessible name, description and
    // table.
    void ShowDescription(const PlotDescription& description);
    const PlotTable& Table() const { return table_; }
    // The pointer readout, as the chart's value; a screen reader hears of a
    // new one at most every kReadoutAnnounceMs, the last one always.
    void ShowReadout(const QString& readout);
    const QString& Readout() const { return readout_; }
    static constexpr int kReadoutAnnounceMs = 500;
    // The keyboard's pointer at a pixel, or out of sight.
    void ShowKeyboardPointer(std::optional<QPoint> at);

    // The screen content to draw marks on, as an image over the marks'
    // pixels; update() shows them.
    QImage& Screen();
    // Back to the plain picture: every mark is gone.
    void DropMarks();
    // Draws marks on the screen content and shows them. The drawing state
    // (pen, brush, font, pen mode) lasts as long as the paint box: whatever a
    // mark leaves set holds for the next one, also after the marks are gone.
    void DrawMarks(const std::function<void(Canvas&)>& draw);

  signals:
    void MouseDown(QPoint pointer);
    void MouseMove(QPoint pointer);
    void MouseUp(QPoint pointer);
    // "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Enter", " ",
    // "Escape"; whether Shift is held, whether the key repeats.
    void Key(const QString& name, bool shift, bool repeated);
    void KeyboardFocusIn();
    void FocusOut();
    // A readout was told to assistive technology.
    void ReadoutAnnounced(const QString& readout);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void PaintFromPicture(QPainter& painter) const;
    void PaintKeyboardMarks(QPainter& painter) const;
    bool Reaches(const QMouseEvent& event) const;
    void AnnounceReadout();

    const PlotImage& image_;
    RasterPicture marked_;   // empty while no mark is on screen
    QImage screen_;          // Qt's view of marked_'s pixels
    RasterCanvas marks_;     // draws on marked_
    bool leftHeld_ = false;  // the left button was pressed here and is held
    PlotTable table_;
    QString readout_;
    QTimer readoutQuiet_;          // runs while a new readout is not announced at once
    bool readoutWaiting_ = false;  // a readout came while it ran
    std::optional<QPoint> keyboardPointer_;
    bool keyboardFocus_ = false;  // the keyboard brought the focus or works the plot
};
