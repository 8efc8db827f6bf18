#pragma once

#include <algorithm>
#include <cstdint>

// Runs of indices over which a property holds, found with few probes. The
// property must hold on one unbroken run that contains the index given.

// The last index in [first, end) of the run that starts at `first`; `guess`
// is where it probably ends. A gallop out from the guess, then a bisection:
// a few probes where the guess is near, O(log n) at worst.
template <typename Same>
int64_t LastOfRun(int64_t first, int64_t end, int64_t guess, Same same) {
    guess = std::clamp(guess, first, end - 1);
    int64_t in = first;  // same(in) holds
    int64_t out = end;   // same(out) does not, or out == end
    if (same(guess)) {
        in = guess;
        for (int64_t stride = 1; in + stride < end; stride *= 2) {
            if (!same(in + stride)) {
                out = in + stride;
                break;
            }
            in += stride;
        }
    } else {
        out = guess;
        for (int64_t stride = 1; out - stride > first; stride *= 2) {
            if (same(out - stride)) {
                in = out - stride;
                break;
            }
            out -= stride;
        }
    }
    while (out - in > 1) {
        const int64_t middle = in + (out - in) / 2;
        if (same(middle)) {
            in = middle;
        } else {
            out = middle;
        }
    }
    return in;
}

// The first index in [begin, last] of the run that ends at `last`; `guess` is
// where it probably starts.
template <typename Same>
int64_t FirstOfRun(int64_t begin, int64_t last, int64_t guess, Same same) {
    const auto back = [&](int64_t offset) { return same(last - offset); };
    return last - LastOfRun(0, last - begin + 1, last - guess, back);
}
