/*
 * Creates the services a desktop run needs and hands them out as one engine::Platform. open() is
 * the way in: it builds the object, settles the store path and opens the store, and platform()
 * then collects the pointers.
 */
#include "platform/host/host_services.h"

#include <filesystem>

#include "platform/host/program_folder.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace platform {

std::string assetsFolder(const EnvLookup& env) {
    // RT_ASSETS wins without a check that the folder exists.
    if (std::string overridden = env("RT_ASSETS"); !overridden.empty()) return overridden;
    // A shipped folder holds its assets beside the program.
    std::error_code ec;
    if (std::string shipped = programFolder() + "/assets"; std::filesystem::is_directory(shipped, ec)) return shipped;
    return RT_ASSETS_DIR;
}

// config.info and config.errors must not be null.
HostServices::HostServices(const Config& config)
    : resources_(assetsFolder(config.env)), log_(*config.info, *config.errors), system_(config.env) {
    if (config.today) fixedClock_.emplace(*config.today);
}

std::unique_ptr<HostServices> HostServices::open(const Config& config, std::string* error, bool* storeInUse) {
    std::unique_ptr<HostServices> services(new HostServices(config));
    std::string path = config.storePath.empty() ? services->system_.dataFolder() + "/" + kStoreFileName : config.storePath;
    services->storePath_ = path;
    if (path == kMemoryStorePath) {
        services->store_ = std::make_unique<MemoryStore>();
    } else {
        services->store_ = SqliteStore::open(path, services->log_, error, storeInUse);
        // Without a store the whole set of services is dropped and the caller gets null.
        if (!services->store_) return nullptr;
    }
    return services;
}

// The result points into this object, which must therefore outlive whatever uses it.
engine::Platform HostServices::platform() {
    engine::Platform p;
    p.resources = &resources_;
    p.store = store_.get();
    p.audio = &audio_;
    p.haptics = &haptics_;
    p.log = &log_;
    // The cast gives both branches one type, the base class pointer.
    p.clock = fixedClock_ ? static_cast<engine::Clock*>(&*fixedClock_) : &localClock_;
    p.system = &system_;
    p.xml = &xml_;
    p.ads = ads_;
    return p;
}

}  // namespace platform
