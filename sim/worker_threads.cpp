/*
 * Starts threads that wait at a shared gate twice: until the constructor knows how many started
 * and sets the member count, then until Go() or the destructor. A caller can thus read Members()
 * and share out the work before Go().
 */
#include "sim/worker_threads.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

WorkerThreads::WorkerThreads(int wanted, std::function<void(int)> work) {
    wanted = std::max(wanted, 1);
    if (wanted == 1) return;
    const int tried = wanted - 1 + kRoomForOthers;
    try {
        threads_.reserve(static_cast<size_t>(tried));
        for (int member = 1; member <= tried; ++member) {
            threads_.emplace_back([gate = gate_, member, work] {
                {
                    std::unique_lock lock(gate->mutex);
                    gate->changed.wait(lock, [&] { return gate->members > 0; });
                    if (member >= gate->members) return;
                    gate->changed.wait(lock, [&] { return gate->go || gate->ended; });
                    // When both flags are set, go wins: the thread still works, and the destructor
                    // waits for it.
                    if (!gate->go) return;
                }
                work(member);
            });
        }
    } catch (const std::system_error&) {
        // Refused: the threads that started do the work.
    } catch (const std::bad_alloc&) {
        // No memory for a thread's state: the same.
    }
    const int started = static_cast<int>(threads_.size());
    // With 4 wanted, 5 are tried: 5 started give 4 members, 3 give 2, and 1 gives 1, the calling
    // thread alone.
    members_ = std::clamp(started + 1 - kRoomForOthers, 1, wanted);
    {
        std::lock_guard lock(gate_->mutex);
        gate_->members = members_;
    }
    gate_->changed.notify_all();
    // The room: the threads beyond the members end now.
    while (static_cast<int>(threads_.size()) >= members_) {
        // Taking from the back leaves exactly the numbers 1 to members_ - 1.
        threads_.back().join();
        threads_.pop_back();
    }
}

WorkerThreads::~WorkerThreads() {
    {
        std::lock_guard lock(gate_->mutex);
        gate_->ended = true;
    }
    gate_->changed.notify_all();
    Join();
}

void WorkerThreads::Go() {
    {
        std::lock_guard lock(gate_->mutex);
        gate_->go = true;
    }
    gate_->changed.notify_all();
}

void WorkerThreads::Join() {
    for (std::thread& thread : threads_) {
        // Lets the destructor join again after an explicit Join().
        if (thread.joinable()) thread.join();
    }
}
