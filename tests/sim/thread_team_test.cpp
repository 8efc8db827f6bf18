// The team that shares a run's throws and its sort: every part once, in
// whatever order the members take them, the calling thread's polls alone,
// and a stop or an exception on any member that ends the work of all.

#include "sim/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void Busy() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(ThreadTeam, EveryPartOnceAndOnlyTheCallerPolls) {
    for (const int wanted : {1, 2, 5}) {
        ThreadTeam team(wanted);
        ASSERT_GE(team.Size(), 1);
        ASSERT_LE(team.Size(), wanted);
        for (const size_t parts : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}}) {
            std::vector<std::atomic<int>> visits(parts);
            const std::thread::id caller = std::this_thread::get_id();
            std::atomic<bool> pollElsewhere{false};
            std::vector<size_t> polled;
            std::atomic<bool> memberOutOfRange{false};
            const bool done = team.Share(
                parts,
                [&](size_t part, int member) {
                    ++visits[part];
                    if (member < 0 || member >= team.Size()) memberOutOfRange = true;
                    return true;
                },
                [&](size_t part) {
                    pollElsewhere = pollElsewhere || std::this_thread::get_id() != caller;
                    polled.push_back(part);
                    return true;
                });
            const std::string what =
                std::to_string(wanted) + " threads, " + std::to_string(parts) + " parts";
            EXPECT_TRUE(done) << what;
            for (size_t part = 0; part < parts; ++part) EXPECT_EQ(visits[part], 1) << what;
            EXPECT_FALSE(pollElsewhere) << what;
            EXPECT_FALSE(memberOutOfRange) << what;
            // The calling thread takes the first part, and polls after it.
            if (parts > 0) {
                EXPECT_EQ(polled.front(), 0u) << what;
            }
            if (team.Size() == 1) {
                EXPECT_EQ(polled.size(), parts) << what;
            }
        }
    }
}

// A stop by a part on another thread, by the caller's poll, or an exception
// from either: no part is begun after it, and the exception comes out of
// Share once every member has ended.
TEST(ThreadTeam, AStopOrAnExceptionOnAnyMemberEndsTheWorkOfAll) {
    ThreadTeam team(4);
    enum class Way { partSaysStop, pollSaysStop, partThrows, pollThrows };
    for (const Way way : {Way::partSaysStop, Way::pollSaysStop, Way::partThrows, Way::pollThrows}) {
        // Parts of a few microseconds each, a tenth of a second's work in all.
        constexpr size_t kParts = 20000;
        constexpr size_t kStopAt = 50;
        std::atomic<size_t> begunAfterStop{0};
        std::atomic<bool> stopped{false};
        const auto stop = [&](bool throws) {
            stopped = true;
            if (throws) throw std::runtime_error("stop");
            return false;
        };
        const auto share = [&] {
            return team.Share(
                kParts,
                [&](size_t part, int) {
                    if (stopped) ++begunAfterStop;
                    Busy();
                    if (part == kStopAt && way == Way::partSaysStop) return stop(false);
                    if (part == kStopAt && way == Way::partThrows) return stop(true);
                    return true;
                },
                [&](size_t) {
                    if (way == Way::pollSaysStop) return stop(false);
                    if (way == Way::pollThrows) return stop(true);
                    return true;
                });
        };
        const std::string what = "way " + std::to_string(static_cast<int>(way));
        if (way == Way::partThrows || way == Way::pollThrows) {
            EXPECT_THROW(share(), std::runtime_error) << what;
        } else {
            EXPECT_FALSE(share()) << what;
        }
        // The members may begin a few more parts while the stop, or the
        // exception on its way out, reaches the team; not most of the rest.
        EXPECT_LT(begunAfterStop.load(), kParts / 4) << what;
        // The team works on afterwards.
        std::atomic<size_t> visited{0};
        EXPECT_TRUE(team.Share(kParts, [&](size_t, int) {
            ++visited;
            return true;
        })) << what;
        EXPECT_EQ(visited.load(), kParts) << what;
    }
}

}  // namespace
