#include "plot/axis_ticks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/error.h"
#include "platform/index_runs.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/running_sum.h"

namespace {

constexpr int kLabelDigits = 4;

// The ticks of one loop, known as running sums rather than one by one.
class TickLoop {
  public:
    TickLoop(Canvas& canvas, const AxisTicks& axis, double step)
        : canvas_(canvas), axis_(axis), v_(axis.from, step), d_(0.0, step) {}

    // Draws every tick up to the first failure, then raises it.
    void Draw() {
        const int64_t count = CountBeforeFault();
        const int64_t drawn = CountBeforePlaceFault(count);
        std::vector<Stroke> strokes;
        CollectMarks(drawn, strokes);
        CollectLabels(drawn, strokes);
        // In the loop's order: by tick, and a tick's mark before its label.
        std::sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) {
            return a.tick != b.tick ? a.tick < b.tick : !a.label && b.label;
        });
        for (const Stroke& stroke : strokes) {
            if (stroke.label) {
                axis_.drawLabel(stroke.at, stroke.text);
            } else {
                axis_.drawMark(stroke.at);
            }
        }
        if (drawn < count) throw KubelnError(msg::kInvalidOperation);  // the pixel-range error
        if (fault_) throw KubelnError(*fault_);
        if (axis_.ticksDrawn) axis_.ticksDrawn(count, [this](int64_t k) { return Value(k); });
    }

  private:
    // A mark or a label that is drawn, at the last tick that draws it.
    struct Stroke {
        int64_t tick;
        bool label;
        int32_t at;
        std::string text;
    };

    // Of the marks at one place, the last.
    void CollectMarks(int64_t drawn, std::vector<Stroke>& strokes) const {
        int64_t runLength = 1;
        for (int64_t k = 0; k < drawn;) {
            const int32_t mark = Place(k).mark;
            const int64_t last = LastOfRun(k, drawn, k + runLength - 1,
                                           [&](int64_t i) { return Place(i).mark == mark; });
            strokes.push_back({last, false, mark, {}});
            runLength = last - k + 1;
            k = last + 1;
        }
    }

    void CollectLabels(int64_t drawn, std::vector<Stroke>& strokes) {
        int64_t runLength = 1;
        for (int64_t k = 0; k < drawn;) {
            const int32_t at = Place(k).label;
            const int64_t last = LastOfRun(k, drawn, k + runLength - 1,
                                           [&](int64_t i) { return Place(i).label == at; });
            CollectLabelsAtOnePlace(k, last, at, strokes);
            runLength = last - k + 1;
            k = last + 1;
        }
    }

    // Ticks first .. last put their labels at one place. Walking back from
    // the last one, a label is drawn only where it is wider than every later
    // one. Once no earlier label of the same sign can be wider, the walk
    // skips to the labels of the next sign, or stops.
    void CollectLabelsAtOnePlace(int64_t first, int64_t last, int32_t at,
                                 std::vector<Stroke>& strokes) {
        int32_t widest = -1;
        for (int64_t k = last; k >= first;) {
            std::string text = Label(k);
            const int64_t start = FirstOfRun(first, k, k - labelRunLength_ + 1,
                                             [&](int64_t i) { return Label(i) == text; });
            labelRunLength_ = k - start + 1;
            if (start == first && widest < 0) {
                strokes.push_back({k, true, at, std::move(text)});
                return;
            }
            const int32_t width = canvas_.TextWidth(text);
            if (width > widest) {
                widest = width;
                strokes.push_back({k, true, at, std::move(text)});
            }
            k = start - 1;
            if (k < first) return;
            const int sign = SignOf(Value(k));
            const int64_t signStart =
                SignOf(Value(first)) == sign
                    ? first
                    : FirstOfRun(first, k, k, [&](int64_t i) { return SignOf(Value(i)) == sign; });
            if (widest >= WidestLabel(sign, signStart, k)) k = signStart - 1;
        }
    }

    // Ticks drawn before a step of v or d raises (or all of them), and that
    // step's error.
    int64_t CountBeforeFault() {
        v_.ExtendPast(axis_.to);
        int64_t count = v_.Known();
        if (v_.After() == RunningSum::Next::stalled) {
            count = std::min<int64_t>(count, kMaxTicksPerAxis);
        }
        // After each drawn tick the loop steps v, then d.
        d_.ExtendTo(count + 1);
        const bool vFails = v_.After() == RunningSum::Next::fault && v_.Known() == count;
        if (d_.After() == RunningSum::Next::fault && d_.Known() <= count &&
            !(vFails && d_.Known() == count)) {
            fault_ = d_.Fault();
            return d_.Known();
        }
        if (vFails) fault_ = v_.Fault();
        return count;
    }

    // A tick has no place once its distance leaves the pixel range, and the
    // distance grows: the ticks before the first such one are drawn.
    int64_t CountBeforePlaceFault(int64_t count) {
        const auto placeable = [&](int64_t k) { return axis_.place(d_.At(k)).has_value(); };
        if (count == 0 || placeable(count - 1)) return count;
        fault_.reset();
        if (!placeable(0)) return 0;
        return LastOfRun(0, count, 0, placeable) + 1;
    }

    // The place of a tick before the first that has none.
    TickPlace Place(int64_t k) const { return *axis_.place(d_.At(k)); }
    double Value(int64_t k) const { return v_.At(k); }
    std::string Label(int64_t k) const {
        return FormatGeneral(Value(k), kLabelDigits, axis_.decimalSeparator);
    }

    static int SignOf(double value) { return (value > 0) - (value < 0); }

    // No label of ticks first .. last, whose values have the same sign, is
    // wider than this; the largest int where the canvas gives no such bound.
    // Labels of one sign and one decimal exponent E (the value rounded being
    // 0.d1d2d3d4 x 10^E) differ only in their digits, and the one with four
    // significant digits has them all; so 0.8888 x 10^E has the widest label
    // of its exponent. The labels of the first and the last tick bound the
    // exponents between them.
    int32_t WidestLabel(int sign, int64_t first, int64_t last) {
        if (!addUp_) addUp_ = canvas_.NumberWidthsAddUp();
        if (!*addUp_) return std::numeric_limits<int32_t>::max();
        if (sign == 0) return WidestOf("0");
        const int low = RoundedDecimalExponent(Value(sign > 0 ? first : last), kLabelDigits);
        const int high = RoundedDecimalExponent(Value(sign > 0 ? last : first), kLabelDigits);
        int32_t widest = 0;
        for (int exponent = low; exponent <= high; ++exponent) {
            auto [known, fresh] = widestByExponent_.try_emplace({sign, exponent}, 0);
            if (fresh) {
                // Near the top of the double range the largest double stands in.
                const double magnitude = std::min(0.8888 * std::pow(10.0, exponent), DBL_MAX);
                known->second =
                    WidestOf(FormatGeneral(sign * magnitude, kLabelDigits, axis_.decimalSeparator));
            }
            widest = std::max(widest, known->second);
        }
        return widest;
    }

    int32_t WidestOf(const std::string& label) { return canvas_.TextWidth(label); }

    Canvas& canvas_;
    const AxisTicks& axis_;
    RunningSum v_;
    RunningSum d_;
    std::optional<std::string> fault_;
    std::optional<bool> addUp_;
    int64_t labelRunLength_ = 1;  // of the last run of ticks with one label
    std::map<std::pair<int, int>, int32_t> widestByExponent_;
};

}  // namespace

void DrawTicks(Canvas& canvas, const AxisTicks& axis) {
    if (!(axis.from <= axis.to)) {
        if (axis.ticksDrawn) axis.ticksDrawn(0, [](int64_t) { return 0.0; });
        return;
    }
    double step = 0;
    try {
        step = StrToFloat(axis.stepText, axis.decimalSeparator);
    } catch (const KubelnError&) {
        // The loop draws its first tick before it reads the step.
        const std::optional<TickPlace> first = axis.place(0);
        if (!first) throw KubelnError(msg::kInvalidOperation);
        axis.drawMark(first->mark);
        axis.drawLabel(first->label, FormatGeneral(axis.from, kLabelDigits, axis.decimalSeparator));
        throw;
    }
    TickLoop(canvas, axis, step).Draw();
}
