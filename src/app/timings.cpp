/*
 * Records how long the start and the slowest later frame took, measured from one moment fixed as
 * early in the process as the platform allows. Hosts report moments or whole frames to the shared
 * record, which keeps the first of each start figure and the maximum of each frame figure, and
 * print writes those that were recorded.
 */
#include "app/timings.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

// The first call fixes the start and later calls return it, so something must call this early; the
// markers below do.
Clock::time_point processStart() {
    static const Clock::time_point start = Clock::now();
    return start;
}

// Taken before any library's constructor runs, so that their start counts.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void markStart() { processStart(); }
// The loader runs .preinit_array before the constructors of shared libraries. Nothing refers to
// the pointer, so "used" keeps the compiler from dropping it.
__attribute__((section(".preinit_array"), used)) void (*const kMarkStart)() = markStart;
#else
// Elsewhere the start is taken while this file's globals are initialised.
[[maybe_unused]] const Clock::time_point kMarkedAtLoad = processStart();
#endif

void line(std::ostream& out, const char* what, const std::optional<double>& ms) {
    if (ms) out << what << ": " << std::lround(*ms) << " ms\n";
}

}  // namespace

double Timings::sinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - processStart()).count();
}

double Timings::threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Timings::booted() {
    if (!boot_) boot_ = sinceStart();
}

void Timings::painted() {
    if (!firstFrame_) firstFrame_ = sinceStart();
}

void Timings::frame(const std::function<void()>& work) {
    double start = sinceStart(), startCpu = threadCpu();
    work();
    frameSpan(start, sinceStart(), threadCpu() - startCpu);
}

// The first frame sets the first-frame time, unless painted() already did, and is kept out of the
// worst figures. Later frames of 16, 40 and 17 ms leave a worst of 40. Wall and CPU maxima are
// kept apart and may come from different frames.
void Timings::frameSpan(double startMs, double endMs, double cpuMs) {
    if (frames_++ == 0) {
        if (!firstFrame_) firstFrame_ = endMs;
        return;
    }
    if (!worst_ || endMs - startMs > *worst_) worst_ = endMs - startMs;
    if (!worstCpu_ || cpuMs > *worstCpu_) worstCpu_ = cpuMs;
}

void Timings::presented() {
    if (!firstPresent_) firstPresent_ = sinceStart();
}

// A moment that was not reached gets no line, instead of a misleading 0 ms.
void Timings::print(std::ostream& out) const {
    line(out, "boot", boot_);
    line(out, "first frame", firstFrame_);
    line(out, "first presented frame", firstPresent_);
    line(out, "worst frame", worst_);
    line(out, "worst frame CPU", worstCpu_);
}

Timings& timings() {
    static Timings record;
    return record;
}
