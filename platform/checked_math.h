#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/extended.h"

// Floating-point faults are errors, never silent infinities or NaNs.
// Intermediate results are Extended (platform/extended.h).

namespace fp {

// a / b: b == 0 raises "Fließkommadivision durch Null", or
// "Fehler bei Fließkommaoperation" when a is 0 too; an infinite result
// raises "Überlauf bei Fließkommaoperation".
Extended Div(Extended a, Extended b);

// sqrt of a negative raises "Fehler bei Fließkommaoperation".
Extended Sqrt(Extended x);

// Raises the overflow error for an infinite value and the invalid-operation
// error for NaN; returns x otherwise.
Extended Check(Extended x);

// Rounds an extended value to the double it is stored as; a finite value
// too large for a double raises the overflow error.
double ToDouble(Extended x);

// The double that ToDouble(x) stores, or the message of the error it would
// raise instead, for a caller that asks ahead whether a step would fail.
struct Stored {
    double value = 0;
    const char* fault = nullptr;  // none when the value is there
};
Stored StoreAsDouble(Extended x);

// Nearest integer, halves to even; Trunc goes toward zero. A result outside
// the signed 32-bit range (or NaN) raises "Fehler bei Fließkommaoperation".
int32_t Round(Extended x);
int32_t Trunc(Extended x);

// Round(x), or none where Round raises: whether a coordinate rounds into the
// 32-bit pixel range, asked without raising.
std::optional<int32_t> RoundIfInRange(Extended x);

}  // namespace fp
