#include "platform/checked_math.h"

#include <cmath>

#include "platform/error.h"

namespace fp {
namespace {

[[noreturn]] void Raise(const char* message) { throw KubelnError(message); }

constexpr long double kInt32Min = -2147483648.0L;
constexpr long double kInt32Max = 2147483647.0L;

// An integral value as int32_t; outside the range it is an invalid operation.
int32_t ToInt32(long double integral) {
    if (!(integral >= kInt32Min && integral <= kInt32Max)) Raise(msg::kInvalidOperation);
    return static_cast<int32_t>(integral);
}

}  // namespace

long double Div(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) Raise(msg::kInvalidOperation);
    if (b == 0) Raise(a == 0 ? msg::kInvalidOperation : msg::kDivisionByZero);
    return Check(a / b);
}

long double Sqrt(long double x) {
    if (std::isnan(x) || x < 0) Raise(msg::kInvalidOperation);
    return Check(std::sqrt(x));
}

long double Check(long double x) {
    if (std::isnan(x)) Raise(msg::kInvalidOperation);
    if (std::isinf(x)) Raise(msg::kOverflow);
    return x;
}

double ToDouble(long double x) {
    const double stored = static_cast<double>(Check(x));
    if (std::isinf(stored)) Raise(msg::kOverflow);
    return stored;
}

int32_t Round(long double x) {
    if (std::isnan(x)) Raise(msg::kInvalidOperation);
    // Done by hand rather than with the current rounding mode, so that a
    // changed FPU mode cannot alter the result. x - trunc(x) is exact.
    long double integral = std::trunc(x);
    const long double fraction = std::fabs(x - integral);
    const long double step = x < 0 ? -1.0L : 1.0L;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(integral, 2.0L) != 0)) {
        integral += step;
    }
    return ToInt32(integral);
}

int32_t Trunc(long double x) {
    if (std::isnan(x)) Raise(msg::kInvalidOperation);
    return ToInt32(std::trunc(x));
}

}  // namespace fp
