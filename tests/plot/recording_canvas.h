/*
 * Turns each drawing or setting call into one text in `calls`, in call order, so that a test can
 * compare a whole drawing by strings. Apart from that list, the pen position is the only state:
 * MoveTo, LineTo and TextOut move it, Rectangle leaves it, and the queries record nothing.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"

// A Canvas that draws nothing and writes every call down as a line of text,
// e.g. "MoveTo 32 532", "TextOut 3 524 0,1", "PenColor 0 0 255".
// Every text is a stand-in 6 pixels wide per byte.
class RecordingCanvas final : public Canvas {
  public:
    std::vector<std::string> calls;

    void MoveTo(int32_t x, int32_t y) override {
        Record("MoveTo " + Numbers({x, y}));
        pos_ = {x, y};
    }
    void LineTo(int32_t x, int32_t y) override {
        Record("LineTo " + Numbers({x, y}));
        pos_ = {x, y};
    }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Record("Rectangle " + Numbers({x1, y1, x2, y2}));
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        Record("TextOut " + Numbers({x, y}) + " " + text);
        // Moves to the right end of the text: "0,1" at (3, 524) is 3 bytes, 18 pixels, and leaves
        // the position at (21, 524).
        pos_ = {x + TextWidth(text), y};
    }
    int32_t TextWidth(const std::string& text) override {
        return 6 * static_cast<int32_t>(text.size());
    }
    // True here because the width grows by 6 for each byte, so the widths of parts add up to that
    // of the whole.
    bool NumberWidthsAddUp() override { return true; }
    void SetPenStyle(PenStyle style) override {
        Record(style == PenStyle::psDot ? "PenStyle psDot" : "PenStyle psSolid");
    }
    void SetPenColor(Color color) override { Record("PenColor " + Rgb(color)); }
    void SetPenMode(PenMode mode) override {
        Record(mode == PenMode::pmNotXor ? "PenMode pmNotXor" : "PenMode pmCopy");
    }
    void SetBrushColor(Color color) override { Record("BrushColor " + Rgb(color)); }
    void SetFontSize(int points) override { Record("FontSize " + std::to_string(points)); }
    void SetFontColor(Color color) override { Record("FontColor " + Rgb(color)); }
    Point PenPos() const override { return pos_; }

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    static std::string Numbers(std::initializer_list<int64_t> values) {
        std::string text;
        // The space goes before each value but the first: {32, 532} gives "32 532".
        for (int64_t v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }
    static std::string Rgb(Color c) { return Numbers({c.r, c.g, c.b}); }

    Point pos_;
};
