#pragma once

#include <cstdint>
#include <limits>

// Floating-point faults are errors, never silent infinities or NaNs.
// Intermediate results use long double (64-bit significand on x86-64).
// Every computed number depends on that format: a long double that is a
// plain double (MSVC) or a 128-bit quad would give other values.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format with its 64-bit significand "
              "(GCC or Clang on x86-64 Linux, MinGW-w64 on Windows; not MSVC)");

namespace fp {

// a / b: b == 0 raises "Fließkommadivision durch Null", or
// "Fehler bei Fließkommaoperation" when a is 0 too; an infinite result
// raises "Überlauf bei Fließkommaoperation".
long double Div(long double a, long double b);

// sqrt of a negative raises "Fehler bei Fließkommaoperation".
long double Sqrt(long double x);

// Raises the overflow error for an infinite value and the invalid-operation
// error for NaN; returns x otherwise.
long double Check(long double x);

// Rounds an extended value to the double it is stored as; a finite value
// too large for a double raises the overflow error.
double ToDouble(long double x);

// Nearest integer, halves to even; Trunc goes toward zero. A result outside
// the signed 32-bit range (or NaN) raises "Fehler bei Fließkommaoperation".
int32_t Round(long double x);
int32_t Trunc(long double x);

}  // namespace fp
