// The text table as the language manager loads it at boot, from any bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "platform/xml/pugi_xml.h"
#include "support/test_platform.h"

namespace {

class Device : public engine::SystemInfo {
public:
    // A fixed language and a folder that does not exist keep the run independent of the machine,
    // so the table's bytes are what varies.
    std::string language() override { return "English"; }
    std::string dataFolder() override { return "/nonexistent"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::TestPlatform tp;
    static Device device;
    static platform::PugiXmlFactory xml;
    // Same path for each input, so the bytes replace the previous table.
    tp.resources.files["Xml/TessivarA.xml"].assign(reinterpret_cast<const char*>(data), size);
    tp.resources.files["lang.json"] = R"({"name": "Lang", "behaviours": [{"type": "LanguageManager"}]})";
    // The platform is static, so without this the log would grow from input to input.
    tp.log.lines.clear();
    tp.log.errors.clear();
    engine::Platform p = tp.platform();
    p.system = &device;
    p.xml = &xml;
    // A new scene for each input makes the language manager load the table again; the static
    // device and factory outlive it.
    auto scene = std::make_unique<engine::Scene>(p);
    std::string error;
    if (!scene->boot("lang.json", &error)) __builtin_trap();
    return 0;
}
