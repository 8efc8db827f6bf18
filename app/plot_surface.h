#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/raster_canvas.h"
#include "platform/raster_picture.h"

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
class PlotPaintBox : public QWidget {
    Q_OBJECT

  public:
    PlotPaintBox(const PlotImage& image, QWidget* parent);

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

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void PaintFromPicture(QPainter& painter) const;
    bool Reaches(const QMouseEvent& event) const;

    const PlotImage& image_;
    RasterPicture marked_;   // empty while no mark is on screen
    QImage screen_;          // Qt's view of marked_'s pixels
    RasterCanvas marks_;     // draws on marked_
    bool leftHeld_ = false;  // the left button was pressed here and is held
};
