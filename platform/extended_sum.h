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
// saves nearly all of its cost; on the x87 it saves the trips through memory
// that every rounding to double takes there.

#include <cmath>
#include <cstdint>

#include "platform/bit_cast.h"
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

// The shortcut: *sum = static_cast<double>(Extended(s) + t) for t = hi + lo
// (see Split), true when it holds; false leaves the sum to Extended. Without
// branches but the caller's, since which way a sum rounds is a coin toss.
inline bool AddRoundedTwiceShortcut(double s, SplitDoubles t, double* sum) {
    const double r = s + t.hi;
    // The exact error of that sum (Knuth's two-sum), then the rest of t.
    const double back = r - s;
    const double error = (s - (r - back)) + (t.hi - back);
    const double u = error + t.lo;
    const uint64_t bits = BitCast<uint64_t>(r);
    const uint64_t field = (bits >> 52) & 0x7FF;
    constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
    // r's ulp and its inverse, as powers of two; only used where r lies far
    // from subnormals and overflow.
    const uint64_t clamped = field < 200 ? 200 : field > 2000 ? 2000 : field;
    const uint64_t ulpBits = (clamped - 52) << 52;
    const double inverseUlp = BitCast<double>((2098 - clamped) << 52);
    const double q = std::fabs(u * inverseUlp);  // exact: a power of two
    constexpr double kMargin = 1.0 / 2048;
    // The step towards u, an ulp or +0, made with masks: compilers turn a
    // choice between doubles into a branch, mispredicted every other time.
    const uint64_t up = 0 - static_cast<uint64_t>(q > 0.5);
    constexpr uint64_t kSign = uint64_t{1} << 63;
    *sum = r + BitCast<double>((ulpBits | (BitCast<uint64_t>(u) & kSign)) & up);
    const unsigned clear =
        static_cast<unsigned>(q < 0.5 - kMargin) |
        (static_cast<unsigned>(q > 0.5 + kMargin) & static_cast<unsigned>(q < 1 - kMargin));
    return (clear & static_cast<unsigned>(field == clamped) &
            static_cast<unsigned>((bits & kFraction) != 0)) != 0;
}

// The shortcut for two sums side by side, in the processor's 128-bit vectors
// (SSE2, NEON, WebAssembly's SIMD128): sums[i] = the shortcut's sum of
// sums[i] and hi[i] + lo[i] where it holds. Gives bit i set for each sum the
// shortcut left, unchanged, to Extended.
inline unsigned AddRoundedTwiceShortcut2(double sums[2], const double hi[2], const double lo[2]) {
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
    double sum;
    if (AddRoundedTwiceShortcut(s, split, &sum)) return sum;
    return static_cast<double>(Extended(s) + t);
}

}  // namespace ext
