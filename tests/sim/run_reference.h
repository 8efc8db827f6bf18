#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error.h"
#include "sim/experiment.h"
#include "sim/random_source.h"
#include "sim/urliste.h"
#include "tests/sim/urliste_values.h"

// The run core as it was before the vector lanes, the table of terms and the
// sort by value: one seed at a time, T by TestStatistic, the relinking sort
// and the layout. Used as the reference that the fast paths must match bit
// for bit.
namespace reference {

// The throw loop one seed at a time: the first `accepted` draws unchecked,
// then the missing faces one by one.
template <int32_t kRange, int32_t (*face)(int32_t)>
void Throw(RandomSource& random, int64_t accepted, FaceCounts& counts) {
    std::array<int64_t, kRange> draws{};
    for (int64_t i = 0; i < accepted; ++i) ++draws[random.RandomInt(kRange)];
    for (int64_t missing = draws[0]; missing > 0;) {
        const int32_t draw = random.RandomInt(kRange);
        ++draws[draw];
        missing -= draw != 0;
    }
    for (int32_t draw = 0; draw < kRange; ++draw) counts[face(draw)] += draws[draw];
}

inline void ThrowOneSeedAtATime(RandomSource& random, bool idealDie, int64_t accepted,
                                FaceCounts& counts) {
    if (idealDie) {
        Throw<RandomSource::kIdealRange, RandomSource::IdealFace>(random, accepted, counts);
    } else {
        Throw<RandomSource::kLoadedRange, RandomSource::LoadedFace>(random, accepted, counts);
    }
}

struct RunResult {
    std::vector<double> values;  // the list after the run, head first
    uint32_t seed = 0;           // RandSeed after the run
    std::string error;           // the message of a failed run, or empty
};

// The n + 1 experiments of a run from `seed`, their T values sorted and laid
// out as the run leaves them.
inline RunResult Run(int32_t throws, int32_t experiments, bool idealDie, uint32_t seed) {
    RandomSource random{seed};
    Urliste urliste;
    RunResult result;
    try {
        const double c = ExpectedCount(throws);
        FaceCounts counts{};
        for (int64_t done = 0; done <= experiments; ++done) {
            ThrowOneSeedAtATime(random, idealDie, std::max(throws, 0), counts);
            const double t = TestStatistic(counts, c);
            if (done == 0) urliste.Reserve(int64_t{experiments} + 1);
            urliste.Append(t);
        }
        urliste.Sort();
        urliste.LayOutInListOrder();
    } catch (const KubelnError& error) {
        result.error = error.Message();
        urliste.Discard();
    }
    result.values = Values(urliste);
    result.seed = random.RandSeed;
    return result;
}

}  // namespace reference
