/*
 * Replaces files, store, log, sound and haptics with in-memory versions whose public fields a test
 * fills beforehand or inspects afterwards. The scene reaches them through the engine's interfaces,
 * while the test reads the recorded calls in the order they came. Nothing is cleared between
 * calls, so records grow as long as a double lives.
 */
#pragma once
// Test doubles for the outside world, so engine tests can run a real Scene.
#include <map>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace testing_support {

class MemoryResources : public engine::Resources {
public:
    std::map<std::string, std::string> files;
    std::optional<std::string> readText(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

class MapStore : public engine::KeyValueStore {
public:
    std::map<std::string, int32_t> values;
    std::vector<Writes> batches;  // every write() as it came, one transaction each
    std::optional<int32_t> get(const std::string& key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void write(const Writes& batch) override {
        batches.push_back(batch);
        for (auto& [key, value] : batch) values[key] = value;
    }
    // The map orders the pairs by key, whatever order they were written in.
    std::vector<std::pair<std::string, int32_t>> all() override { return {values.begin(), values.end()}; }
};

class RecordingLog : public engine::Log {
public:
    std::vector<std::string> lines;   // every line, errors prefixed "ERROR "
    std::vector<std::string> errors;
    void info(const std::string& line) override { lines.push_back(line); }
    void error(const std::string& line) override {
        // Goes into both lists: error("x") adds "ERROR x" to lines and plain "x" to errors.
        lines.push_back("ERROR " + line);
        errors.push_back(line);
    }
    bool has(const std::string& line) const;
    int count(const std::string& line) const;
};

class RecordingAudio : public engine::AudioOut {
public:
    struct Play {
        int channel;
        std::string clip;
        bool loop;
        float volume;
    };
    std::vector<Play> plays;
    std::map<int, float> volumes;
    std::vector<int> stopped;
    int play(const std::string& clip, bool loop, float volume) override {
        // The number of earlier plays is the channel, so channels run 0, 1, 2 and are not reused
        // after stop(); a channel is also the index of its entry in plays.
        int ch = static_cast<int>(plays.size());
        plays.push_back({ch, clip, loop, volume});
        volumes[ch] = volume;
        return ch;
    }
    void stop(int channel) override { stopped.push_back(channel); }
    // Changes only the latest volume; the entry in plays keeps the one it started with.
    void setVolume(int channel, float volume) override { volumes[channel] = volume; }
};

class RecordingHaptics : public engine::HapticOut {
public:
    std::vector<engine::HapticKind> pulses;
    void pulse(engine::HapticKind kind) override { pulses.push_back(kind); }
};

// All doubles together; platform() hands them to a Scene.
struct TestPlatform {
    MemoryResources resources;
    MapStore store;
    RecordingLog log;
    RecordingAudio audio;
    RecordingHaptics haptics;
    // Hands out pointers to this object's members, so it must outlive the Scene and stay where it
    // is.
    engine::Platform platform() {
        engine::Platform p;
        p.resources = &resources;
        p.store = &store;
        p.log = &log;
        p.audio = &audio;
        p.haptics = &haptics;
        return p;
    }
};

}  // namespace testing_support
