#pragma once
// The real services of one run of the game on this machine: assets from the
// assets folder, the progress store, the log, clock, device facts and XML.
// The clock is the machine's local date, or a date the host fixes.
// Sound and haptics start as recorders; a windowed host swaps in devices.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform.h"
#include "platform/host/desktop_system.h"
#include "platform/host/fixed_date_clock.h"
#include "platform/host/folder_resources.h"
#include "platform/host/local_clock.h"
#include "platform/host/recorders.h"
#include "platform/host/stream_log.h"
#include "platform/xml/pugi_xml.h"

namespace platform {

// A store that keeps nothing once the run ends.
inline constexpr const char* kMemoryStorePath = ":memory:";
inline constexpr const char* kStoreFileName = "progress.sqlite";

// $RT_ASSETS when set, else the assets folder beside the program (a shipped
// folder), else the one the program was built with.
std::string assetsFolder(const EnvLookup& env = processEnvironment);

class HostServices {
public:
    struct Config {
        std::string storePath;  // empty: the data folder's progress.sqlite
        std::optional<engine::LocalDate> today;  // set: every day is this date
        std::ostream* info = &std::cout;
        std::ostream* errors = &std::cerr;
        EnvLookup env = processEnvironment;
    };
    // nullptr with a one-line reason when the store cannot be opened, with
    // `storeInUse` set when another process has it open.
    static std::unique_ptr<HostServices> open(const Config& config, std::string* error, bool* storeInUse = nullptr);

    // The services for a scene; they live as long as this object.
    engine::Platform platform();
    void setAds(engine::AdNetwork* ads) { ads_ = ads; }

    FolderResources& resources() { return resources_; }
    engine::KeyValueStore& store() { return *store_; }
    const std::string& storePath() const { return storePath_; }
    StreamLog& log() { return log_; }
    DesktopSystem& system() { return system_; }
    RecordingAudioOut& audioRecorder() { return audio_; }
    RecordingHapticOut& hapticRecorder() { return haptics_; }

private:
    explicit HostServices(const Config& config);

    FolderResources resources_;
    StreamLog log_;
    DesktopSystem system_;
    LocalClock localClock_;
    std::optional<FixedDateClock> fixedClock_;
    PugiXmlFactory xml_;
    RecordingAudioOut audio_;
    RecordingHapticOut haptics_;
    std::string storePath_;
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::AdNetwork* ads_ = nullptr;
};

}  // namespace platform
