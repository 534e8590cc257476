// Input scripts as the headless host reads them (--script): any bytes give a
// script or one line saying why not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene.h"
#include "platform/host/script.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::TestPlatform platform;
    static engine::Scene scene(platform.platform());
    platform::ScriptPlayer player(scene);
    std::string error;
    if (!player.parse(std::string(reinterpret_cast<const char*>(data), size), &error) && error.empty()) __builtin_trap();
    return 0;
}
