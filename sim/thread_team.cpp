/*
 * Runs a team's worker threads from start to join. One mutex and one condition variable carry all
 * the handovers: the constructor publishes the team's size, StartJob raises a generation number,
 * and the workers count themselves off until WaitForWorkers can return. A job must be waited for
 * before the next is started, as both use the same job and counter.
 */
#include "sim/thread_team.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

ThreadTeam::ThreadTeam(int wanted) {
    wanted = std::max(wanted, 1);
    if (wanted == 1) return;
    const int tried = wanted - 1 + kRoomForOthers;
    try {
        workers_.reserve(static_cast<size_t>(tried));
        for (int member = 1; member <= tried; ++member) {
            workers_.emplace_back([this, member] { WorkerLoop(member); });
        }
    } catch (const std::system_error&) {
        // Refused: the threads that started are the team.
    } catch (const std::bad_alloc&) {
        // No memory for a thread's state: the same.
    }
    const int started = static_cast<int>(workers_.size());
    {
        std::lock_guard lock(mutex_);
        // With 4 wanted, 5 are tried: if all start, 5 + 1 - 2 gives 4 members; if 2 start, 1, and
        // both end.
        members_ = std::clamp(started + 1 - kRoomForOthers, 1, wanted);
        decided_ = true;
    }
    changed_.notify_all();
    // The room: the threads beyond the members end now.
    while (static_cast<int>(workers_.size()) >= members_) {
        workers_.back().join();
        workers_.pop_back();
    }
}

ThreadTeam::~ThreadTeam() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ThreadTeam::WorkerLoop(int member) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return decided_; });
    if (member >= members_) return;
    // Starts at 0 like generation_, so a job handed out before this worker first waits is still
    // seen.
    for (uint64_t done = 0;;) {
        changed_.wait(lock, [&] { return ending_ || generation_ != done; });
        if (ending_) return;
        done = generation_;
        // The job stays as it is until every worker has ended it.
        const Job job = job_;
        lock.unlock();
        job.run(job.work, member);
        lock.lock();
        if (--working_ == 0) changed_.notify_all();
    }
}

void ThreadTeam::StartJob(Job job) {
    {
        std::lock_guard lock(mutex_);
        job_ = job;
        // Set under the same lock as the generation, before a worker can count itself off.
        working_ = members_ - 1;
        ++generation_;
    }
    changed_.notify_all();
}

void ThreadTeam::WaitForWorkers() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return working_ == 0; });
    // Drops the pointer to work on the caller's stack.
    job_ = {};
}

void ThreadTeam::Fail(std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(error);
    }
    Stop();
}
