#pragma once

#include <cstdint>

#include "sim/random_source.h"
#include "sim/run_poller.h"
#include "sim/statistic_terms.h"
#include "sim/urliste.h"

// How the throws of a run are shared among threads.
//
// Each draw's face depends only on its seed, and the seed k draws ahead is
// one jump away (sim/seed_jump.h), so every stretch of the seed sequence can
// be thrown on its own. The run goes in rounds of `roundFaces` faces, each
// cut into a few stretches of about equal draws per thread. The faces of
// every block of the sequence are known beforehand (sim/face_table.h), so
// each stretch but the first begins at a block, and the faces before it, and
// so the experiment it begins in, follow from the table without a count.
// The threads then throw the stretches experiment by experiment, each taking
// the next stretch whenever it is free. Experiments cut by a stretch's ends
// are put together from their pieces, the polls of the round are made in
// their order, and the values are appended in the order of their
// experiments: the same values, seed and polls as with one thread.
struct ThrowThreading {
    int threads = 1;                              // the calling thread included
    int64_t fromFaces = int64_t{1} << 22;         // fewer faces to throw: one thread
    int64_t roundFaces = int64_t{1} << 24;        // faces between two meetings, for two threads
    int64_t roundExperiments = int64_t{1} << 20;  // at most this many end in a round
};

// One thread per processor the system reports, at least one.
ThrowThreading DefaultThrowThreading();

// The sharing runs take now; DefaultThrowThreading() at program start.
ThrowThreading CurrentThrowThreading();

// Makes runs share their throws as `threading` says (threads below 1 count as
// 1). Meant for the tests and the benchmarks, which compare thread counts;
// not while a run works.
void ChooseThrowThreading(const ThrowThreading& threading);

// Whether a run of `throws` per experiment with `experiments` after its first
// one shares its throws among threads.
bool ThrowsInThreads(const ThrowThreading& threading, int32_t throws, int64_t experiments);

// How ThrowInThreads ended.
enum class SharedThrowsOutcome {
    kCompleted,
    // The hook cancelled: the seed stands where the one-thread loop would
    // have left it, and values may have been appended.
    kCancelled,
    // The memory for the threads' work could not be had: nothing was
    // thrown, and the caller throws on one thread.
    kOnOneThread,
};

// Throws the experiments first .. total - 1 of a run, the first of them
// starting at random's seed, and appends their values to `urliste` in their
// order, on a team of up to threading.threads threads (sim/thread_team.h;
// as many as the system gives); polls as the one-thread loop does
// (`poller` has booked the experiments before `first`). Needs throws >= 1.
SharedThrowsOutcome ThrowInThreads(const ThrowThreading& threading, int32_t throws, int64_t first,
                                   int64_t total, bool idealDie, const StatisticTerms& statistic,
                                   RandomSource& random, Urliste& urliste, Poller& poller);
