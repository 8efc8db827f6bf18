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
constexpr Extended kRoundLimit = int64_t{2147483649};

int32_t ToInt32(int64_t integral) {
    if (integral < INT32_MIN || integral > INT32_MAX) Raise(msg::kInvalidOperation);
    return static_cast<int32_t>(integral);
}

}  // namespace

Extended Div(Extended a, Extended b) {
    if (ext::IsNan(a) || ext::IsNan(b)) Raise(msg::kInvalidOperation);
    if (b == 0) Raise(a == 0 ? msg::kInvalidOperation : msg::kDivisionByZero);
    return Check(a / b);
}

Extended Sqrt(Extended x) {
    if (ext::IsNan(x) || x < 0) Raise(msg::kInvalidOperation);
    return Check(ext::Sqrt(x));
}

Extended Check(Extended x) {
    if (ext::IsNan(x)) Raise(msg::kInvalidOperation);
    if (ext::IsInf(x)) Raise(msg::kOverflow);
    return x;
}

Stored StoreAsDouble(Extended x) {
    if (ext::IsNan(x)) return {0, msg::kInvalidOperation};
    const double stored = static_cast<double>(x);
    if (std::isinf(stored)) return {0, msg::kOverflow};
    return {stored, nullptr};
}

double ToDouble(Extended x) {
    const Stored stored = StoreAsDouble(x);
    if (stored.fault != nullptr) Raise(stored.fault);
    return stored.value;
}

// llrint rounds in the FPU's mode, which the program never changes from the
// default (nearest, ties to even), in one instruction; a cast or trunc would
// switch the x87 control word on every call, and the plot rounds millions of
// coordinates per redraw.
std::optional<int32_t> RoundIfInRange(Extended x) {
    if (!(ext::Abs(x) < kRoundLimit)) return std::nullopt;
    const int64_t integral = ext::LlRint(x);
    if (integral < INT32_MIN || integral > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(integral);
}

int32_t Round(Extended x) {
    const std::optional<int32_t> rounded = RoundIfInRange(x);
    if (!rounded) Raise(msg::kInvalidOperation);
    return *rounded;
}

int32_t Trunc(Extended x) {
    if (!(ext::Abs(x) < kRoundLimit)) Raise(msg::kInvalidOperation);
    int64_t integral = ext::LlRint(x);
    if (x >= 0 && integral > x) --integral;
    if (x < 0 && integral < x) ++integral;
    return ToInt32(integral);
}

}  // namespace fp
