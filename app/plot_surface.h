#pragma once

#include <QImage>
#include <QWidget>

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

    const QImage& Picture() const { return picture_; }
    QImage& Picture() { return picture_; }
    // Replaces the picture; the screen follows at the next update.
    void SetPicture(QImage picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

// PaintBox1: shows what the screen shows where it lies, that is Image1's
// picture (and the window's background where the picture does not reach),
// with the marks drawn on it on top. Marks are drawn on a copy of that screen
// content, so they never reach the picture, and any repaint from the picture
// (DropMarks) wipes them, as a repaint of the screen would.
class PlotPaintBox : public QWidget {
    Q_OBJECT

  public:
    PlotPaintBox(const PlotImage& image, QWidget* parent);

    // The screen content to draw marks on; update() shows them.
    QImage& Screen();
    // Back to the plain picture: every mark is gone.
    void DropMarks();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintFromPicture(QPainter& painter) const;

    const PlotImage& image_;
    QImage marked_;  // null while no mark is on screen
};
