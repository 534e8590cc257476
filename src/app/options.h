#pragma once
// The program's command line. The game keeps its own settings in the store;
// these options only choose how the host runs it.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/data.h"
#include "engine/platform.h"

struct PlayTarget {
    LevelType world = LevelType::Sara;
    int level = 1;
    std::string name() const;  // as written: "Sara:3"
};

struct AppOptions {
    bool headless = false;
    std::string screenshotFile;   // --screenshot: render offscreen into this PNG
    std::optional<int> frames;    // frames to run (after the script, if any)
    std::string storePath;        // empty: the data folder's progress store
    std::string scriptFile;
    bool dump = false;
    bool noAds = false;
    std::optional<PlayTarget> play;
    bool autoplay = false;
    bool autoplayLose = false;    // --autoplay lose: play each level's losing line
    std::optional<uint64_t> seed;            // else the scene's fixed seed; a fresh one in a window
    std::optional<engine::LocalDate> today;  // --date: the local date the game sees
    std::optional<long> monkey;              // --monkey N: N random input events, invariants checked
    bool gallery = false;         // --gallery: the prop gallery instead of the game
    bool timings = false;         // --timings: start and frame times to stderr at exit
    bool verifyLevels = false;    // --verify-levels: every level's walkthroughs, each from a fresh store
    bool help = false;

    int framesOr(int fallback) const { return frames.value_or(fallback); }
    const char* scene() const;  // the scene to boot
};

// False with a one-line reason for a bad command line.
bool parseOptions(const std::vector<std::string>& args, AppOptions* out, std::string* error);
void printUsage(std::ostream& out);
