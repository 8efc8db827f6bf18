#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/number_text.h"
#include "platform/raster_canvas.h"
#include "platform/raster_font.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using Pixels = std::set<std::pair<int, int>>;

RasterPicture White(int width, int height) { return RasterPicture(width, height); }

// The picture as one text row per pixel row: '.' white, '#' black, 'r' red,
// 'b' blue, '?' anything else.
std::vector<std::string> Art(const RasterPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x) {
            switch (picture.Pixel(x, y) & 0xFFFFFF) {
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

Pixels NonWhite(const RasterPicture& picture) {
    Pixels pixels;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.ColorAt(x, y) != colors::kWhite) pixels.insert({x, y});
        }
    }
    return pixels;
}

// A background of many colours, so that not-xor results are visible.
RasterPicture Patterned(int width, int height) {
    RasterPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.SetPixel(x, y,
                             {static_cast<uint8_t>(x * 37 % 256), static_cast<uint8_t>(y * 59 % 256),
                              static_cast<uint8_t>((x + y) * 13 % 256)});
        }
    }
    return picture;
}

TEST(RasterLine, LeavesOutTheEndPixelAndMovesThePosition) {
    struct Case {
        Point from, to;
        Pixels pixels;
    };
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
        RasterPicture image = White(10, 8);
        RasterCanvas canvas(image);
        canvas.MoveTo(c.from.x, c.from.y);
        canvas.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(NonWhite(image), c.pixels) << c.from.x << "," << c.from.y;
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST(RasterLine, DottedPenDrawsEveryOtherPixelFromEachStart) {
    RasterPicture image = White(10, 6);
    RasterCanvas canvas(image);
    canvas.SetPenStyle(PenStyle::psDot);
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
        for (int k = 0; k < steps; k += dotted ? 2 : 1) {
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const double exact = static_cast<double>(k) * std::abs(xMajor ? dy : dx) / steps;
            const int across = static_cast<int>(std::floor(exact + 0.5));
            const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
            const int x = xMajor ? x0 + sx * k : x0 + sx * across;
            const int y = xMajor ? y0 + sy * across : y0 + sy * k;
            if (x >= 0 && x < 20 && y >= 0 && y < 15) expected.insert({x, y});
        }
        RasterPicture image = White(20, 15);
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
        RasterPicture image = White(12, 9);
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
    for (auto [x1, y1, x2, y2] : {std::tuple{1, 1, 6, 5}, std::tuple{6, 5, 1, 1},
                                  std::tuple{6, 1, 1, 5}, std::tuple{1, 5, 6, 1}}) {
        RasterPicture image = White(8, 6);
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
    const Case cases[] = {
        {2, 1, 3, 4, {"......", "..#...", "..#...", "..#...", "......"}},
        {1, 2, 5, 3, {"......", "......", ".####.", "......", "......"}},
        {1, 1, 3, 4, {"......", ".##...", ".##...", ".##...", "......"}},
        {2, 1, 2, 4, {"......", "......", "......", "......", "......"}},
        {1, 3, 5, 3, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        RasterPicture image = White(6, 5);
        RasterCanvas canvas(image);
        canvas.SetBrushColor(colors::kRed);
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Art(image), c.art) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST(RasterRectangle, FarOffCornersAreClipped) {
    RasterPicture image = White(6, 4);
    RasterCanvas canvas(image);
    canvas.SetBrushColor(colors::kBlue);
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_EQ(Art(image), (std::vector<std::string>{"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}));
    canvas.SetBrushColor(colors::kRed);
    canvas.Rectangle(-5, -5, 3, 2);
    canvas.Rectangle(kMax, kMax, kMax - 1, kMax - 1);
    EXPECT_EQ(Art(image), (std::vector<std::string>{"rr#bbb", "###bbb", "bbbbbb", "bbbbbb"}));
}

// Not-xor: each pen and brush pixel becomes NOT(colour XOR pixel); a white
// brush leaves the inside alone, and the same figure drawn twice restores
// every pixel, also on a background of many colours.
TEST(RasterNotXor, DrawingTwiceRestoresThePicture) {
    const RasterPicture original = Patterned(40, 30);
    RasterPicture image = original;
    RasterCanvas canvas(image);
    canvas.SetPenColor(colors::kRed);
    canvas.SetBrushColor(colors::kWhite);
    canvas.SetPenMode(PenMode::pmNotXor);
    canvas.Rectangle(2, 3, 30, 20);

    const Color under = original.ColorAt(2, 3);
    EXPECT_EQ(image.ColorAt(2, 3),
              (Color{under.r, static_cast<uint8_t>(255 - under.g), static_cast<uint8_t>(255 - under.b)}));
    EXPECT_EQ(image.Pixel(10, 10), original.Pixel(10, 10));
    EXPECT_NE(image, original);

    canvas.Rectangle(2, 3, 30, 20);
    EXPECT_EQ(image, original);

    canvas.SetBrushColor(colors::kBlue);
    canvas.SetPenStyle(PenStyle::psDot);
    for (int pass = 0; pass < 2; ++pass) {
        canvas.Rectangle(30, 25, 5, 1);
        canvas.MoveTo(-5, 28);
        canvas.LineTo(45, 2);
        canvas.LineTo(0, 0);
    }
    EXPECT_EQ(image, original);
}

TEST(RasterNotXor, CopyModeReplacesThePixels) {
    RasterPicture image = Patterned(8, 6);
    RasterCanvas canvas(image);
    canvas.SetPenColor(colors::kRed);
    canvas.SetBrushColor(colors::kBlue);
    canvas.Rectangle(1, 1, 6, 5);
    canvas.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(image.ColorAt(1, 1), colors::kRed);
    EXPECT_EQ(image.ColorAt(3, 2), colors::kBlue);
}


struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& b) {
        return out << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height;
    }
};

// The pixels a drawing changed, as the smallest box around them.
Box ChangedBox(const RasterPicture& before, const RasterPicture& after) {
    int left = after.Width(), top = after.Height(), right = -1, bottom = -1;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            if (after.Pixel(x, y) == before.Pixel(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Rows that hold a pixel of the given colour.
int RowsWith(const RasterPicture& picture, Color color) {
    int rows = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        bool found = false;
        for (int x = 0; x < picture.Width(); ++x) found = found || picture.ColorAt(x, y) == color;
        rows += found ? 1 : 0;
    }
    return rows;
}

constexpr Color kGrey{200, 200, 200};
constexpr Color kYellow{255, 255, 0};

// Liberation Sans at 12 points (16 pixels): ascent ceil(1854 * 16 / 2048) = 15,
// descent ceil(434 * 16 / 2048) = 4, so the box is 19 high; "Hgü" advances
// 1479 + 1139 + 1139 font units, 29.3 pixels, so it is 29 wide.
TEST(RasterText, OpaqueBoxOfTheBrushWithTheTopLeftAtThePoint) {
    const RasterPicture before(80, 40, kGrey);
    RasterPicture image = before;
    RasterCanvas canvas(image);
    canvas.SetBrushColor(kYellow);
    canvas.SetFontColor(colors::kBlue);
    canvas.SetFontSize(12);
    canvas.SetPenMode(PenMode::pmNotXor);
    canvas.TextOut(5, 6, "Hgü");

    EXPECT_EQ(canvas.TextWidth("Hgü"), 29);
    EXPECT_EQ(ChangedBox(before, image), (Box{5, 6, 29, 19}));
    EXPECT_EQ(canvas.PenPos(), (Point{5 + 29, 6}));
    int text = 0;
    for (int y = 6; y < 6 + 19; ++y) {
        for (int x = 5; x < 5 + 29; ++x) {
            const Color pixel = image.ColorAt(x, y);
            ASSERT_TRUE(pixel == kYellow || pixel == colors::kBlue) << x << "," << y;
            text += pixel == colors::kBlue ? 1 : 0;
        }
    }
    EXPECT_GT(text, 40);
    // The umlaut's dots stand above the u: ink in the box's top rows over the
    // third character, none there in "Hgu".
    RasterPicture plain = before;
    RasterCanvas plainCanvas(plain);
    plainCanvas.SetFontSize(12);
    plainCanvas.SetFontColor(colors::kBlue);
    plainCanvas.SetBrushColor(kYellow);
    plainCanvas.TextOut(5, 6, "Hgu");
    EXPECT_NE(plain, image);
}

// Size s points is Round(s * 96 / 72) pixels: a capital H of Liberation Sans
// is 1409 / 2048 of that high, and at every size some pixel of it is ink.
TEST(RasterText, FontSizeInPointsAtNinetySixDotsPerInch) {
    struct Case {
        int points, minRows, maxRows;
    };
    for (const Case& c : {Case{12, 11, 12}, Case{24, 22, 23}, Case{3, 2, 3}, Case{19, 17, 18}}) {
        RasterPicture image = White(120, 60);
        RasterCanvas canvas(image);
        canvas.SetFontSize(c.points);
        canvas.TextOut(2, 2, "H");
        const int rows = RowsWith(image, colors::kBlack);
        EXPECT_GE(rows, c.minRows) << c.points;
        EXPECT_LE(rows, c.maxRows) << c.points;
    }
}

// Glyphs that reach out of their advance (the overhang of "f" and "j", the
// slash's reach) are cut at the box: nothing outside it changes, and a box
// drawn over it later covers all the text drew.
TEST(RasterText, TextIsClippedToItsBox) {
    for (const int points : {3, 8, 19, 40}) {
        for (const char* text : {"fj/", "j", "Tf", "new center?", "Treppenk.", "ÄÖÜ", "1,235E4"}) {
            const RasterPicture before = Patterned(320, 90);
            RasterPicture image = before;
            RasterCanvas canvas(image);
            canvas.SetFontSize(points);
            canvas.SetBrushColor(kYellow);
            canvas.SetFontColor(colors::kBlue);
            canvas.TextOut(7, 3, text);
            const Box box = ChangedBox(before, image);
            const int width = canvas.TextWidth(text);
            const int height = RasterFont::Plot().Height(std::max(1, (points * 96 + 36) / 72));
            EXPECT_EQ(box, (Box{7, 3, width, height})) << text << " at " << points;
            for (int y = box.top; y < box.top + box.height; ++y) {
                for (int x = box.left; x < box.left + box.width; ++x) {
                    const Color pixel = image.ColorAt(x, y);
                    ASSERT_TRUE(pixel == kYellow || pixel == colors::kBlue) << text;
                }
            }
        }
    }
}

// Cut at the picture's edges: the part of the text inside is drawn as it is
// where the whole text fits.
TEST(RasterText, TextAtThePictureEdgeKeepsThePixelsInside) {
    // The whole text, drawn at (100, 50) on a picture large enough for it.
    RasterPicture whole = White(400, 150);
    RasterCanvas wholeCanvas(whole);
    wholeCanvas.SetFontSize(19);
    wholeCanvas.TextOut(100, 50, "new center?");
    for (const Point at : {Point{-40, -9}, Point{85, 10}, Point{10, 45}, Point{-15, 40}}) {
        RasterPicture cut = White(120, 60);
        RasterCanvas canvas(cut);
        canvas.SetFontSize(19);
        canvas.TextOut(at.x, at.y, "new center?");
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                ASSERT_EQ(cut.Pixel(x, y), whole.Pixel(x - at.x + 100, y - at.y + 50))
                    << x << "," << y;
            }
        }
    }
}

TEST(RasterText, TextOffThePictureDrawsNothingAndStillMovesThePosition) {
    RasterPicture image = White(20, 10);
    RasterCanvas canvas(image);
    canvas.TextOut(kMax, kMax, "Treppenk.");
    EXPECT_EQ(canvas.PenPos(), (Point{kMax, kMax}));
    canvas.TextOut(kMin, kMin, "Treppenk.");
    EXPECT_GT(canvas.PenPos().x, kMin);
    EXPECT_EQ(canvas.PenPos().y, kMin);
    EXPECT_TRUE(NonWhite(image).empty());
    canvas.SetBrushColor(colors::kRed);
    canvas.TextOut(-3, -2, "0,1");
    EXPECT_FALSE(NonWhite(image).empty());
    EXPECT_GT(canvas.PenPos().x, -3);
}

// The tick labels' rule: a number text (the characters "0123456789,.-E") is
// as wide as its characters' advances added up and rounded once, all ten
// digits are equally wide, and TextOut fills exactly that width. Checked for
// every text of up to three such characters at the plot's sizes and beside
// them.
TEST(RasterText, NumberTextWidthsAddUp) {
    const std::string characters = "0123456789,.-E";
    const RasterFont& font = RasterFont::Plot();
    for (const int points : {1, 2, 3, 4, 8, 12, 19, 30}) {
        const int pixelSize = std::max(1, (points * 96 + 36) / 72);
        RasterPicture image = White(90, 60);
        RasterCanvas canvas(image);
        canvas.SetFontSize(points);
        canvas.SetBrushColor(kYellow);
        ASSERT_TRUE(canvas.NumberWidthsAddUp()) << points;
        for (const char a : characters) {
            for (const char b : characters) {
                for (const char c : " " + characters) {
                    std::string text{a, b};
                    if (c != ' ') text += c;
                    int64_t units = 0;
                    for (const char t : text) units += font.AdvanceUnits(static_cast<char32_t>(t));
                    const int width = canvas.TextWidth(text);
                    ASSERT_EQ(width, (2 * units * pixelSize + 2048) / 4096) << text << " " << points;
                    if (c != ' ') continue;
                    image = White(90, 60);
                    canvas.TextOut(1, 1, text);
                    ASSERT_EQ(ChangedBox(White(90, 60), image).width, width) << text;
                }
            }
        }
    }
}

// Because the widths add up, the widest label of a decimal exponent is the
// one with all its digits 8 (0.8888 x 10^E with four significant digits),
// which is what the tick drawing relies on to skip hidden labels.
TEST(RasterText, WidestLabelOfAnExponentHasItsDigitsAllEight) {
    RasterPicture image = White(1, 1);
    RasterCanvas canvas(image);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(0.1, 1.0);
    for (const int points : {3, 8, 19}) {
        canvas.SetFontSize(points);
        for (int exponent = -8; exponent <= 9; ++exponent) {
            for (const int sign : {1, -1}) {
                for (const char separator : {',', '.'}) {
                    const std::string widest =
                        FormatGeneral(sign * 0.8888 * std::pow(10.0, exponent), 4, separator);
                    for (int i = 0; i < 200; ++i) {
                        const double value = sign * mantissa(random) * std::pow(10.0, exponent);
                        const std::string label = FormatGeneral(value, 4, separator);
                        ASSERT_LE(canvas.TextWidth(label), canvas.TextWidth(widest))
                            << label << " against " << widest;
                    }
                }
            }
        }
    }
}

TEST(RasterCanvas, EmptyPictureTakesEveryCall) {
    RasterPicture image;
    RasterCanvas canvas(image);
    canvas.LineTo(100, 100);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(3, 4, "1");
    EXPECT_EQ(canvas.PenPos().y, 4);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(RasterPicture(0, 5).IsEmpty());
    EXPECT_TRUE(RasterPicture(7, -1).IsEmpty());
}

}  // namespace
