#pragma once

// Child processes under limits of their own (Linux): a per-user limit on
// threads, which root is not subject to, so the child first becomes a user
// of its own, and a limit on its address space. The parent waits for the
// child with a watchdog, so that a child that hangs fails the test instead
// of the whole test program.

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace limited_child {

// A user id that no account and no other process has: the thread limit
// counts the threads of every process of the real user, so the child, as
// this user, counts its own alone. (As nobody it would count those of every
// other program that runs as nobody at the same time.)
inline uid_t UnusedUserId() { return 2'000'000'000u + static_cast<uid_t>(getpid()) % 1'000'000u; }

// In the child: becomes the unused user (by default the child's own),
// groups included; false when that fails (only root can).
inline bool BecomeUserOfItsOwn(uid_t id = UnusedUserId()) {
    return setgroups(0, nullptr) == 0 && setgid(id) == 0 && setuid(id) == 0;
}

// In the child, after it has become another user (which forgets it): the
// child is killed when the parent dies, so that no hung child outlives a
// test program that was stopped.
inline void DieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

// The threads of this process.
inline int ThreadsOfProcess() {
    int threads = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++threads;
    }
    return threads;
}

// In the child, after BecomeUserOfItsOwn: lets `more` threads start beside
// those the process has; false when the limit cannot be set.
inline bool AllowMoreThreads(int more) {
    const auto limit = static_cast<rlim_t>(ThreadsOfProcess() + more);
    const rlimit threads{limit, limit};
    return setrlimit(RLIMIT_NPROC, &threads) == 0;
}

// The process's address space in bytes, from /proc/self/status (VmSize).
inline uint64_t AddressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    uint64_t kibibytes = 0;
    while (status >> key) {
        if (key == "VmSize:" && status >> kibibytes) return kibibytes * 1024;
    }
    return 0;
}

// In the child: lets the address space grow by `more` bytes beyond what it
// has; false when the limit cannot be set.
inline bool AllowMoreAddressSpace(uint64_t more) {
    const auto limit = static_cast<rlim_t>(AddressSpaceBytes() + more);
    const rlimit space{limit, limit};
    return setrlimit(RLIMIT_AS, &space) == 0;
}

// How many of `most` threads can start now: they are started together and
// then let go.
inline int ThreadsThatCanStart(int most) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < most; ++i) {
            threads.emplace_back([&] {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return release; });
            });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    for (std::thread& thread : threads) thread.join();
    return static_cast<int>(threads.size());
}

// The same, given a moment: a thread that has ended still counts against a
// thread limit until the system has reaped it, which on a busy machine can
// take a while after it was joined. Tries again for up to a tenth of a
// second while fewer than `most` start.
inline int ThreadsThatCanStartSoon(int most) {
    int started = ThreadsThatCanStart(most);
    for (int attempt = 0; started < most && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        started = std::max(started, ThreadsThatCanStart(most));
    }
    return started;
}

// Runs `body` in a forked child, which ends with the code body returns, and
// gives the child's wait status. A child still running after `seconds` is
// killed: then the result is -1.
inline int RunInChild(const std::function<int()>& body, int seconds) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    if (child < 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return status;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The wait status in words, for a failed check.
inline std::string DescribeStatus(int status) {
    if (status == -1) return "the child hung and was killed";
    if (status == -2) return "no child could be started";
    if (WIFEXITED(status)) return "the child exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
    return "the child ended with status " + std::to_string(status);
}

}  // namespace limited_child
