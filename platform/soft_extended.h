#pragma once

// SoftExtended: the x87 80-bit extended format computed with integers, for
// processors whose long double is something else. A 64-bit significand with
// an explicit integer bit, a 15-bit exponent (bias 16383), subnormals,
// infinities and NaNs; every operation rounds once, to the nearest with ties
// to even, exactly as the x87 unit does at its default 64-bit precision.
// NaNs follow the x87 as well: an invalid operation gives its default NaN
// (negative, significand 0xC000000000000000), and a NaN operand comes back
// quiet, the quiet one of two preferred, else the one with the larger
// significand, else the positive one.
//
// Only canonical encodings are made; the pseudo-denormals and unnormals of
// the old x87 are never produced and not expected as operands.

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "platform/bit_cast.h"

class SoftExtended {
  public:
    static constexpr int kBias = 16383;
    static constexpr int kMaxField = 0x7FFF;
    static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
    static constexpr uint64_t kQuietBit = uint64_t{1} << 62;

    constexpr SoftExtended() = default;

    // Exact from every double and every 64-bit integer.
    constexpr SoftExtended(double d) : SoftExtended(FromDouble(d)) {}
    template <std::integral I>
    constexpr SoftExtended(I v) {
        if constexpr (std::is_signed_v<I>) {
            const int64_t s = v;
            *this = FromMagnitude(s < 0,
                                  s < 0 ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s));
        } else {
            *this = FromMagnitude(false, static_cast<uint64_t>(v));
        }
    }

    // The encoding itself: sign, the 15-bit biased exponent, the significand
    // with its integer bit.
    static constexpr SoftExtended FromBits(bool sign, uint16_t exponent, uint64_t significand) {
        SoftExtended x;
        x.se_ = static_cast<uint16_t>((sign ? 0x8000 : 0) | (exponent & 0x7FFF));
        x.sig_ = significand;
        return x;
    }
    constexpr bool Sign() const { return (se_ & 0x8000) != 0; }
    constexpr uint16_t Exponent() const { return se_ & 0x7FFF; }
    constexpr uint64_t Significand() const { return sig_; }

    constexpr bool IsNan() const { return Exponent() == kMaxField && (sig_ << 1) != 0; }
    constexpr bool IsInf() const { return Exponent() == kMaxField && (sig_ << 1) == 0; }
    constexpr bool IsZero() const { return Exponent() == 0 && sig_ == 0; }

    // One rounding to the nearest double, ties to even; subnormal doubles
    // included, too large a value becomes an infinity.
    constexpr explicit operator double() const { return BitCast<double>(ToDoubleBits()); }
    // As a C++ cast. bool: whether the value is not zero, so NaN is true.
    // Other integers: toward zero; a value out of a signed type's range (or
    // NaN) gives the x87 "integer indefinite", the lowest value, and one out
    // of an unsigned type's range no value the language defines.
    template <std::integral I>
    constexpr explicit operator I() const {
        if constexpr (std::is_same_v<I, bool>) {
            return !IsZero();
        } else {
            // [2^63, 2^64) lies beyond the signed range the x87 converts
            // through, but within uint64_t's: there the significand is the
            // integer itself.
            if constexpr (std::is_unsigned_v<I>) {
                if (!Sign() && Exponent() == kBias + 63) return static_cast<I>(sig_);
            }
            const int64_t t = ToInt64(false);
            if constexpr (sizeof(I) < sizeof(int64_t) && std::is_signed_v<I>) {
                if (t < std::numeric_limits<I>::min() || t > std::numeric_limits<I>::max()) {
                    return std::numeric_limits<I>::min();
                }
            }
            return static_cast<I>(t);
        }
    }
    // Nearest, ties to even; out of range (or NaN) gives INT64_MIN, as llrint
    // on the x87.
    constexpr int64_t LlRint() const { return ToInt64(true); }

    friend constexpr SoftExtended operator-(SoftExtended a) {
        a.se_ ^= 0x8000;
        return a;
    }
    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return Add(a, b, false);
    }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return Add(a, b, true);
    }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Mul(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Div(a, b); }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
    friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
        const int c = Compare(a, b);
        return c == -1 || c == 0;
    }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
        const int c = Compare(a, b);
        return c == 1 || c == 0;
    }

    SoftExtended Sqrt() const;
    constexpr SoftExtended Abs() const { return FromBits(false, Exponent(), sig_); }
    // x * 2^n, rounded once.
    constexpr SoftExtended Ldexp(int n) const;
    // A fraction in [0.5, 1) and x = fraction * 2^exponent; 0, infinities
    // and NaNs come back as they are with exponent 0.
    constexpr SoftExtended Frexp(int* exponent) const;
    constexpr SoftExtended Floor() const;
    constexpr SoftExtended NextAfter(SoftExtended toward) const;

    // x87's default NaN, the result of every invalid operation.
    static constexpr SoftExtended DefaultNan() {
        return FromBits(true, kMaxField, 0xC000000000000000u);
    }
    static constexpr SoftExtended Infinity(bool sign) {
        return FromBits(sign, kMaxField, kIntegerBit);
    }
    static constexpr SoftExtended Zero(bool sign) { return FromBits(sign, 0, 0); }

  private:
    uint64_t sig_ = 0;
    uint16_t se_ = 0;

    // A finite nonzero value as sig * 2^(exp - kBias - 63) with the integer
    // bit of sig set; a subnormal gets an exponent below 1.
    struct Unpacked {
        bool sign;
        int32_t exp;
        uint64_t sig;
    };
    constexpr Unpacked Unpack() const {
        const int32_t field = Exponent();
        if (field != 0) return {Sign(), field, sig_};
        const int shift = std::countl_zero(sig_);
        return {Sign(), 1 - shift, sig_ << shift};
    }

    static constexpr SoftExtended Quiet(SoftExtended a) {
        a.sig_ |= 0xC000000000000000u;
        return a;
    }
    static constexpr bool IsSignaling(SoftExtended a) {
        return a.IsNan() && (a.sig_ & kQuietBit) == 0;
    }
    static constexpr SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
        if (!a.IsNan()) return Quiet(b);
        if (!b.IsNan()) return Quiet(a);
        const bool aSignaling = IsSignaling(a);
        const bool bSignaling = IsSignaling(b);
        if (aSignaling != bSignaling) return Quiet(aSignaling ? b : a);
        a = Quiet(a);
        b = Quiet(b);
        if (a.sig_ != b.sig_) return a.sig_ > b.sig_ ? a : b;
        return a.Sign() ? b : a;
    }

    // value = (sig + extra / 2^64) * 2^(exp - kBias - 63), sig with its
    // integer bit set; rounds once to the format, with the exponent range
    // and subnormals.
    static constexpr SoftExtended RoundPack(bool sign, int32_t exp, uint64_t sig, uint64_t extra) {
        if (exp >= kMaxField) return Infinity(sign);
        if (exp <= 0) {
            const int32_t shift = 1 - exp;
            if (shift >= 128) {
                extra = (sig | extra) != 0 ? 1 : 0;
                sig = 0;
            } else if (shift >= 64) {
                const bool lost = extra != 0 || (shift > 64 && (sig << (128 - shift)) != 0);
                extra = (shift == 64 ? sig : sig >> (shift - 64)) | (lost ? 1 : 0);
                sig = 0;
            } else {
                const bool lost = (extra << (64 - shift)) != 0;
                extra = (extra >> shift) | (sig << (64 - shift)) | (lost ? 1 : 0);
                sig >>= shift;
            }
            exp = 0;
        }
        constexpr uint64_t kHalf = uint64_t{1} << 63;
        if (extra > kHalf || (extra == kHalf && (sig & 1) != 0)) {
            ++sig;
            if (sig == 0) {
                sig = kIntegerBit;
                if (++exp >= kMaxField) return Infinity(sign);
            } else if (exp == 0 && (sig & kIntegerBit) != 0) {
                exp = 1;
            }
        }
        return FromBits(sign, static_cast<uint16_t>(exp), sig);
    }

    static constexpr SoftExtended FromMagnitude(bool sign, uint64_t m) {
        if (m == 0) return Zero(false);
        const int shift = std::countl_zero(m);
        return FromBits(sign, static_cast<uint16_t>(kBias + 63 - shift), m << shift);
    }

    static constexpr SoftExtended FromDouble(double d) {
        const uint64_t bits = BitCast<uint64_t>(d);
        const bool sign = (bits >> 63) != 0;
        const int32_t field = static_cast<int32_t>((bits >> 52) & 0x7FF);
        const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
        if (field == 0x7FF) {
            if (fraction == 0) return Infinity(sign);
            return FromBits(sign, kMaxField, 0xC000000000000000u | (fraction << 11));
        }
        if (field == 0) {
            if (fraction == 0) return Zero(sign);
            const int shift = std::countl_zero(fraction);
            return FromBits(sign, static_cast<uint16_t>(kBias - 1074 + 63 - shift),
                            fraction << shift);
        }
        return FromBits(sign, static_cast<uint16_t>(field - 1023 + kBias),
                        kIntegerBit | (fraction << 11));
    }

    constexpr uint64_t ToDoubleBits() const {
        const uint64_t sign = Sign() ? uint64_t{1} << 63 : 0;
        constexpr uint64_t kInfBits = uint64_t{0x7FF} << 52;
        if (Exponent() == kMaxField) {
            if (IsInf()) return sign | kInfBits;
            return sign | kInfBits | (uint64_t{1} << 51) |
                   ((sig_ >> 11) & ((uint64_t{1} << 52) - 1));
        }
        if (IsZero()) return sign;
        const Unpacked u = Unpack();
        const int32_t e = u.exp - kBias;  // value = 1.f * 2^e
        // Units of the result: 2^(e - 52) for a normal double, 2^-1074 below.
        const int32_t shift = e >= -1022 ? 11 : -1011 - e;
        if (shift >= 65) return sign;
        uint64_t m;
        uint64_t rest;
        uint64_t half;
        if (shift == 64) {
            m = 0;
            rest = u.sig;
            half = uint64_t{1} << 63;
            if (rest > half) m = 1;
        } else {
            m = u.sig >> shift;
            rest = u.sig & ((uint64_t{1} << shift) - 1);
            half = uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (m & 1) != 0)) ++m;
        }
        if (shift > 11) return sign | m;  // a subnormal, or the least normal reached by rounding
        int32_t field = e + 1023;
        if (m == (uint64_t{1} << 53)) {
            m >>= 1;
            ++field;
        }
        if (field >= 0x7FF) return sign | kInfBits;
        return sign | (static_cast<uint64_t>(field) << 52) | (m & ((uint64_t{1} << 52) - 1));
    }

    constexpr int64_t ToInt64(bool nearest) const {
        constexpr int64_t kIndefinite = INT64_MIN;
        if (Exponent() == kMaxField) return kIndefinite;
        if (IsZero()) return 0;
        const Unpacked u = Unpack();
        const int32_t e = u.exp - kBias;
        if (e >= 63) return kIndefinite;  // -2^63 itself is the same bits
        if (e < -1) return 0;
        const int32_t shift = 63 - e;  // 1 .. 64
        uint64_t m = shift == 64 ? 0 : u.sig >> shift;
        if (nearest) {
            const uint64_t rest = shift == 64 ? u.sig : u.sig & ((uint64_t{1} << shift) - 1);
            const uint64_t half = uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (m & 1) != 0)) ++m;
        }
        if (m > (uint64_t{1} << 63) || (m == (uint64_t{1} << 63) && !u.sign)) return kIndefinite;
        return u.sign ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
    }

    // -1, 0, 1, or 2 for unordered.
    static constexpr int Compare(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan()) return 2;
        if (a.IsZero() && b.IsZero()) return 0;
        if (a.Sign() != b.Sign()) return a.Sign() ? -1 : 1;
        int magnitude = 0;
        if (a.Exponent() != b.Exponent()) {
            magnitude = a.Exponent() < b.Exponent() ? -1 : 1;
        } else if (a.sig_ != b.sig_) {
            magnitude = a.sig_ < b.sig_ ? -1 : 1;
        }
        return a.Sign() ? -magnitude : magnitude;
    }

    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract) {
        if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
        if (subtract) b.se_ ^= 0x8000;
        if (a.IsInf() || b.IsInf()) {
            if (a.IsInf() && b.IsInf() && a.Sign() != b.Sign()) return DefaultNan();
            return a.IsInf() ? a : b;
        }
        if (b.IsZero()) return a.IsZero() ? Zero(a.Sign() && b.Sign()) : a;
        if (a.IsZero()) return b;
        Unpacked x = a.Unpack();
        Unpacked y = b.Unpack();
        if (x.exp < y.exp || (x.exp == y.exp && x.sig < y.sig)) {
            const Unpacked t = x;
            x = y;
            y = t;
        }
        // y's significand aligned to x's: (hi, lo) with the bits shifted out
        // kept as a sticky last bit.
        const int32_t d = x.exp - y.exp;
        uint64_t hi = 0;
        uint64_t lo = 0;
        if (d == 0) {
            hi = y.sig;
        } else if (d < 64) {
            hi = y.sig >> d;
            lo = y.sig << (64 - d);
        } else if (d == 64) {
            lo = y.sig;
        } else if (d < 128) {
            lo = (y.sig >> (d - 64)) | ((y.sig << (128 - d)) != 0 ? 1 : 0);
        } else {
            lo = 1;
        }
        if (x.sign == y.sign) {
            uint64_t sumHi = x.sig + hi;
            uint64_t sumLo = lo;
            int32_t exp = x.exp;
            if (sumHi < x.sig) {  // carried out of the top bit
                sumLo = (sumLo >> 1) | (sumHi << 63) | (sumLo & 1);
                sumHi = (sumHi >> 1) | kIntegerBit;
                ++exp;
            }
            return RoundPack(x.sign, exp, sumHi, sumLo);
        }
        uint64_t diffLo = 0 - lo;
        uint64_t diffHi = x.sig - hi - (lo != 0 ? 1 : 0);
        if (diffHi == 0 && diffLo == 0) return Zero(false);
        int shift = diffHi != 0 ? std::countl_zero(diffHi) : 64 + std::countl_zero(diffLo);
        if (shift >= 64) {
            diffHi = diffLo << (shift - 64);
            diffLo = 0;
        } else if (shift > 0) {
            diffHi = (diffHi << shift) | (diffLo >> (64 - shift));
            diffLo <<= shift;
        }
        return RoundPack(x.sign, x.exp - shift, diffHi, diffLo);
    }

    struct Wide {
        uint64_t hi;
        uint64_t lo;
    };
    static constexpr Wide Mul64(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
        const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                (middle << 32) | (p00 & 0xFFFFFFFFu)};
#endif
    }
    // (hi * 2^64 + lo) / d for hi < d: the quotient fits 64 bits.
    static constexpr uint64_t Div128(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
#ifdef __SIZEOF_INT128__
        const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
        remainder = static_cast<uint64_t>(n % d);
        return static_cast<uint64_t>(n / d);
#else
        for (int i = 0; i < 64; ++i) {
            const bool carry = (hi >> 63) != 0;
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            if (carry || hi >= d) {
                hi -= d;
                lo |= 1;
            }
        }
        remainder = hi;
        return lo;
#endif
    }

    static constexpr SoftExtended Mul(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
        const bool sign = a.Sign() != b.Sign();
        if (a.IsInf() || b.IsInf()) {
            if (a.IsZero() || b.IsZero()) return DefaultNan();
            return Infinity(sign);
        }
        if (a.IsZero() || b.IsZero()) return Zero(sign);
        const Unpacked x = a.Unpack();
        const Unpacked y = b.Unpack();
        Wide p = Mul64(x.sig, y.sig);
        int32_t exp = x.exp + y.exp - kBias + 1;
        if ((p.hi & kIntegerBit) == 0) {
            p.hi = (p.hi << 1) | (p.lo >> 63);
            p.lo <<= 1;
            --exp;
        }
        return RoundPack(sign, exp, p.hi, p.lo);
    }

    // The rounding information of a remainder r of a division by d.
    static constexpr uint64_t RoundingBits(uint64_t r, uint64_t d) {
        if (r == 0) return 0;
        if (r > d - r) return 0xC000000000000000u;
        if (r == d - r) return 0x8000000000000000u;
        return 0x4000000000000000u;
    }

    static constexpr SoftExtended Div(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
        const bool sign = a.Sign() != b.Sign();
        if (a.IsInf()) return b.IsInf() ? DefaultNan() : Infinity(sign);
        if (b.IsInf()) return Zero(sign);
        if (b.IsZero()) return a.IsZero() ? DefaultNan() : Infinity(sign);
        if (a.IsZero()) return Zero(sign);
        const Unpacked x = a.Unpack();
        const Unpacked y = b.Unpack();
        uint64_t r = 0;
        uint64_t q = 0;
        int32_t exp = x.exp - y.exp + kBias;
        if (x.sig >= y.sig) {
            q = Div128(x.sig >> 1, x.sig << 63, y.sig, r);
        } else {
            q = Div128(x.sig, 0, y.sig, r);
            --exp;
        }
        return RoundPack(sign, exp, q, RoundingBits(r, y.sig));
    }
};

inline SoftExtended SoftExtended::Sqrt() const {
    if (IsNan()) return Quiet(*this);
    if (IsZero()) return *this;
    if (Sign()) return DefaultNan();
    if (IsInf()) return *this;
    const Unpacked u = Unpack();
    // value = sig * 2^E; M = sig * 2^k in [2^126, 2^128) with E - k even.
    const int32_t E = u.exp - kBias - 63;
    const int k = ((E - 63) % 2 == 0) ? 63 : 64;
    const uint64_t hi = k == 63 ? u.sig >> 1 : u.sig;
    const uint64_t lo = k == 63 ? u.sig << 63 : 0;
    // floor(sqrt(M)) in [2^63, 2^64): a double estimate raised above it,
    // then one integer Newton step from above, which lands on it or one
    // above.
    const double estimate = std::sqrt(static_cast<double>(hi)) * 4294967296.0 + 65536.0;
    uint64_t s =
        estimate >= 18446744073709551616.0 ? ~uint64_t{0} : static_cast<uint64_t>(estimate);
    // (Estimates clamped to 2^64 - 1 can lie below the root; that is then
    // the floor, as the root stays below 2^64.)
    if (hi < s) {
        uint64_t r = 0;
        const uint64_t q = Div128(hi, lo, s, r);
        s = (s >> 1) + (q >> 1) + (s & q & 1);
    }
    Wide square = Mul64(s, s);
    if (square.hi > hi || (square.hi == hi && square.lo > lo)) {
        --s;
        square = Mul64(s, s);
    }
    // M - s^2, at most 2s; the root lies above s + 1/2 exactly when it
    // exceeds s (the square of s + 1/2 is s^2 + s + 1/4, and M is whole).
    const uint64_t remLo = lo - square.lo;
    const uint64_t remHi = hi - square.hi - (lo < square.lo ? 1 : 0);
    uint64_t extra = 0;
    if (remHi != 0 || remLo > s) {
        extra = 0xC000000000000000u;
    } else if (remLo != 0) {
        extra = 0x4000000000000000u;
    }
    return RoundPack(false, (E - k) / 2 + kBias + 63, s, extra);
}

constexpr SoftExtended SoftExtended::Ldexp(int n) const {
    if (IsNan()) return Quiet(*this);
    if (IsInf() || IsZero()) return *this;
    const Unpacked u = Unpack();
    const int32_t step = n > 100000 ? 100000 : (n < -100000 ? -100000 : n);
    return RoundPack(u.sign, u.exp + step, u.sig, 0);
}

constexpr SoftExtended SoftExtended::Frexp(int* exponent) const {
    *exponent = 0;
    if (IsNan()) return Quiet(*this);
    if (IsInf() || IsZero()) return *this;
    const Unpacked u = Unpack();
    *exponent = u.exp - (kBias - 1);
    return FromBits(u.sign, kBias - 1, u.sig);
}

constexpr SoftExtended SoftExtended::Floor() const {
    if (IsNan()) return Quiet(*this);
    if (IsInf() || IsZero()) return *this;
    const Unpacked u = Unpack();
    const int32_t e = u.exp - kBias;
    if (e >= 63) return *this;
    if (e < 0) return u.sign ? SoftExtended(-1) : Zero(false);
    const uint64_t unit = uint64_t{1} << (63 - e);
    const uint64_t fraction = u.sig & (unit - 1);
    if (fraction == 0) return *this;
    if (!u.sign) return FromBits(false, static_cast<uint16_t>(u.exp), u.sig - fraction);
    const uint64_t up = u.sig - fraction + unit;
    if (up == 0) return FromBits(true, static_cast<uint16_t>(u.exp + 1), kIntegerBit);
    return FromBits(true, static_cast<uint16_t>(u.exp), up);
}

constexpr SoftExtended SoftExtended::NextAfter(SoftExtended toward) const {
    if (IsNan() || toward.IsNan()) return PropagateNan(*this, toward);
    const int c = Compare(*this, toward);
    if (c == 0) return toward;
    if (IsZero()) return FromBits(toward.Sign(), 0, 1);
    uint32_t field = Exponent();
    uint64_t sig = sig_;
    const bool away = (c == -1) != Sign();  // the magnitude grows
    if (away) {
        ++sig;
        if (sig == 0) {
            sig = kIntegerBit;
            ++field;
        } else if (field == 0 && sig == kIntegerBit) {
            field = 1;
        }
    } else if (sig == kIntegerBit && field > 1) {
        --field;
        sig = ~uint64_t{0};
    } else if (sig == kIntegerBit && field == 1) {
        field = 0;
        sig = kIntegerBit - 1;
    } else {
        --sig;
    }
    return FromBits(Sign(), static_cast<uint16_t>(field), sig);
}

template <>
class std::numeric_limits<SoftExtended> {
  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int radix = 2;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent10 = 4932;

    static constexpr SoftExtended min() {
        return SoftExtended::FromBits(false, 1, SoftExtended::kIntegerBit);
    }
    static constexpr SoftExtended max() {
        return SoftExtended::FromBits(false, 0x7FFE, ~uint64_t{0});
    }
    static constexpr SoftExtended lowest() { return -max(); }
    static constexpr SoftExtended epsilon() {
        return SoftExtended::FromBits(false, 0x3FFF - 63, SoftExtended::kIntegerBit);
    }
    static constexpr SoftExtended round_error() { return 0.5; }
    static constexpr SoftExtended infinity() { return SoftExtended::Infinity(false); }
    static constexpr SoftExtended quiet_NaN() {
        return SoftExtended::FromBits(false, 0x7FFF, 0xC000000000000000u);
    }
    static constexpr SoftExtended signaling_NaN() {
        return SoftExtended::FromBits(false, 0x7FFF, 0xA000000000000000u);
    }
    static constexpr SoftExtended denorm_min() { return SoftExtended::FromBits(false, 0, 1); }
};
