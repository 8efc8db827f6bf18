#pragma once

#include <array>
#include <cstdint>

#include "sim/random_source.h"

// The counters of one experiment: H[1..6] count the faces, H[0] the void
// throws, so that every throw is counted somewhere. All zero outside an
// experiment.
using FaceCounts = std::array<int64_t, 7>;

// c, the expected count per face: N times 1/6 held in extended precision,
// rounded to extended and then to double, which gives the double nearest N/6.
double ExpectedCount(int32_t throws);

// Throws the chosen die until `accepted` more faces have come up, counting
// every throw, void ones included, in `counts`. Nothing for accepted <= 0.
// Takes the throw path chosen for the processor (sim/throw_path.h); every
// path throws the same.
void ThrowAccepted(RandomSource& random, bool idealDie, int64_t accepted, FaceCounts& counts);

// The faces among the `draws` draws after `seed` on the chosen die, on the
// chosen throw path; moves no seed. Threads that share a run's throws count
// the faces of each one's stretch of the seed sequence first, to learn where
// among the experiments every stretch begins.
int64_t CountFaces(uint32_t seed, bool idealDie, int64_t draws);

// T = sum over k = 1..6 of (H[k] - c)^2 / c, each term in extended precision
// and the sum rounded to double after each addition. Zeroes the counters as
// it goes. Raises "Fehler bei Fließkommaoperation" for 0/0 (c = 0, N = 0).
double TestStatistic(FaceCounts& counts, double expectedCount);
