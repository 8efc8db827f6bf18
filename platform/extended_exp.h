#pragma once

#include "platform/extended.h"

namespace ext {

// e^x in Extended arithmetic by the program's own algorithm, so the same
// bits on every processor (libm exps differ, and glibc's x87 expl is not
// correctly rounded). Within one unit of the last place of the correctly
// rounded value; 0 below the least subnormal, infinity above the largest
// value, a NaN back as a quiet NaN.
Extended Exp(Extended x);

}  // namespace ext
