#include "platform/extended_exp.h"

#include <array>
#include <cstdint>

namespace ext {
namespace {

// 1/ln 2, to choose k.
constexpr Extended kInvLn2 = FromBits(false, 0x3FFF, 0xB8AA3B295C17F0BCu);
// ln 2 = kLn2Hi + kLn2Mid + kLn2Lo: the first two pieces have 48 and 47
// significant bits, so k times them is exact for every k the range needs
// (|k| < 2^15); the third carries ln 2 on to 64 bits more.
constexpr Extended kLn2Hi = FromBits(false, 0x3FFE, 0xB17217F7D1CF0000u);
constexpr Extended kLn2Mid = FromBits(false, 0x3FCD, 0xF35793C767300000u);
constexpr Extended kLn2Lo = FromBits(false, 0x3F98, 0xFCBDABD03CD0C99Du);

// Beyond these, e^x is 0 (below half the least subnormal, 2^-16446) or
// infinite (above 2^16384).
constexpr Extended kUnderflow = -11400;
constexpr Extended kOverflow = 11357;

// 1/n! for n = 2 .. 17: the Taylor series of e^r - 1 - r for |r| <= 0.35
// to far below a unit of the last place.
constexpr int kLastTerm = 17;

constexpr int64_t Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }

constexpr std::array<Extended, kLastTerm + 1> kInverseFactorials = [] {
    std::array<Extended, kLastTerm + 1> inverse{};
    for (int n = 0; n <= kLastTerm; ++n) inverse[n] = Ratio(1, Factorial(n));
    return inverse;
}();

// Sum and rounding error of a + b, exactly (Knuth's two-sum).
struct TwoSum {
    Extended sum;
    Extended error;
};
TwoSum AddExactly(Extended a, Extended b) {
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    const Extended aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

}  // namespace

// e^x = 2^k e^r with x = k ln 2 + r, |r| <= ln 2 / 2 and a little, r held as
// rHi + rLo. e^r = 1 + r + S(r), the series tail S in Horner form; the sum
// 1 + rHi is split exactly, so that the only large rounding is the last
// addition. Before it the error is below 0.4 units of the last place, so
// the result lies within one unit of the exact value.
Extended Exp(Extended x) {
    if (IsNan(x)) return x + x;
    if (x < kUnderflow) return 0;
    if (x > kOverflow) return Ldexp(1, 16384);
    const int64_t k = LlRint(x * kInvLn2);
    const Extended kk = static_cast<Extended>(k);
    // Exact: x and k * kLn2Hi lie close together on a common grid.
    const Extended a = x - kk * kLn2Hi;
    const TwoSum r = AddExactly(a, -(kk * kLn2Mid));
    const Extended rHi = r.sum;
    const Extended rLo = r.error - kk * kLn2Lo;
    Extended q = kInverseFactorials[kLastTerm];
    for (int n = kLastTerm - 1; n >= 2; --n) q = q * rHi + kInverseFactorials[n];
    const Extended tail = rHi * rHi * q;
    const TwoSum head = AddExactly(1, rHi);
    const Extended value = head.sum + (head.error + (rLo + (rHi * rLo + tail)));
    return Ldexp(value, static_cast<int>(k));
}

}  // namespace ext
