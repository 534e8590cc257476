#pragma once
// The game in the page: one run with its services, its store in the page's
// storage, the simulated ad network, and what plays it (the autopilot, for
// ?play=...&autoplay). The page's front end drives it a frame at a time and
// paints what each frame encodes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/arrow_tilt.h"
#include "platform/web/web_host.h"
#include "platform/sdl/sprite_catalogue.h"
#include "platform/web/draw_encoding.h"
#include "platform/web/web_services.h"

namespace platform::web {

class WebGame {
public:
    // A stall (a hidden tab, a slow phone) must not teleport tweens.
    static constexpr float kLongestStep = 0.1f;

    // Options as the command line has them ("--play", "Sara:1", ...), the
    // screen in pixels. 0 when booted, else an exit code after one console line.
    int open(const std::vector<std::string>& args, engine::Vec2 screen);
    engine::Scene& scene() { return host_->scene(); }
    const sdl::SpriteCatalogue& sprites() const { return sprites_; }

    // One frame at the page's clock (seconds), then its draw list encoded.
    void frame(double now);
    const DrawEncoding& encoding() const { return encoding_; }

    void setScreen(engine::Vec2 pixels) { scene().setScreenSize(pixels); }
    void pointer(int kind, int id, engine::Vec2 screen);
    // As the window's wheel: a notch pinches this many pixels.
    static constexpr float kWheelPixels = 40;
    void wheel(engine::Vec2 screen, float notches) { scene().input().pinchAt(screen, notches * kWheelPixels); }
    // An arrow key tilts while held; any other key is pressed once.
    void key(const std::string& name, bool down);
    void tilt(engine::Vec3 g) { scene().input().setAcceleration(g); }
    void focus(bool focused) { scene().reportFocus(focused); }

    // The game's state as --dump prints it (with the gallery's props and
    // lines in the gallery), for the page's tests and tools.
    std::string report();
    // Where a node's centre is on the screen (pixels) and whether a touch
    // there lands on it, as a JSON object; {"error": ...} when it cannot be found.
    std::string whereIs(const std::string& path);

private:
    int refuse(const std::string& why, int code);

    std::unique_ptr<WebServices> services_;
    std::unique_ptr<engine::KeyValueStore> store_;
    WebAudioOut audio_;
    WebHaptics haptics_;
    std::unique_ptr<SimulatedAdNetwork> ads_;
    sdl::SpriteCatalogue sprites_;
    std::unique_ptr<WebHost> host_;
    std::unique_ptr<Autopilot> pilot_;
    ArrowTilt arrows_;
    DrawEncoding encoding_;
    std::optional<double> last_;
    bool gallery_ = false;
};

}  // namespace platform::web
