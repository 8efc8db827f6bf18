/*
 * Checks RasterCanvas pixel by pixel: a test draws into a small QImage, then compares it with rows
 * of characters, a set of coordinates or a formula. The canvas paints straight into the QImage it
 * is given, so the image can be read back at once. Tests that set nothing rely on a fresh canvas
 * having a solid black pen in copy mode at (0, 0). The pen position carries over from one call to
 * the next.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster_canvas.h"
#include "tests/support/plot_picture.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using Pixels = std::set<std::pair<int, int>>;

// The picture as one text row per pixel row: '.' white, '#' black, 'r' red,
// 'b' blue, '?' anything else.
std::vector<std::string> Art(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            // pixel() returns the alpha in the top byte; the mask drops it so that only the colour
            // is compared.
            switch (image.pixel(x, y) & 0xFFFFFF) {
                case 0xFFFFFF:
                    row += '.';
                    break;
                case 0x000000:
                    row += '#';
                    break;
                case 0xFF0000:
                    row += 'r';
                    break;
                case 0x0000FF:
                    row += 'b';
                    break;
                default:
                    row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

Pixels NonWhite(const QImage& image) {
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) pixels.insert({x, y});
        }
    }
    return pixels;
}

// A background of many colours, so that not-xor results are visible.
QImage Patterned(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 59 % 256, (x + y) * 13 % 256));
        }
    }
    return image;
}

TEST(RasterLine, LeavesOutTheEndPixelAndMovesThePosition) {
    struct Case {
        Point from, to;
        Pixels pixels;
    };
    // For (0, 0) to (5, 2) the exact y values are 0, 0.4, 0.8, 1.2 and 1.6, which round to 0, 0,
    // 1, 1 and 2.
    const Case cases[] = {
        {{2, 3}, {7, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{7, 3}, {2, 3}, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 6}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {{1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{5, 1}, {1, 5}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        // A tie goes towards the end point.
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {{1, 0}, {3, 6}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}}},
        // A zero-length line draws nothing.
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        QImage image = WhitePicture(10, 8);
        RasterCanvas canvas(image);
        canvas.MoveTo(c.from.x, c.from.y);
        canvas.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(NonWhite(image), c.pixels) << c.from.x << "," << c.from.y;
        // The position is the end point although its pixel stays blank, so a following LineTo
        // paints it as its first pixel.
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST(RasterLine, DottedPenDrawsEveryOtherPixelFromEachStart) {
    QImage image = WhitePicture(10, 6);
    RasterCanvas canvas(image);
    canvas.SetPenStyle(PenStyle::psDot);
    // No MoveTo: the line starts at (0, 0) and paints x = 0, 2, 4, 6 and 8. The next one begins
    // its pattern anew at (9, 0), which is why the top row ends in two black pixels.
    canvas.LineTo(9, 0);
    canvas.LineTo(9, 5);
    const std::vector<std::string> expected = {"#.#.#.#.##", "..........", ".........#",
                                               "..........", ".........#", ".........."};
    EXPECT_EQ(Art(image), expected);
}

// Pixel k of a line lies k steps along the longer axis and at the exact line,
// rounded to the nearest pixel with a tie towards the end, across the other.
// Lines that leave the picture must keep exactly the pixels inside it.
TEST(RasterLine, ClippingKeepsThePixelsOfTheUnclippedLine) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> xs(-30, 50), ys(-30, 45);
    for (int i = 0; i < 4000; ++i) {
        const int x0 = xs(random), y0 = ys(random), x1 = xs(random), y1 = ys(random);
        const bool dotted = i % 2 == 1;
        const int dx = x1 - x0, dy = y1 - y0;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        Pixels expected;
        // k < steps leaves out the end pixel, and a zero-length line never enters the loop, so the
        // division by steps below cannot be by zero. Dots are counted from the unclipped start:
        // clipping must not shift their phase.
        for (int k = 0; k < steps; k += dotted ? 2 : 1) {
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const double exact = static_cast<double>(k) * std::abs(xMajor ? dy : dx) / steps;
            // Rounding works on the distance from the start and the sign comes after it, so a tie
            // moves away from the start in either direction: 0.5 becomes 1, giving y0 + 1 or y0 -
            // 1.
            const int across = static_cast<int>(std::floor(exact + 0.5));
            const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
            const int x = xMajor ? x0 + sx * k : x0 + sx * across;
            const int y = xMajor ? y0 + sy * across : y0 + sy * k;
            if (x >= 0 && x < 20 && y >= 0 && y < 15) expected.insert({x, y});
        }
        QImage image = WhitePicture(20, 15);
        RasterCanvas canvas(image);
        canvas.SetPenStyle(dotted ? PenStyle::psDot : PenStyle::psSolid);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
        ASSERT_EQ(NonWhite(image), expected) << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
}

TEST(RasterLine, FarOffEndsAreClippedWithoutStepping) {
    struct Case {
        Point from, to;
        Pixels pixels;
    };
    Pixels row3, row7, column3, diagonal;
    for (int i = 0; i < 12; ++i) row3.insert({i, 3}), row7.insert({i, 7});
    for (int i = 0; i < 9; ++i) column3.insert({3, i}), diagonal.insert({i, i});
    // The first lines are 2^32 - 1 pixels long, more than int32_t can count and too many to walk.
    // The fourth goes from y = 5 to 9 over 4 * 10^9 steps and is halfway at x = 0, hence row 7.
    // The last passes x = 0 near y = 49, below the picture of 9 rows.
    const Case cases[] = {
        {{kMin, 3}, {kMax, 3}, row3},
        {{kMax, 3}, {kMin, 3}, row3},
        {{3, kMax}, {3, kMin}, column3},
        {{-2000000000, 5}, {2000000000, 9}, row7},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, diagonal},
        {{kMin, kMin}, {kMax, kMax}, diagonal},
        {{kMax, 0}, {kMax - 5, kMax}, {}},
        {{kMin, kMax}, {kMax, kMin + 100}, {}},
    };
    for (const Case& c : cases) {
        QImage image = WhitePicture(12, 9);
        RasterCanvas canvas(image);
        canvas.MoveTo(c.from.x, c.from.y);
        canvas.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(NonWhite(image), c.pixels) << c.from.x << "," << c.from.y;
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST(RasterRectangle, OutlinesWithThePenFillsWithTheBrushAndLeavesOutRightAndBottom) {
    const std::vector<std::string> expected = {"........", ".#####..", ".#rrr#..",
                                               ".#rrr#..", ".#####..", "........"};
    // The same two corners in all four orders: x1 > x2 or y1 > y2 must give the same figure, with
    // columns 1 to 5 and rows 1 to 4 covered.
    for (auto [x1, y1, x2, y2] : {std::tuple{1, 1, 6, 5}, std::tuple{6, 5, 1, 1},
                                  std::tuple{6, 1, 1, 5}, std::tuple{1, 5, 6, 1}}) {
        QImage image = WhitePicture(8, 6);
        RasterCanvas canvas(image);
        canvas.SetBrushColor(colors::kRed);
        canvas.MoveTo(7, 0);
        canvas.Rectangle(x1, y1, x2, y2);
        EXPECT_EQ(Art(image), expected);
        EXPECT_EQ(canvas.PenPos(), (Point{7, 0}));
    }
}

TEST(RasterRectangle, ThinAndEmptyRectangles) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::string> art;
    };
    // Up to two pixels wide or high a rectangle is all outline, so the red brush never shows;
    // equal x or y values leave it empty.
    const Case cases[] = {
        {2, 1, 3, 4, {"......", "..#...", "..#...", "..#...", "......"}},
        {1, 2, 5, 3, {"......", "......", ".####.", "......", "......"}},
        {1, 1, 3, 4, {"......", ".##...", ".##...", ".##...", "......"}},
        {2, 1, 2, 4, {"......", "......", "......", "......", "......"}},
        {1, 3, 5, 3, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        QImage image = WhitePicture(6, 5);
        RasterCanvas canvas(image);
        canvas.SetBrushColor(colors::kRed);
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Art(image), c.art) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST(RasterRectangle, FarOffCornersAreClipped) {
    QImage image = WhitePicture(6, 4);
    RasterCanvas canvas(image);
    canvas.SetBrushColor(colors::kBlue);
    // All four edges lie outside the picture, so only the brush shows.
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_EQ(Art(image), (std::vector<std::string>{"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}));
    canvas.SetBrushColor(colors::kRed);
    // Covers columns up to 2 and rows up to 1; its right and bottom edges are in the picture and
    // drawn black around two red pixels.
    canvas.Rectangle(-5, -5, 3, 2);
    canvas.Rectangle(kMax, kMax, kMax - 1, kMax - 1);
    EXPECT_EQ(Art(image), (std::vector<std::string>{"rr#bbb", "###bbb", "bbbbbb", "bbbbbb"}));
}

// Not-xor: each pen and brush pixel becomes NOT(colour XOR pixel); a white
// brush leaves the inside alone, and the same figure drawn twice restores
// every pixel, also on a background of many colours.
TEST(RasterNotXor, DrawingTwiceRestoresThePicture) {
    const QImage original = Patterned(40, 30);
    QImage image = original;
    RasterCanvas canvas(image);
    canvas.SetPenColor(colors::kRed);
    canvas.SetBrushColor(colors::kWhite);
    canvas.SetPenMode(PenMode::pmNotXor);
    canvas.Rectangle(2, 3, 30, 20);

    // The pixel starts as (74, 177, 65). With the red pen, red is NOT(255 XOR 74) = 74, green
    // NOT(0 XOR 177) = 78 and blue NOT(0 XOR 65) = 190.
    const QRgb under = original.pixel(2, 3);
    EXPECT_EQ(image.pixel(2, 3), qRgb(qRed(under), 255 - qGreen(under), 255 - qBlue(under)));
    EXPECT_EQ(image.pixel(10, 10), original.pixel(10, 10));
    // Without this a canvas that drew nothing would pass the restoring check.
    EXPECT_NE(image, original);

    canvas.Rectangle(2, 3, 30, 20);
    EXPECT_EQ(image, original);

    canvas.SetBrushColor(colors::kBlue);
    canvas.SetPenStyle(PenStyle::psDot);
    for (int pass = 0; pass < 2; ++pass) {
        canvas.Rectangle(30, 25, 5, 1);
        // Sets the start again in each pass, so that the dots of both passes fall on the same
        // pixels. Lines that cross within a pass do no harm, since the order of XORs does not
        // matter.
        canvas.MoveTo(-5, 28);
        canvas.LineTo(45, 2);
        canvas.LineTo(0, 0);
    }
    EXPECT_EQ(image, original);
}

TEST(RasterNotXor, CopyModeReplacesThePixels) {
    QImage image = Patterned(8, 6);
    RasterCanvas canvas(image);
    canvas.SetPenColor(colors::kRed);
    canvas.SetBrushColor(colors::kBlue);
    canvas.Rectangle(1, 1, 6, 5);
    // The second drawing makes no difference here; in not-xor mode it would have brought the
    // pattern back.
    canvas.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 2), qRgb(0, 0, 255));
}

// The text's box: the pixels the text changed, as a rectangle.
QRect ChangedBox(const QImage& before, const QImage& after) {
    // Starts as a null rectangle, which |= replaces by the first changed pixel. A text pixel in
    // the background's own colour goes unnoticed, so the background must differ from brush and
    // font.
    QRect box;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Rows that hold a pixel of the given colour.
int RowsWith(const QImage& image, QRgb color) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool found = false;
        for (int x = 0; x < image.width(); ++x) found = found || image.pixel(x, y) == color;
        rows += found ? 1 : 0;
    }
    return rows;
}

TEST(RasterText, OpaqueBoxOfTheBrushWithTheTopLeftAtThePoint) {
    QImage before(80, 40, QImage::Format_RGB32);
    before.fill(qRgb(200, 200, 200));
    QImage image = before;
    RasterCanvas canvas(image);
    canvas.SetBrushColor({255, 255, 0});
    canvas.SetFontColor(colors::kBlue);
    canvas.SetFontSize(12);
    // Text must ignore the pen mode: the pixels below are expected in plain yellow and blue.
    canvas.SetPenMode(PenMode::pmNotXor);
    canvas.TextOut(5, 6, "Hgü");

    const QRect box = ChangedBox(before, image);
    EXPECT_EQ(box.topLeft(), QPoint(5, 6));
    EXPECT_EQ(canvas.PenPos(), (Point{5 + box.width(), 6}));
    EXPECT_GE(box.height(), 16);
    EXPECT_LE(box.height(), 20);
    int text = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only the two exact colours may occur, so smoothed glyph edges fail.
            ASSERT_TRUE(pixel == qRgb(255, 255, 0) || pixel == qRgb(0, 0, 255)) << x << "," << y;
            text += pixel == qRgb(0, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(text, 20);
}

// Size s points is Round(s * 96 / 72) pixels: a capital H of Arial (or its
// metric twin Liberation Sans) is about 0.72 of that high.
TEST(RasterText, FontSizeInPointsAtNinetySixDotsPerInch) {
    struct Case {
        int points, minRows, maxRows;
    };
    // The sizes become 16, 32 and 4 pixels, so an H is about 11.5, 23 and 2.9 rows high; the
    // bounds leave room for the font.
    for (const Case& c : {Case{12, 10, 13}, Case{24, 21, 25}, Case{3, 2, 4}}) {
        QImage image = WhitePicture(120, 60);
        RasterCanvas canvas(image);
        canvas.SetFontSize(c.points);
        canvas.TextOut(2, 2, "H");
        const int rows = RowsWith(image, qRgb(0, 0, 0));
        EXPECT_GE(rows, c.minRows) << c.points;
        EXPECT_LE(rows, c.maxRows) << c.points;
    }
}

TEST(RasterText, TextOffThePictureDrawsNothingAndStillMovesThePosition) {
    QImage image = WhitePicture(20, 10);
    RasterCanvas canvas(image);
    canvas.TextOut(kMax, kMax, "Treppenk.");
    // The position stops at kMax; adding the text's width would overflow int32_t.
    EXPECT_EQ(canvas.PenPos(), (Point{kMax, kMax}));
    canvas.TextOut(kMin, kMin, "Treppenk.");
    EXPECT_GT(canvas.PenPos().x, kMin);
    EXPECT_EQ(canvas.PenPos().y, kMin);
    EXPECT_TRUE(NonWhite(image).empty());
    // A red box shows up in NonWhite even if just blank parts of the text reach into the picture.
    canvas.SetBrushColor(colors::kRed);
    canvas.TextOut(-3, -2, "0,1");
    EXPECT_FALSE(NonWhite(image).empty());
    EXPECT_GT(canvas.PenPos().x, -3);
}

TEST(RasterCanvas, NullPictureTakesEveryCall) {
    QImage image;
    RasterCanvas canvas(image);
    canvas.LineTo(100, 100);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(3, 4, "1");
    EXPECT_EQ(canvas.PenPos().y, 4);
    EXPECT_TRUE(image.isNull());
}

TEST(RasterCanvas, OtherFormatsAreConvertedToRgb32) {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::white);
    RasterCanvas canvas(image);
    // The constructor converts the caller's image itself, not a private copy.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    canvas.LineTo(3, 0);
    EXPECT_EQ(Art(image), (std::vector<std::string>{"###.", "....", "...."}));
}

}  // namespace
