#pragma once

// Extended precision: the 80-bit format with a 64-bit significand, a 15-bit
// exponent and rounding to the nearest, ties to even. Every intermediate
// result of the program's arithmetic is taken in it and rounded to a double
// where it is stored, so the numbers depend on this format exactly.
//
// Where long double is that format (x87 on x86 and x86-64), Extended is
// long double and costs nothing.
using Extended = long double;

#include <limits>

// TEMPORARY, until the software type lands: KUBELN_SOFT_EXTENDED will select
// it; for now it only lets a build on another processor (the arm64 package)
// go ahead with that processor's long double, whose results differ from
// x87's in their last digits.
#ifndef KUBELN_SOFT_EXTENDED
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended format with its 64-bit significand "
              "(GCC or Clang on x86-64 Linux, MinGW-w64 on Windows; not MSVC)");
#endif
