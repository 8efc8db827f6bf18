#include "sim/throw_path.h"

#include <initializer_list>

namespace {

// Chosen at its first use rather than during static initialisation, so that
// no other initialiser can see it unset.
ThrowPath& CurrentPathSlot() {
    static ThrowPath path = FastestThrowPath(ProcessorSupports);
    return path;
}

}  // namespace

bool ProcessorSupports(ThrowPath path) {
#if defined(__x86_64__) || defined(__i386__)
    // The processor's features may be asked for before the run-time
    // library's own initialiser has read them.
    __builtin_cpu_init();
    // Each path is compiled for these features; all count bits, and the
    // wider ones also use the bit manipulations.
    const bool sse4 = __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
                      __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    const bool avx2 = sse4 && __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("fma");
    switch (path) {
        case ThrowPath::scalar:
            return true;
        case ThrowPath::lanes128:
            return sse4;
        case ThrowPath::avx2:
            return avx2;
        case ThrowPath::avx512:
            return avx2 && __builtin_cpu_supports("avx512f") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx512dq");
    }
    return false;
#else
    // Elsewhere the 128-bit lanes are the instruction set the build targets.
    return path == ThrowPath::scalar || path == ThrowPath::lanes128;
#endif
}

ThrowPath FastestThrowPath(bool (*supports)(ThrowPath)) {
    for (const ThrowPath path : {ThrowPath::avx512, ThrowPath::avx2, ThrowPath::lanes128}) {
        if (supports(path)) return path;
    }
    return ThrowPath::scalar;
}

ThrowPath CurrentThrowPath() { return CurrentPathSlot(); }

bool ChooseThrowPath(ThrowPath path) {
    if (!ProcessorSupports(path)) return false;
    CurrentPathSlot() = path;
    return true;
}
