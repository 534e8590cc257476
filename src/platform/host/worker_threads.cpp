/*
 * Runs the same job on several threads at once, the caller's among them; any sharing out of the
 * work is left to the job itself.
 */
#include "platform/host/worker_threads.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {
int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

WorkerThreads::WorkerThreads() : threads_(std::min(usableCpus(), kMaxThreads)) {}

void WorkerThreads::together(const std::function<void()>& job) {
    std::vector<std::thread> others;
    // Counting starts at 1 because the caller's thread is the first: with threads_ at 4, three are
    // started here.
    for (int i = 1; i < threads_; ++i) {
        try {
            others.emplace_back(job);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer do the same
        }
    }
    job();
    for (auto& t : others) t.join();
}

}  // namespace platform
