#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Threads that work beside the calling one, as many as the system gives.
//
// A thread can be refused: under a per-user limit on threads (RLIMIT_NPROC),
// or when no address space is left for its stack (RLIMIT_AS). Then the work
// goes on with the threads that did start, down to the calling thread alone.
// And the work leaves room: it starts kRoomForOthers threads more than it
// needs, or until the system refuses one, and lets the last kRoomForOthers it
// started go again at once. So whatever limit there is, the window's toolkit
// and the user's other programs can still start a thread or two while the
// work goes on; a toolkit that waits for a thread it cannot get would hang.
inline constexpr int kRoomForOthers = 2;

class WorkerThreads {
  public:
    // Starts threads for work(1), work(2), ... up to work(wanted - 1) as far
    // as the system lets it (see above); none of them works before Go().
    WorkerThreads(int wanted, std::function<void(int)> work);
    // Joins the threads; those that never went are let go.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // The threads that work, the calling thread included: at least 1.
    int Members() const { return members_; }
    // Lets the threads work.
    void Go();
    // Waits until every thread has ended its work.
    void Join();

  private:
    // Where the threads wait: first until it is known which of them work,
    // then, those that do, until Go() (or the end, without working).
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        int members = 0;  // 0 while unknown
        bool go = false;
        bool ended = false;
    };

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::vector<std::thread> threads_;
    int members_ = 1;
};
