#pragma once
// --timings: how long the start took and how long the worst frame ran, as
// wall milliseconds, written to stderr when the program ends:
//   boot: N ms                    process start to the game booted
//   first frame: N ms             process start to the end of the first frame
//   first presented frame: N ms   process start to its present (a window only)
//   worst frame: N ms             the longest frame after the first
// Every host marks the same moments, so the figures compare across hosts.
#include <functional>
#include <optional>
#include <ostream>

class Timings {
public:
    // Milliseconds since the process started.
    static double sinceStart();

    void booted();
    // The first frame is drawn (a window then presents it).
    void painted();
    // Runs one frame of the host and times it.
    void frame(const std::function<void()>& work);
    // A frame timed by its host: its start (sinceStart()) and end.
    void frameSpan(double startMs, double endMs);
    void presented();

    void print(std::ostream& out) const;

private:
    int frames_ = 0;
    std::optional<double> boot_, firstFrame_, firstPresent_, worst_;
};

// The process's one record, printed by main when --timings asks.
Timings& timings();
