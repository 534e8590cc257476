#pragma once
// The services every run in the page shares: assets from the module's file
// system (packed at build time), the console log, the page's language and
// local date, and the browser's XML parser. A run adds its store, sound,
// haptics and ad network.
#include <optional>

#include "engine/platform.h"
#include "platform/host/fixed_date_clock.h"
#include "platform/host/local_clock.h"
#include "platform/web/browser.h"
#include "platform/web/dom_xml.h"
#include "platform/web/packed_resources.h"

namespace platform::web {

// Where the build packs assets/ in the module's file system.
inline constexpr const char* kAssetsFolder = "/assets";

struct WebServices {
    explicit WebServices(std::optional<engine::LocalDate> today) {
        if (today) fixedClock.emplace(*today);
    }
    engine::Platform platform(engine::KeyValueStore* store, engine::AudioOut* audio, engine::HapticOut* haptics,
                              engine::AdNetwork* ads) {
        engine::Platform p;
        p.resources = &resources;
        p.store = store;
        p.audio = audio;
        p.haptics = haptics;
        p.log = &log;
        p.clock = fixedClock ? static_cast<engine::Clock*>(&*fixedClock) : &localClock;
        p.system = &system;
        p.xml = &xml;
        p.ads = ads;
        return p;
    }

    ConsoleLog log;
    BrowserSystem system;
    PackedResources resources{kAssetsFolder};
    LocalClock localClock;
    std::optional<FixedDateClock> fixedClock;
    DomXmlFactory xml;
};

}  // namespace platform::web
