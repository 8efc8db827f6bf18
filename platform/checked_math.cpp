#include "platform/checked_math.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/error.h"
#include "platform/messages.h"

namespace fp {
namespace {

[[noreturn]] void Raise(const char* message) { throw KubelnError(message); }

// Beyond this magnitude no value rounds or truncates into the 32-bit range;
// below it, an int64 holds every rounded value.
constexpr Extended kRoundLimit = 2147483649.0L;

int32_t ToInt32(long long integral) {
    if (integral < INT32_MIN || integral > INT32_MAX) Raise(msg::kInvalidOperation);
    return static_cast<int32_t>(integral);
}

}  // namespace

Extended Div(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) Raise(msg::kInvalidOperation);
    if (b == 0) Raise(a == 0 ? msg::kInvalidOperation : msg::kDivisionByZero);
    return Check(a / b);
}

Extended Sqrt(Extended x) {
    if (std::isnan(x) || x < 0) Raise(msg::kInvalidOperation);
    return Check(std::sqrt(x));
}

Extended Check(Extended x) {
    if (std::isnan(x)) Raise(msg::kInvalidOperation);
    if (std::isinf(x)) Raise(msg::kOverflow);
    return x;
}

double ToDouble(Extended x) {
    const double stored = static_cast<double>(Check(x));
    if (std::isinf(stored)) Raise(msg::kOverflow);
    return stored;
}

// llrint rounds in the FPU's mode, which the program never changes from the
// default (nearest, ties to even), in one instruction; a cast or trunc would
// switch the x87 control word on every call, and the plot rounds millions of
// coordinates per redraw.
int32_t Round(Extended x) {
    if (!(std::fabs(x) < kRoundLimit)) Raise(msg::kInvalidOperation);
    return ToInt32(std::llrint(x));
}

int32_t Trunc(Extended x) {
    if (!(std::fabs(x) < kRoundLimit)) Raise(msg::kInvalidOperation);
    long long integral = std::llrint(x);
    if (x >= 0 && integral > x) --integral;
    if (x < 0 && integral < x) ++integral;
    return ToInt32(integral);
}

}  // namespace fp
