// The template compiler on any bytes, with the game's behaviours registered
// (not the levels' own), the shipped sprite catalogue and the shipped
// templates to include: a template or one line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/template.h"
#include "engine/template_tree.h"
#include "platform/host/folder_resources.h"

namespace {

// Loaded once: the catalogue and whatever the inputs include stay cached.
engine::Templates& shipped() {
    static platform::FolderResources assets(RT_ASSETS_DIR);
    static engine::Templates templates(assets);
    // The screens' templates: the main scene names the levels, whose own behaviours are not built here.
    static bool loaded = [] {
        std::string error;
        for (const char* screen : {"ui/start_ui.json", "ui/levels_ui.json", "ui/game_ui.json", "ui/next_ui.json"})
            if (!templates.load(screen, &error)) return false;
        return true;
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
