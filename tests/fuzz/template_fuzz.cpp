// The template loader on any bytes, with the game's behaviours registered
// and the shipped sprite catalogue: a template or one line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/template.h"
#include "platform/host/folder_resources.h"
#include "platform/host/host_services.h"

namespace {

// The shipped assets, with the fuzzed file in front of them.
class FuzzedResources : public engine::Resources {
public:
    FuzzedResources() : assets_(platform::assetsFolder()) {}
    std::string fuzzed;
    std::optional<std::string> readText(const std::string& path) override {
        if (path == kFile) return fuzzed;
        return assets_.readText(path);
    }
    static constexpr const char* kFile = "levels/fuzzed.json";

private:
    platform::FolderResources assets_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzedResources resources;
    resources.fuzzed.assign(reinterpret_cast<const char*>(data), size);
    engine::Templates templates(resources);
    std::string error;
    if (!templates.load(FuzzedResources::kFile, &error) && error.empty()) __builtin_trap();
    return 0;
}
