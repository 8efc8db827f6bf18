#include "sim/experiment.h"

#include "platform/checked_math.h"
#include "sim/throw_lanes.h"
#include "sim/throw_path.h"

namespace {

// Each throw brings at most one face, so the first `accepted` throws can be
// made without looking at them; the void throws among them are the faces
// still missing, which the throws after them make up one by one. This throws
// exactly the same sequence as checking after every throw, and the long
// first loop only steps the seed and counts: it counts the raw draws of
// RandomInt in a local array, which are mapped to faces at the end.
template <int32_t kRange, int32_t (*face)(int32_t)>
void Throw(RandomSource& random, int64_t accepted, FaceCounts& counts) {
    static_assert(face(0) == 0, "the draw 0 is the void throw");
    std::array<int64_t, kRange> draws{};
    for (int64_t i = 0; i < accepted; ++i) ++draws[random.RandomInt(kRange)];
    for (int64_t missing = draws[0]; missing > 0;) {
        const int32_t draw = random.RandomInt(kRange);
        ++draws[draw];
        missing -= draw != 0;
    }
    for (int32_t draw = 0; draw < kRange; ++draw) counts[face(draw)] += draws[draw];
}

template <void (*throwInLanes)(uint32_t&, const DrawThresholds&, int64_t, int64_t[7])>
void ThrowInLanes(RandomSource& random, bool idealDie, int64_t accepted, FaceCounts& counts) {
    if (accepted <= 0) return;
    throwInLanes(random.RandSeed, idealDie ? kIdealDieThresholds : kLoadedDieThresholds, accepted,
                 counts.data());
}

void ThrowOneByOne(RandomSource& random, bool idealDie, int64_t accepted, FaceCounts& counts) {
    if (idealDie) {
        Throw<RandomSource::kIdealRange, RandomSource::IdealFace>(random, accepted, counts);
    } else {
        Throw<RandomSource::kLoadedRange, RandomSource::LoadedFace>(random, accepted, counts);
    }
}

}  // namespace

double ExpectedCount(int32_t throws) {
    const Extended oneSixth = ext::Ratio(1, 6);
    const Extended product = throws * oneSixth;
    return static_cast<double>(product);
}

void ThrowAccepted(RandomSource& random, bool idealDie, int64_t accepted, FaceCounts& counts) {
    switch (CurrentThrowPath()) {
#if defined(__x86_64__) || defined(__i386__)
        case ThrowPath::avx512:
            return ThrowInLanes<ThrowInLanesAvx512>(random, idealDie, accepted, counts);
        case ThrowPath::avx2:
            return ThrowInLanes<ThrowInLanesAvx2>(random, idealDie, accepted, counts);
#else
        case ThrowPath::avx512:
        case ThrowPath::avx2:
            break;  // x86 only; never chosen elsewhere
#endif
        case ThrowPath::lanes128:
            return ThrowInLanes<ThrowInLanes128>(random, idealDie, accepted, counts);
        case ThrowPath::scalar:
            break;
    }
    ThrowOneByOne(random, idealDie, accepted, counts);
}

int64_t CountFaces(uint32_t seed, bool idealDie, int64_t draws) {
    if (draws <= 0) return 0;
    const DrawThresholds& die = idealDie ? kIdealDieThresholds : kLoadedDieThresholds;
    switch (CurrentThrowPath()) {
#if defined(__x86_64__) || defined(__i386__)
        case ThrowPath::avx512:
            return CountFacesInLanesAvx512(seed, die, draws);
        case ThrowPath::avx2:
            return CountFacesInLanesAvx2(seed, die, draws);
#else
        case ThrowPath::avx512:
        case ThrowPath::avx2:
            break;  // x86 only; never chosen elsewhere
#endif
        case ThrowPath::lanes128:
            return CountFacesInLanes128(seed, die, draws);
        case ThrowPath::scalar:
            break;
    }
    const int32_t range = idealDie ? RandomSource::kIdealRange : RandomSource::kLoadedRange;
    RandomSource random{seed};
    int64_t faces = 0;
    for (int64_t i = 0; i < draws; ++i) faces += random.RandomInt(range) != 0;
    return faces;
}

double TestStatistic(FaceCounts& counts, double expectedCount) {
    const Extended c = expectedCount;
    // c is 0 only for N = 0: the first term is then 0/0 (or d/0 for counts
    // not from a run), which fp::Div raises. Any other c is at least 1/6 in
    // magnitude and every |H[k] - c| below 2^32, so the terms and their sum
    // are finite and need no check per step; the checked out-of-line calls
    // would cost ten times the arithmetic itself.
    if (c == 0) {
        const Extended d = counts[1];
        fp::Div(d * d, c);
    }
    double sum = 0.0;
    for (int face = 1; face <= 6; ++face) {
        const Extended d = counts[face] - c;
        sum = static_cast<double>(sum + d * d / c);
        counts[face] = 0;
    }
    counts[0] = 0;
    return sum;
}
