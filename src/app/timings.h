#pragma once
// --timings: how long the start took and how long the worst frame ran, as
// wall milliseconds, written to stderr when the program ends:
//   boot: N ms                    process start to the game booted
//   first frame: N ms             process start to the end of the first frame
//   first presented frame: N ms   process start to its present (a window only)
//   worst frame: N ms             the longest frame after the first
//   worst frame CPU: N ms         the most main-thread CPU a frame after the
//                                 first took (painter threads and the GL
//                                 driver's own threads not counted)
// Every host marks the same moments, so the figures compare across hosts.
#include <functional>
#include <optional>
#include <ostream>

class Timings {
public:
    // Milliseconds since the process started.
    static double sinceStart();
    // CPU milliseconds the calling thread has run.
    static double threadCpu();

    void booted();
    // The first frame is drawn (a window then presents it).
    void painted();
    // Runs one frame of the host and times it.
    void frame(const std::function<void()>& work);
    // A frame timed by its host: its start and end (sinceStart()) and the
    // thread CPU it took (threadCpu() at its end less at its start).
    void frameSpan(double startMs, double endMs, double cpuMs);
    void presented();

    void print(std::ostream& out) const;

private:
    int frames_ = 0;
    std::optional<double> boot_, firstFrame_, firstPresent_, worst_, worstCpu_;
};

// The process's one record, printed by main when --timings asks.
Timings& timings();
