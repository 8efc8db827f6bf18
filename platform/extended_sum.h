#pragma once

// A double plus an Extended, rounded to Extended and then to double:
// static_cast<double>(s + t), the step with which the program's sums of
// extended terms go on, worked out in the processor's own double arithmetic
// where that gives the same bits.
//
// With t split as hi + lo (hi the double nearest t, lo the exact rest), the
// exact sum is r + u, where r = s + hi rounded to double and u = the error of
// that addition plus lo. Unless r is a power of two, every value within an
// ulp of r lies in r's binade, where the extended grid is 2^11 times finer
// than the double one: rounding r + u to Extended moves u by at most 2^-12
// of r's ulp, so as long as |u| stays clear of half an ulp and of a whole
// one by more than that, rounding further to double gives r, or its
// neighbour towards u. Only what falls within that margin of a tie (about
// one sum in a thousand), or a sum near zero, overflow or a power of two,
// is worked out in Extended as it stands. Where Extended is software, this
// saves nearly all of its cost; the x87 unit does the same in a few
// instructions of its own.

#include <cmath>
#include <cstdint>

#include "platform/extended.h"

namespace ext {

// t as hi + lo, both doubles: hi the double nearest t, lo the exact rest. A
// t that is not exactly such a sum (an infinity, NaN, a subnormal rest) gets
// a NaN hi, which no shortcut takes.
struct SplitDoubles {
    double hi;
    double lo;
};
inline SplitDoubles Split(Extended t) {
    const double hi = static_cast<double>(t);
    if (IsNan(t) || IsInf(t) || std::isinf(hi)) return {std::nan(""), 0.0};
    const Extended rest = t - Extended(hi);
    const double lo = static_cast<double>(rest);
    if (Extended(lo) != rest || Extended(hi) + Extended(lo) != t) return {std::nan(""), 0.0};
    return {hi, lo};
}

// The shortcut, for two sums side by side in the processor's 128-bit vectors
// (SSE2, NEON, WebAssembly's SIMD128): sums[i] = static_cast<double>(
// Extended(sums[i]) + t) for t = hi[i] + lo[i] (see Split) where it holds.
// Gives bit i set for each sum it left, unchanged, to Extended. Without
// branches but for storing, since which way a sum rounds is a coin toss.
inline unsigned AddRoundedTwiceShortcut(double sums[2], const double hi[2], const double lo[2]) {
    typedef double Doubles __attribute__((vector_size(16)));
    typedef uint64_t Bits __attribute__((vector_size(16)));
    const auto load = [](const double* from) {
        Doubles v;
        __builtin_memcpy(&v, from, sizeof v);
        return v;
    };
    // Comparisons give lanes of all ones or zeros, as signed words.
    const auto mask = [](auto comparison) { return reinterpret_cast<Bits>(comparison); };
    const Doubles s = load(sums), h = load(hi), l = load(lo);
    const Doubles r = s + h;
    const Doubles back = r - s;
    const Doubles u = ((s - (r - back)) + (h - back)) + l;
    const Bits bits = reinterpret_cast<Bits>(r);
    const Bits exponent = bits & uint64_t{0x7FF0000000000000};
    constexpr uint64_t kSignBit = uint64_t{1} << 63;
    const Bits ulp = exponent - (uint64_t{52} << 52);
    const Doubles inverseUlp = reinterpret_cast<Doubles>((uint64_t{2098} << 52) - exponent);
    const Doubles q = reinterpret_cast<Doubles>(reinterpret_cast<Bits>(u * inverseUlp) & ~kSignBit);
    constexpr double kMargin = 1.0 / 2048;
    const Bits up = mask(q > 0.5);
    const Doubles sum =
        r + reinterpret_cast<Doubles>((ulp | (reinterpret_cast<Bits>(u) & kSignBit)) & up);
    const Doubles magnitude = reinterpret_cast<Doubles>(bits & ~kSignBit);
    const Bits clear = mask(q < 0.5 - kMargin) | (mask(q > 0.5 + kMargin) & mask(q < 1 - kMargin));
    const Bits ok = clear & mask(magnitude >= 0x1p-823) & mask(magnitude < 0x1p978) &
                    mask((bits & uint64_t{0xFFFFFFFFFFFFF}) != 0);
    unsigned left = 0;
    for (int i = 0; i < 2; ++i) {
        if (ok[i] != 0) {
            sums[i] = sum[i];
        } else {
            left |= 1u << i;
        }
    }
    return left;
}

// static_cast<double>(Extended(s) + t), bit for bit, with `split` = Split(t).
inline double AddRoundedTwice(double s, Extended t, SplitDoubles split) {
    double sums[2] = {s, s};
    const double hi[2] = {split.hi, split.hi};
    const double lo[2] = {split.lo, split.lo};
    if (AddRoundedTwiceShortcut(sums, hi, lo) == 0) return sums[0];
    return static_cast<double>(Extended(s) + t);
}

}  // namespace ext
