#include "sim/throw_threads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sim/experiment.h"
#include "sim/face_table.h"
#include "sim/seed_jump.h"
#include "sim/thread_team.h"

namespace {

ThrowThreading& CurrentSlot() {
    static ThrowThreading threading = DefaultThrowThreading();
    return threading;
}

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
    bool shared = false;  // thrown by the whole team, else by the caller alone
};

// The throws of a round's stretches and what they leave: the team's members
// take the stretches in turn.
class StretchThrows {
  public:
    StretchThrows(int threads, int32_t throws, bool idealDie, const StatisticTerms& statistic)
        : throws_(throws),
          idealDie_(idealDie),
          statistic_(statistic),
          stretches_(static_cast<size_t>(threads) * kStretchesPerThread),
          starts_(stretches_.size()),
          counted_(stretches_.size()) {}

    // Throws the round's faces, on every member of `team` where the round is
    // shared, and leaves the stretches; the values of the experiments thrown
    // whole go into `values`, one for each experiment that ends in the round.
    void Throw(ThreadTeam& team, const Round& round, std::span<double> values) {
        round_ = round;
        values_ = values;
        if (!round.shared) {
            round_.stretches = 1;
            Stretch& only = stretches_[0];
            only.startSeed = round.seed;
            only.begin = 0;
            only.end = round.faces;
            ThrowStretch(0);
            return;
        }
        PlaceStretches();
        team.Share(static_cast<size_t>(round_.stretches), [this](size_t s, int) {
            ThrowStretch(static_cast<int>(s));
            return true;
        });
    }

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

    // The seed after the round: where its last stretch with a face ended.
    uint32_t SeedAfterRound() const {
        uint32_t seed = round_.seed;
        for (const Stretch& stretch : Stretches()) {
            if (stretch.end > stretch.begin) seed = stretch.endSeed;
        }
        return seed;
    }

  private:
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

    // Where stretch `s` begins among the round's faces, from the faces of
    // the stretches before it, and the seed it starts from.
    void LocateStretch(int s) {
        Stretch& stretch = stretches_[static_cast<size_t>(s)];
        int64_t begin = 0;
        for (int before = 0; before < s; ++before) begin += counted_[static_cast<size_t>(before)];
        const int64_t end =
            s + 1 < round_.stretches ? begin + counted_[static_cast<size_t>(s)] : round_.faces;
        stretch.begin = std::min(begin, round_.faces);
        stretch.end = std::min(end, round_.faces);
        stretch.startSeed = SeedJumpOf(starts_[static_cast<size_t>(s)]).Apply(round_.seed);
    }

    // The stretch's throws, experiment by experiment.
    void ThrowStretch(int s) {
        Stretch& stretch = stretches_[static_cast<size_t>(s)];
        if (round_.stretches > 1) LocateStretch(s);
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
    Round round_;
    std::span<double> values_;  // the round's, in the list
    std::vector<Stretch> stretches_;
    std::vector<uint64_t> starts_;  // the draws before each stretch
    std::vector<int64_t> counted_;  // the faces of each stretch but the last
};

// Where a round begins: at experiment `experiment` of the run, of which
// `faces` have been thrown before, with the counts `carried`.
struct RoundStart {
    int64_t experiment = 0;
    int64_t faces = 0;
    FaceCounts carried{};
};

// The next round from `seed`: as many faces as a round takes, up to the
// run's end and to the experiments a round may end, cut into stretches of
// about equal draws for the team's members. The voids make a face cost 7/6
// draws on the ideal die and 12/11 on the loaded one, on average; the last
// stretch throws whatever faces remain.
Round PlanRound(const ThrowThreading& threading, uint32_t seed, const RoundStart& start,
                int64_t total, int32_t throws, int64_t roundExperiments, bool idealDie,
                int stretches) {
    const int64_t drawsPer = idealDie ? 7 : 12;
    const int64_t facesPer = idealDie ? 6 : 11;
    const int64_t n = throws;
    Round round;
    round.seed = seed;
    round.startFaces = start.faces;
    round.faces = std::min({(total - start.experiment) * n - start.faces, threading.roundFaces,
                            roundExperiments * n - start.faces});
    round.shared = round.faces * 4 >= threading.roundFaces;
    round.stretches = stretches;
    round.stretchDraws = std::max<int64_t>(1, round.faces * drawsPer / (facesPer * stretches));
    return round;
}

// Puts the experiments cut by the stretches together, in order, and gives
// their values; one still open at the round's end goes on in the next
// round: its counts are returned. `completed` experiments end in the round.
FaceCounts JoinSplitExperiments(StretchThrows& throws, const StatisticTerms& statistic,
                                const RoundStart& start, int64_t completed) {
    FaceCounts open = start.carried;
    int64_t openExperiment = 0;
    bool isOpen = start.faces > 0;
    for (const Stretch& stretch : throws.Stretches()) {
        for (int p = 0; p < stretch.pieceCount; ++p) {
            const Piece& piece = stretch.pieces[static_cast<size_t>(p)];
            if (isOpen && piece.experiment != openExperiment) {
                throws.Value(openExperiment) = statistic.Statistic(open);
            }
            openExperiment = piece.experiment;
            isOpen = true;
            for (size_t k = 0; k < open.size(); ++k) open[k] += piece.counts[k];
        }
    }
    if (isOpen && openExperiment < completed) {
        throws.Value(openExperiment) = statistic.Statistic(open);
        isOpen = false;
    }
    return isOpen ? open : FaceCounts{};
}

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

// The polls that fall into the round, in their order, as the one-thread loop
// makes them. Where one cancels: the round's faces thrown by then.
std::optional<int64_t> ReplayPolls(Poller& poller, const Round& round, const RoundStart& start,
                                   int64_t completed, int32_t throws) {
    int64_t units = round.faces + completed;
    int64_t unit = 0;
    while (units >= poller.UntilPoll()) {
        const int64_t step = poller.UntilPoll();
        unit += step;
        units -= step;
        const WorkUnit at = UnitOf(unit, throws, start.faces, start.experiment);
        if (!poller.Spend(step, at.experimentsDone)) return at.faces;
    }
    if (units > 0) poller.Spend(units, 0);
    return std::nullopt;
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

SharedThrowsOutcome ThrowInThreads(const ThrowThreading& threading, int32_t throws, int64_t first,
                                   int64_t total, bool idealDie, const StatisticTerms& statistic,
                                   RandomSource& random, Urliste& urliste, Poller& poller) {
    // The experiments that end in a round: no more than its faces make.
    const int64_t roundExperiments =
        std::min({threading.roundExperiments, total - first, threading.roundFaces / throws + 1});
    std::optional<StretchThrows> made;
    try {
        made.emplace(threading.threads, throws, idealDie, statistic);
    } catch (const std::bad_alloc&) {
        return SharedThrowsOutcome::kOnOneThread;
    }
    StretchThrows& stretches = *made;
    ThreadTeam team(threading.threads);
    const int shared = team.Size() * static_cast<int>(kStretchesPerThread);
    for (RoundStart start{first, 0, {}}; start.experiment < total;) {
        const Round round = PlanRound(threading, random.RandSeed, start, total, throws,
                                      roundExperiments, idealDie, shared);
        // The values of the experiments that end in the round go straight
        // into the list, in their order.
        const int64_t completed = (start.faces + round.faces) / throws;
        stretches.Throw(team, round, urliste.AppendUnfilled(completed));
        const FaceCounts carried = JoinSplitExperiments(stretches, statistic, start, completed);
        // A cancel puts the seed where the one-thread loop stops.
        if (const auto cancelledAt = ReplayPolls(poller, round, start, completed, throws)) {
            random.RandSeed = stretches.SeedAfterFace(*cancelledAt);
            return SharedThrowsOutcome::kCancelled;
        }
        random.RandSeed = stretches.SeedAfterRound();
        start = {start.experiment + completed, (start.faces + round.faces) % throws, carried};
    }
    return SharedThrowsOutcome::kCompleted;
}
