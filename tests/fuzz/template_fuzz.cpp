// The template compiler on any bytes, with the game's behaviours registered,
// the shipped sprite catalogue and the shipped templates to include: a
// template or one line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/template.h"
#include "engine/template_tree.h"
#include "platform/host/folder_resources.h"
#include "platform/host/host_services.h"

namespace {

// Loaded once: the catalogue and whatever the inputs include stay cached.
engine::Templates& shipped() {
    static platform::FolderResources assets(platform::assetsFolder());
    static engine::Templates templates(assets);
    static bool loaded = [] {
        std::string error;
        return templates.load("scenes/main.json", &error) != nullptr;
    }();
    if (!loaded) __builtin_trap();
    return templates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto root = engine::compileTemplate(shipped(), "levels/fuzzed.json",
                                        std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!root && error.empty()) __builtin_trap();
    return 0;
}
