// The progress store opening a file of any bytes (a damaged or foreign
// database): it opens, or moves the file aside and starts afresh, or says
// why not; whatever it holds then is a key with a 32-bit value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/sqlite_store.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A folder of this process's own, gone when it exits.
    static const struct Folder {
        std::string path;
        Folder() {
            // In memory where there is a tmpfs: every write is synced, and syncs to a disk are slow.
            std::filesystem::path base =
                std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
            path = (base / ("rt-store-fuzz-" + std::to_string(getpid()))).string();
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } scratch;
    const std::string& folder = scratch.path;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string path = folder + "/progress.sqlite";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    testing_support::RecordingLog log;
    std::string error;
    auto store = platform::SqliteStore::open(path, log, &error);
    if (!store) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (auto& [key, value] : store->all())
        if (store->get(key) != value) __builtin_trap();
    store->set("COIN", 20);
    if (store->get("COIN") != 20) __builtin_trap();
    return 0;
}
