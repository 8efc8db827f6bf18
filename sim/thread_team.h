#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// A small team of threads that share work in parts: the calling thread and
// the workers it starts, each taking the next part left whenever it is
// free, so that a thread the system lets wait holds up only the part it is
// on. Only the calling thread polls, after each part it does; a stop, by
// its poll or by any member's part, and an exception on any member end the
// work of every member at its next part, and the exception goes on from
// the calling thread once all have ended.
//
// The system can refuse a thread: under a per-user limit on threads
// (RLIMIT_NPROC), or without address space for its stack (RLIMIT_AS). The
// team then works with the threads that did start, down to the calling
// thread alone. And it leaves room: it starts kRoomForOthers threads more
// than it needs, or until the system refuses one, and lets the last
// kRoomForOthers it started go again at once. So whatever the limit, the
// window's toolkit and the user's other programs can still start a thread
// or two while the team works; a toolkit that waits for a thread it cannot
// get would hang.
//
// The members meet through a mutex and a condition variable: libstdc++'s
// std::barrier waits through atomic waits, which on Windows (MinGW-w64's
// threads) can miss a wake-up and leave a run hanging.
inline constexpr int kRoomForOthers = 2;

class ThreadTeam {
  public:
    // Up to `wanted` members, the calling thread included (see above).
    explicit ThreadTeam(int wanted);
    // Ends the workers and waits for them.
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    // The members, the calling thread included: at least 1.
    int Size() const { return members_; }

    // Shares the parts 0 .. parts - 1 among the members: visit(part, member)
    // does one (member 0 is the calling thread, which takes part 0 first,
    // so that it polls however quickly the others take the rest), and on the
    // calling thread poll(part) follows each of its parts. A false from
    // either stops the work. True when every part was done; returns once
    // every member has ended, and throws what a member threw.
    template <typename Visit, typename Poll>
    bool Share(size_t parts, Visit visit, Poll poll);

    // The same without polls.
    template <typename Visit>
    bool Share(size_t parts, Visit visit) {
        return Share(parts, visit, [](size_t) { return true; });
    }

  private:
    // Runs `work` while catching what it throws: the first exception is
    // kept, and the work stops.
    template <typename Work>
    void Guarded(Work work) {
        try {
            work();
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    void Stop() { stopped_.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    void Fail(std::exception_ptr error);

    // Work for every worker: run(work, member), with `work` on the
    // caller's stack until every worker has ended it.
    struct Job {
        void (*run)(const void* work, int member) = nullptr;
        const void* work = nullptr;
    };

    // Hands work(member) to every worker; WaitForWorkers() waits for all of
    // them to end it.
    template <typename Work>
    void StartWorkers(const Work& work) {
        StartJob(
            {[](const void* job, int member) { (*static_cast<const Work*>(job))(member); }, &work});
    }
    void StartJob(Job job);
    void WaitForWorkers();
    void WorkerLoop(int member);

    int members_ = 1;
    std::vector<std::thread> workers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool decided_ = false;  // whether members_ is known to the workers
    bool ending_ = false;
    uint64_t generation_ = 0;  // counts the jobs
    int working_ = 0;          // the workers still on the current job
    Job job_;
    std::exception_ptr error_;

    std::atomic<size_t> next_{0};
    std::atomic<bool> stopped_{false};
};

template <typename Visit, typename Poll>
bool ThreadTeam::Share(size_t parts, Visit visit, Poll poll) {
    next_.store(1, std::memory_order_relaxed);
    stopped_.store(false, std::memory_order_relaxed);
    error_ = nullptr;
    const auto take = [&] { return next_.fetch_add(1, std::memory_order_relaxed); };
    const auto work = [&](int member) {
        Guarded([&] {
            for (size_t part = take(); part < parts && !Stopped(); part = take()) {
                if (!visit(part, member)) Stop();
            }
        });
    };
    if (members_ > 1) StartWorkers(work);
    Guarded([&] {
        for (size_t part = 0; part < parts && !Stopped(); part = take()) {
            if (!visit(part, 0) || !poll(part)) Stop();
        }
    });
    if (members_ > 1) WaitForWorkers();
    if (error_) std::rethrow_exception(error_);
    return !Stopped();
}
