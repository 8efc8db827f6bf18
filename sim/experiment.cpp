#include "sim/experiment.h"

#include "platform/checked_math.h"

namespace {

template <int32_t (RandomSource::*roll)()>
void Throw(RandomSource& random, int64_t accepted, FaceCounts& counts) {
    while (accepted > 0) {
        const int32_t face = (random.*roll)();
        ++counts[face];
        accepted -= face != 0;
    }
}

}  // namespace

double ExpectedCount(int32_t throws) {
    const long double oneSixth = 1.0L / 6;
    const long double product = throws * oneSixth;
    return static_cast<double>(product);
}

void ThrowAccepted(RandomSource& random, bool idealDie, int64_t accepted, FaceCounts& counts) {
    if (idealDie) {
        Throw<&RandomSource::RollIdealDie>(random, accepted, counts);
    } else {
        Throw<&RandomSource::RollLoadedDie>(random, accepted, counts);
    }
}

double TestStatistic(FaceCounts& counts, double expectedCount) {
    const long double c = expectedCount;
    double sum = 0.0;
    for (int face = 1; face <= 6; ++face) {
        const long double d = counts[face] - c;
        sum = fp::ToDouble(sum + fp::Div(d * d, c));
        counts[face] = 0;
    }
    counts[0] = 0;
    return sum;
}
