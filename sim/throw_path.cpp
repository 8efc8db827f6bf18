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
#if !KUBELN_X86_THROW_PATHS
    return path == ThrowPath::kScalar;
#else
    // The processor's features may be asked for before the run-time
    // library's own initialiser has read them.
    __builtin_cpu_init();
    // The vector loops also count bits and, for AVX-512, deposit them.
    switch (path) {
        case ThrowPath::kScalar:
            return true;
        case ThrowPath::kAvx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("popcnt");
        case ThrowPath::kAvx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }
    return false;
#endif
}

ThrowPath FastestThrowPath(bool (*supports)(ThrowPath)) {
    for (const ThrowPath path : {ThrowPath::kAvx512, ThrowPath::kAvx2}) {
        if (supports(path)) return path;
    }
    return ThrowPath::kScalar;
}

ThrowPath CurrentThrowPath() { return CurrentPathSlot(); }

bool ChooseThrowPath(ThrowPath path) {
    if (!ProcessorSupports(path)) return false;
    CurrentPathSlot() = path;
    return true;
}
