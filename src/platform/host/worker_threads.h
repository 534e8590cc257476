#pragma once
// Workers on threads of this machine: as many as the CPUs the process may
// run on (taskset counts), at most kMaxThreads with the caller's own.
#include <functional>

#include "engine/template.h"

namespace platform {

class WorkerThreads : public engine::Workers {
public:
    // Beyond this, a boot's few dozen files gain nothing from more.
    static constexpr int kMaxThreads = 8;

    WorkerThreads();
    explicit WorkerThreads(int threads) : threads_(threads) {}
    // Threads start for each call and are joined before it returns.
    void together(const std::function<void()>& job) override;
    int threads() const { return threads_; }

private:
    int threads_;
};

}  // namespace platform
