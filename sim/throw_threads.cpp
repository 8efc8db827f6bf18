#include "sim/throw_threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "sim/experiment.h"
#include "sim/face_table.h"
#include "sim/seed_jump.h"
#include "sim/worker_threads.h"

namespace {

ThrowThreading& CurrentSlot() {
    static ThrowThreading threading = DefaultThrowThreading();
    return threading;
}

// The meeting point of a fixed group of threads, as std::barrier: each
// arrive_and_wait returns once every member has arrived in this phase.
// libstdc++'s std::barrier waits through atomic waits, which on Windows
// (MinGW-w64's threads) can miss a wake-up and leave a run hanging; a mutex
// and a condition variable do the same everywhere.
class Rendezvous {
  public:
    explicit Rendezvous(int members) : members_(members) {}

    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        const uint64_t phase = phase_;
        if (++arrived_ == members_) {
            NextPhase(lock);
            return;
        }
        advanced_.wait(lock, [&] { return phase_ != phase; });
    }

  private:
    void NextPhase(std::unique_lock<std::mutex>& lock) {
        arrived_ = 0;
        ++phase_;
        lock.unlock();
        advanced_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable advanced_;
    const int members_;
    int arrived_ = 0;
    uint64_t phase_ = 0;
};

// The stretches of a shared round for each thread, taken in turn by
// whichever thread is free, so that a thread the system lets wait holds up
// only the stretch it is on.
constexpr size_t kStretchesPerThread = 8;

// The experiments whose values a thread sums side by side.
constexpr size_t kBatch = 8;

// The part of an experiment that one stretch threw; `experiment` counts from
// the round's first.
struct Piece {
    int64_t experiment = 0;
    FaceCounts counts{};
};

// One thread's stretch of a round: the faces it throws, [begin, end) counted
// from the round's first face, and what it leaves. Only the first and the
// last experiment of a stretch can be cut, so it leaves at most two pieces;
// the experiments between are whole and their values go straight into the
// round's values.
struct Stretch {
    uint32_t startSeed = 0;
    int64_t begin = 0;
    int64_t end = 0;
    uint32_t endSeed = 0;
    std::array<Piece, 2> pieces;
    int pieceCount = 0;
};

// A round: the faces [0, faces) from `seed`, of which the first belongs to
// the round's experiment 0 as its face number startFaces + 1.
struct Round {
    uint32_t seed = 0;
    int64_t faces = 0;
    int64_t startFaces = 0;
    int64_t stretchDraws = 0;  // about the draws of each stretch but the last
    int stretches = 1;
};

class SharedThrows {
  public:
    SharedThrows(int threads, int32_t throws, bool idealDie, const StatisticTerms& statistic)
        : throws_(throws),
          idealDie_(idealDie),
          statistic_(statistic),
          workers_(threads, [this](int) { Work(); }),
          threads_(workers_.Members()),
          stretches_(static_cast<size_t>(threads_) * kStretchesPerThread),
          starts_(static_cast<size_t>(threads_) * kStretchesPerThread),
          counted_(static_cast<size_t>(threads_) * kStretchesPerThread),
          sync_(threads_) {
        workers_.Go();
    }

    ~SharedThrows() {
        if (threads_ > 1) {
            stop_ = true;
            sync_.arrive_and_wait();
            workers_.Join();
        }
    }

    SharedThrows(const SharedThrows&) = delete;
    SharedThrows& operator=(const SharedThrows&) = delete;

    // Throws the round's faces, on every thread when `shared`, and leaves
    // the stretches; the values of the experiments thrown whole go into
    // `values`, one for each experiment that ends in the round.
    void Throw(const Round& round, bool shared, std::span<double> values) {
        round_ = round;
        values_ = values;
        if (!shared || threads_ == 1) {
            round_.stretches = 1;
            Stretch& only = stretches_[0];
            only.startSeed = round.seed;
            only.begin = 0;
            only.end = round.faces;
            ThrowStretch(0);
            return;
        }
        round_.stretches = SharedStretches();
        PlaceStretches();
        nextToThrow_.store(0, std::memory_order_relaxed);
        sync_.arrive_and_wait();
        ThrowStretches();
        sync_.arrive_and_wait();
    }

    int SharedStretches() const { return threads_ * static_cast<int>(kStretchesPerThread); }

    const Round& CurrentRound() const { return round_; }
    std::span<const Stretch> Stretches() const {
        return std::span(stretches_).first(static_cast<size_t>(round_.stretches));
    }
    double& Value(int64_t experiment) { return values_[static_cast<size_t>(experiment)]; }

    // The seed after the draw of the round's face number `face` (1 ..
    // faces), thrown again from the start of its stretch.
    uint32_t SeedAfterFace(int64_t face) const {
        for (const Stretch& stretch : Stretches()) {
            if (face > stretch.begin && face <= stretch.end) {
                RandomSource random{stretch.startSeed};
                FaceCounts counts{};
                ThrowAccepted(random, idealDie_, face - stretch.begin, counts);
                return random.RandSeed;
            }
        }
        return round_.seed;
    }

  private:
    void Work() {
        for (;;) {
            sync_.arrive_and_wait();
            if (stop_) return;
            ThrowStretches();
            sync_.arrive_and_wait();
        }
    }

    // Where each stretch begins among the draws and how many faces each but
    // the last holds, from the table of the faces of the seed sequence's
    // blocks: every stretch but the first begins at a block, so that only
    // the first one's draws before its block's end are counted. (Without a
    // table all would be counted here; the only build without one, the
    // browser's, throws on one thread.)
    void PlaceStretches() {
        const uint64_t place = SeedPosition(round_.seed);
        const auto stretches = static_cast<size_t>(round_.stretches);
        for (size_t s = 0; s < stretches; ++s) {
            const uint64_t nominal = place + s * static_cast<uint64_t>(round_.stretchDraws);
            const uint64_t aligned =
                s == 0 || !kHasFaceTable
                    ? nominal
                    : (nominal + kFaceTableBlock - 1) / kFaceTableBlock * kFaceTableBlock;
            starts_[s] = aligned - place;
        }
        for (size_t s = 0; s + 1 < stretches; ++s) {
            counted_[s] = FacesBetween(place + starts_[s], place + starts_[s + 1], idealDie_);
        }
    }

    void ThrowStretches() {
        for (;;) {
            const int taken = nextToThrow_.fetch_add(1, std::memory_order_relaxed);
            if (taken >= round_.stretches) return;
            ThrowStretch(taken);
        }
    }

    // Where this stretch begins among the faces, from the faces of the
    // stretches before it, and its throws, experiment by experiment.
    void ThrowStretch(int s) {
        Stretch& stretch = stretches_[static_cast<size_t>(s)];
        if (round_.stretches > 1) {
            int64_t begin = 0;
            for (int before = 0; before < s; ++before)
                begin += counted_[static_cast<size_t>(before)];
            const int64_t end =
                s + 1 < round_.stretches ? begin + counted_[static_cast<size_t>(s)] : round_.faces;
            stretch.begin = std::min(begin, round_.faces);
            stretch.end = std::min(end, round_.faces);
            stretch.startSeed = SeedJumpOf(starts_[static_cast<size_t>(s)]).Apply(round_.seed);
        }
        stretch.pieceCount = 0;
        RandomSource random{stretch.startSeed};
        std::array<FaceCounts, kBatch> batch{};
        std::array<double, kBatch> values{};
        size_t inBatch = 0;
        int64_t batchFirst = 0;
        const auto flush = [&] {
            statistic_.Statistics(std::span(batch).first(inBatch),
                                  std::span(values).first(inBatch));
            for (size_t j = 0; j < inBatch; ++j)
                Value(batchFirst + static_cast<int64_t>(j)) = values[j];
            inBatch = 0;
        };
        // Each piece ends its experiment or the stretch, so the next one
        // starts an experiment: one division for the whole stretch.
        const int64_t n = throws_;
        const int64_t at = round_.startFaces + stretch.begin;
        int64_t experiment = at / n;
        int64_t inExperiment = at % n;
        for (int64_t remaining = stretch.end - stretch.begin; remaining > 0;
             ++experiment, inExperiment = 0) {
            const int64_t take = std::min(n - inExperiment, remaining);
            if (take == n) {
                if (inBatch == 0) batchFirst = experiment;
                ThrowAccepted(random, idealDie_, n, batch[inBatch++]);
                if (inBatch == kBatch) flush();
            } else {
                Piece& piece = stretch.pieces[static_cast<size_t>(stretch.pieceCount++)];
                piece.experiment = experiment;
                piece.counts = FaceCounts{};
                ThrowAccepted(random, idealDie_, take, piece.counts);
            }
            remaining -= take;
        }
        if (inBatch > 0) flush();
        stretch.endSeed = random.RandSeed;
    }

    const int32_t throws_;
    const bool idealDie_;
    const StatisticTerms& statistic_;
    // Started first, so that the threads that come are the members; they
    // wait for the rest of this to be made, and are joined by the destructor
    // before any of it goes.
    WorkerThreads workers_;
    const int threads_;
    Round round_;
    std::span<double> values_;  // the round's, in the list
    std::vector<Stretch> stretches_;
    std::vector<uint64_t> starts_;  // the draws before each stretch
    std::vector<int64_t> counted_;  // the faces of each stretch but the last
    std::atomic<int> nextToThrow_{0};
    bool stop_ = false;
    Rendezvous sync_;
};

// The round's unit of work number `unit` (from 1) as the one-thread loop
// books it: each experiment's throws, one by one, then the experiment itself.
// Gives the round's faces thrown by then and the experiments done, as the
// poll reports them.
struct WorkUnit {
    int64_t faces;
    int64_t experimentsDone;
};

WorkUnit UnitOf(int64_t unit, int64_t throws, int64_t startFaces, int64_t firstExperiment) {
    const int64_t firstUnits = throws - startFaces + 1;
    int64_t experiment = 0;
    int64_t inExperiment = unit;  // from 1
    int64_t facesBefore = 0;
    if (unit > firstUnits) {
        experiment = 1 + (unit - firstUnits - 1) / (throws + 1);
        inExperiment = (unit - firstUnits - 1) % (throws + 1) + 1;
        facesBefore = throws - startFaces + (experiment - 1) * throws;
    }
    const int64_t throwsHere = experiment == 0 ? throws - startFaces : throws;
    if (inExperiment <= throwsHere) {
        return {facesBefore + inExperiment, firstExperiment + experiment};
    }
    return {facesBefore + throwsHere, firstExperiment + experiment + 1};
}

}  // namespace

// One thread per processor; the browser edition is built without threads and
// stays on one. A meeting of the threads costs about the same however many
// there are, so more threads meet after more faces: a round takes a few
// milliseconds with two threads as with sixteen.
ThrowThreading DefaultThrowThreading() {
    ThrowThreading threading;
#if defined(__EMSCRIPTEN__)
    threading.threads = 1;
#else
    threading.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
    threading.roundFaces *= std::max(1, threading.threads / 2);
    return threading;
}

ThrowThreading CurrentThrowThreading() { return CurrentSlot(); }

void ChooseThrowThreading(const ThrowThreading& threading) {
    ThrowThreading& slot = CurrentSlot();
    slot = threading;
    slot.threads = std::max(slot.threads, 1);
    slot.roundFaces = std::clamp<int64_t>(slot.roundFaces, 1, int64_t{1} << 40);
    slot.roundExperiments = std::clamp<int64_t>(slot.roundExperiments, 1, int64_t{1} << 32);
}

bool ThrowsInThreads(const ThrowThreading& threading, int32_t throws, int64_t experiments) {
    return threading.threads > 1 && throws >= 1 && experiments >= 1 &&
           experiments * throws >= threading.fromFaces;
}

std::optional<bool> ThrowInThreads(const ThrowThreading& threading, int32_t throws, int64_t first,
                                   int64_t total, bool idealDie, const StatisticTerms& statistic,
                                   RandomSource& random, Urliste& urliste, Poller& poller) {
    // The experiments that end in a round: no more than its faces make.
    const int64_t roundExperiments =
        std::min({threading.roundExperiments, total - first, threading.roundFaces / throws + 1});
    std::optional<SharedThrows> sharing;
    try {
        sharing.emplace(threading.threads, throws, idealDie, statistic);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    SharedThrows& shared = *sharing;
    // The voids make a face cost 7/6 draws on the ideal die and 12/11 on
    // the loaded one, on average. The stretches share the expected draws,
    // and the last one throws whatever faces remain.
    const int64_t drawsPer = idealDie ? 7 : 12;
    const int64_t facesPer = idealDie ? 6 : 11;
    const int64_t n = throws;
    int64_t experiment = first;  // the round's experiment 0
    int64_t startFaces = 0;      // its faces thrown before the round
    FaceCounts carried{};        // and their counts
    while (experiment < total) {
        Round round;
        round.seed = random.RandSeed;
        round.startFaces = startFaces;
        round.faces = std::min({(total - experiment) * n - startFaces, threading.roundFaces,
                                roundExperiments * n - startFaces});
        const bool sharedRound = round.faces * 4 >= threading.roundFaces;
        round.stretchDraws =
            std::max<int64_t>(1, round.faces * drawsPer / (facesPer * shared.SharedStretches()));
        // The values of the experiments that end in the round go straight
        // into the list, in their order.
        const int64_t completed = (startFaces + round.faces) / n;
        shared.Throw(round, sharedRound, urliste.AppendUnfilled(completed));

        // The experiments cut by the stretches, put together in order;
        // one still open at the round's end goes on in the next round.
        FaceCounts open = carried;
        int64_t openExperiment = 0;
        bool isOpen = startFaces > 0;
        for (const Stretch& stretch : shared.Stretches()) {
            for (int p = 0; p < stretch.pieceCount; ++p) {
                const Piece& piece = stretch.pieces[static_cast<size_t>(p)];
                if (isOpen && piece.experiment != openExperiment) {
                    shared.Value(openExperiment) = statistic.Statistic(open);
                }
                openExperiment = piece.experiment;
                isOpen = true;
                for (size_t k = 0; k < open.size(); ++k) open[k] += piece.counts[k];
            }
        }
        carried = FaceCounts{};
        if (isOpen) {
            if (openExperiment < completed) {
                shared.Value(openExperiment) = statistic.Statistic(open);
            } else {
                carried = open;
            }
        }

        // The polls that fall into the round, in their order; a cancel puts
        // the seed where the one-thread loop stops.
        int64_t units = round.faces + completed;
        int64_t unit = 0;
        while (units >= poller.UntilPoll()) {
            const int64_t step = poller.UntilPoll();
            unit += step;
            units -= step;
            const WorkUnit at = UnitOf(unit, n, startFaces, experiment);
            if (!poller.Spend(step, at.experimentsDone)) {
                random.RandSeed = shared.SeedAfterFace(at.faces);
                return false;
            }
        }
        if (units > 0) poller.Spend(units, 0);

        for (const Stretch& stretch : shared.Stretches()) {
            if (stretch.end > stretch.begin) random.RandSeed = stretch.endSeed;
        }
        experiment += completed;
        startFaces = (startFaces + round.faces) % n;
    }
    return true;
}
