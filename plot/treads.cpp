#include "plot/treads.h"

#include <optional>

#include "platform/index_runs.h"

namespace {

// The rows of the levels, worked out as far as they are asked for.
class LevelRows {
  public:
    LevelRows(const PlotContext& c, RunningSum& levels) : c_(c), levels_(levels) {}

    // The row of level i; raises where the level cannot be formed or placed.
    int32_t Row(int64_t i) {
        levels_.Require(i + 1);
        return c_.Y(levels_.At(i));
    }

    // Whether level i can be formed and placed, and its row is `row`.
    bool On(int64_t i, int32_t row) {
        if (!levels_.Reaches(i + 1)) return false;
        return c_.YIfInRange(levels_.At(i)) == row;
    }

  private:
    const PlotContext& c_;
    RunningSum& levels_;
};

}  // namespace

void DrawTreads(const PlotContext& c, UrlisteValues values, bool ascending, RunningSum& levels) {
    LevelRows rows(c, levels);
    int32_t row = rows.Row(0);
    int32_t column = c.X(values[0]);
    c.canvas.MoveTo(column, row);
    const int64_t treads = static_cast<int64_t>(values.size()) - 1;
    const auto value = [values](int64_t i) { return values[static_cast<size_t>(i)]; };
    int64_t runLength = 1;
    for (int64_t i = 0; i < treads;) {
        // Treads i .. last lie on this row: one line from value i to value
        // last + 1. Its columns grow with the values, so the last one is
        // placeable when the first and it are.
        const int64_t last =
            LastOfRun(i, treads, i + runLength - 1, [&](int64_t t) { return rows.On(t, row); });
        // A list in ascending order walks its columns one way; where it does
        // not, or a value leaves the pixel range, the treads are drawn one by
        // one and stop where the curve would.
        bool rowAscends = true;
        if (!ascending) {
            for (int64_t t = i; t <= last && rowAscends; ++t) {
                rowAscends = !(value(t + 1) < value(t));
            }
        }
        std::optional<int32_t> end;
        if (rowAscends) end = c.XIfInRange(value(last + 1));
        if (!end) {
            for (int64_t t = i + 1; t <= last; ++t) c.canvas.LineTo(c.X(value(t)), row);
            end = c.X(value(last + 1));
        }
        column = *end;
        c.canvas.LineTo(column, row);
        runLength = last - i + 1;
        i = last + 1;
        row = rows.Row(i);
        c.canvas.MoveTo(column, row);
    }
}
