#pragma once

// MPFR set up as the x87 extended format: 64-bit precision, exponents from
// the least subnormal 2^-16445 to just below 2^16384, results subnormalized,
// rounding to the nearest with ties to even. Finite operands only; signed
// zeros and overflow to infinity are kept.

#include <mpfr.h>

#include <cstdint>

#include "platform/soft_extended.h"

class MpfrExtended {
  public:
    MpfrExtended() {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~MpfrExtended() {
        mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    MpfrExtended(const MpfrExtended&) = delete;
    MpfrExtended& operator=(const MpfrExtended&) = delete;

    SoftExtended Add(SoftExtended a, SoftExtended b) { return Binary(mpfr_add, a, b); }
    SoftExtended Sub(SoftExtended a, SoftExtended b) { return Binary(mpfr_sub, a, b); }
    SoftExtended Mul(SoftExtended a, SoftExtended b) { return Binary(mpfr_mul, a, b); }
    SoftExtended Div(SoftExtended a, SoftExtended b) { return Binary(mpfr_div, a, b); }
    SoftExtended Sqrt(SoftExtended a) {
        Set(a_, a);
        return Get(mpfr_sqrt(r_, a_, MPFR_RNDN));
    }
    // e^x, correctly rounded.
    SoftExtended Exp(SoftExtended a) {
        Set(a_, a);
        return Get(mpfr_exp(r_, a_, MPFR_RNDN));
    }

    mpfr_ptr Result() { return r_; }

  private:
    mpfr_t a_, b_, r_;

    template <typename Op>
    SoftExtended Binary(Op op, SoftExtended a, SoftExtended b) {
        Set(a_, a);
        Set(b_, b);
        return Get(op(r_, a_, b_, MPFR_RNDN));
    }

    static void Set(mpfr_ptr target, SoftExtended x) {
        if (x.IsZero()) {
            mpfr_set_zero(target, x.Sign() ? -1 : 1);
            return;
        }
        const long field = x.Exponent() == 0 ? 1 : x.Exponent();
        mpfr_set_ui_2exp(target, x.Significand(), field - SoftExtended::kBias - 63, MPFR_RNDN);
        if (x.Sign()) mpfr_neg(target, target, MPFR_RNDN);
    }

    SoftExtended Get(int inexact) {
        mpfr_subnormalize(r_, inexact, MPFR_RNDN);
        const bool sign = mpfr_signbit(r_) != 0;
        if (mpfr_nan_p(r_)) return SoftExtended::DefaultNan();
        if (mpfr_inf_p(r_)) return SoftExtended::Infinity(sign);
        if (mpfr_zero_p(r_)) return SoftExtended::Zero(sign);
        mpz_t m;
        mpz_init(m);
        const long e = mpfr_get_z_2exp(m, r_);
        mpz_abs(m, m);
        const uint64_t significand = mpz_get_ui(m);
        mpz_clear(m);
        // value = significand * 2^e exactly; normalise to the format.
        return SoftExtended(significand).Ldexp(static_cast<int>(e)) * (sign ? -1 : 1);
    }
};
