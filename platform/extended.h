#pragma once

// Extended precision: the 80-bit format with a 64-bit significand, a 15-bit
// exponent and rounding to the nearest, ties to even. Every intermediate
// result of the program's arithmetic is taken in it and rounded to a double
// where it is stored, so the numbers depend on this format exactly.
//
// Where long double is that format (x87 on x86 and x86-64), Extended is
// long double and costs nothing. Everywhere else (binary128 on aarch64 and
// WebAssembly, double on MSVC) it is SoftExtended, the same format computed
// with integers, bit for bit the same results. KUBELN_SOFT_EXTENDED forces
// the software type, so that it can be tested against the hardware.
//
// The core is written once for both: arithmetic and comparisons through the
// operators, everything else through the ext:: functions below, and
// constants through ext::Ratio or ext::FromBits (a long double literal is
// some other format on other processors).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/bit_cast.h"
#include "platform/soft_extended.h"

#if !defined(KUBELN_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define KUBELN_HARDWARE_EXTENDED 1
using Extended = long double;
static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384);
#else
using Extended = SoftExtended;
#endif

namespace ext {

// Whether Extended is the hardware's own long double.
#ifdef KUBELN_HARDWARE_EXTENDED
inline constexpr bool kHardware = true;
#else
inline constexpr bool kHardware = false;
#endif

#ifdef KUBELN_HARDWARE_EXTENDED

namespace detail {
struct X87Bits {
    uint64_t significand;
    uint16_t signAndExponent;
    uint16_t padding[(sizeof(long double) - 10) / 2];
};
}  // namespace detail

// The value with these bits: sign, the biased 15-bit exponent and the
// significand with its explicit integer bit.
constexpr Extended FromBits(bool sign, uint16_t exponent, uint64_t significand) {
    return BitCast<long double>(detail::X87Bits{
        significand, static_cast<uint16_t>((sign ? 0x8000 : 0) | (exponent & 0x7FFF)), {}});
}
inline bool Sign(Extended x) { return std::signbit(x); }
inline uint16_t Exponent(Extended x) {
    return BitCast<detail::X87Bits>(x).signAndExponent & 0x7FFF;
}
inline uint64_t Significand(Extended x) { return BitCast<detail::X87Bits>(x).significand; }

inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Ldexp(Extended x, int n) { return std::ldexp(x, n); }
inline Extended Frexp(Extended x, int* exponent) { return std::frexp(x, exponent); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline Extended NextAfter(Extended x, Extended toward) { return std::nextafter(x, toward); }
inline int64_t LlRint(Extended x) { return std::llrint(x); }
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }

#else

constexpr Extended FromBits(bool sign, uint16_t exponent, uint64_t significand) {
    return SoftExtended::FromBits(sign, exponent, significand);
}
inline bool Sign(Extended x) { return x.Sign(); }
inline uint16_t Exponent(Extended x) { return x.Exponent(); }
inline uint64_t Significand(Extended x) { return x.Significand(); }

inline Extended Sqrt(Extended x) { return x.Sqrt(); }
constexpr Extended Abs(Extended x) { return x.Abs(); }
constexpr Extended Ldexp(Extended x, int n) { return x.Ldexp(n); }
constexpr Extended Frexp(Extended x, int* exponent) { return x.Frexp(exponent); }
constexpr Extended Floor(Extended x) { return x.Floor(); }
constexpr Extended NextAfter(Extended x, Extended toward) { return x.NextAfter(toward); }
constexpr int64_t LlRint(Extended x) { return x.LlRint(); }
constexpr bool IsNan(Extended x) { return x.IsNan(); }
constexpr bool IsInf(Extended x) { return x.IsInf(); }

#endif

// numerator / denominator rounded once: the nearest Extended to the
// fraction, the same value a decimal literal such as 0.001L has on x86.
constexpr Extended Ratio(int64_t numerator, int64_t denominator) {
    return static_cast<Extended>(numerator) / static_cast<Extended>(denominator);
}

}  // namespace ext
