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

#ifndef KUBELN_SOFT_EXTENDED
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended format with its 64-bit significand "
              "(GCC or Clang on x86-64 Linux, MinGW-w64 on Windows; not MSVC)");
#else
// TEMPORARY, until the software type lands: a build for a processor without
// x87 (cmake -DKUBELN_SOFT_EXTENDED=ON) still takes long double here, in
// whatever format the processor has (binary128 on aarch64 and WebAssembly),
// only so that those builds and their test runs can be set up. Results that
// depend on the 80-bit format differ there until then.
#endif
