/*
 * Runs one game in the page, from its options to each frame's encoded draw list. open() refuses
 * options the page cannot serve, then builds the services, store, sprites, ads and host in turn,
 * boots the scene and starts the autopilot. After that frame() advances the scene and encodes it,
 * while pointer() and key() pass input to it. report() and whereIs() describe the running game as
 * JSON and need open() to have succeeded.
 */
#include "platform/web/web_game.h"

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

#include "app/gallery.h"
#include "core/game_report.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/store/memory_store.h"
#include "platform/web/web_store.h"

namespace platform::web {

namespace {

constexpr const char* kMemoryStore = ":memory:";
constexpr const char* kLevelPrefix = "level/";

// A seed no run had before: every visit plays a fresh game.
uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

std::string isoDate(engine::LocalDate d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

// Logs the reason and hands back the code, so open() can refuse in one statement. Options are
// checked before the services exist, so those refusals go to a log made on the spot.
int WebGame::refuse(const std::string& why, int code) {
    if (services_) services_->log.error(why);
    else ConsoleLog().error(why);
    return code;
}

int WebGame::open(const std::vector<std::string>& args, engine::Vec2 screen) {
    AppOptions options;
    std::string error;
    if (!parseOptions(args, &options, &error)) return refuse(error, Autopilot::kBadOption);
    if (options.headless || options.dump || !options.screenshotFile.empty() || !options.scriptFile.empty())
        return refuse("the page plays in its canvas: it takes no headless, screenshot, dump or script options",
                      Autopilot::kBadOption);
    if (!options.storePath.empty() && options.storePath != kMemoryStore)
        return refuse("the page keeps its progress in the browser; the only other store is :memory:",
                      Autopilot::kBadOption);
    if (options.autoplay && !options.play) return refuse("autoplay needs play=WORLD:LEVEL", Autopilot::kBadOption);

    gallery_ = options.gallery;
    services_ = std::make_unique<WebServices>(options.today);
    if (options.storePath == kMemoryStore) store_ = std::make_unique<MemoryStore>();
    else store_ = WebStore::open(services_->log);
    if (!sprites_.load(services_->resources, &error)) return refuse(error, Autopilot::kCannotRun);
    ads_ = std::make_unique<SimulatedAdNetwork>(options.noAds);
    // The platform is given pointers to the store, audio, haptics and ads, so these must exist by
    // now and last as long as the host.
    host_ = std::make_unique<WebHost>(services_->platform(store_.get(), &audio_, &haptics_, ads_.get()));
    scene().setScreenSize(screen);
    haptics_.setScene(&scene());
    uint64_t seed = options.seed.value_or(freshSeed());
    // Set before the pilot loads and the scene boots, so that whatever they draw by chance follows
    // the seed named in the log.
    scene().setRandomSeed(seed);
    pilot_ = std::make_unique<Autopilot>(scene(), options);
    if (!pilot_->load(services_->resources, &error)) return refuse(error, pilot_->exitCode());
    if (!host_->boot(&error, options.scene())) return refuse(error, Autopilot::kCannotRun);
    services_->log.info("Random seed " + std::to_string(seed) + " (?seed=" + std::to_string(seed) +
                        " plays with the same chances)");
    pilot_->start();
    // Gives the painter a first picture before any frame() call.
    encoding_.encode(scene().drawList(), {});
    return Autopilot::kDone;
}

void WebGame::frame(double now) {
    // The first frame has no earlier time and steps by 0. Later steps are held between 0 and
    // kLongestStep: a clock that goes from 10 to 9 gives 0, and a long pause gives kLongestStep.
    float step = last_ ? static_cast<float>(std::clamp(now - *last_, 0.0, static_cast<double>(kLongestStep))) : 0;
    last_ = now;
    haptics_.setNow(now);
    // What the autopilot plays ends, but the game goes on.
    bool playing = pilot_->running();
    pilot_->frame([&] { scene().frame(step); });
    // Compares with the state before the frame, so the summary is logged once, in the frame where
    // the pilot stops.
    if (playing && !pilot_->running()) {
        if (pilot_->failed()) services_->log.error(pilot_->summary());
        else services_->log.info(pilot_->summary());
    }
    encoding_.encode(scene().drawList(), haptics_.rings().at(now));
}

void WebGame::pointer(int kind, int id, engine::Vec2 screen) {
    engine::Input& input = scene().input();
    switch (kind) {
    case 0: input.pointerDown(id, screen); break;
    case 1: input.pointerMove(id, screen); break;
    default: input.pointerUp(id, screen); break;
    }
}

void WebGame::key(const std::string& name, bool down) {
    // Arrow keys act as tilt, so both press and release matter and neither reaches keyDown();
    // other keys count only when pressed.
    if (auto arrow = arrowNamed(name)) {
        scene().input().setAcceleration(arrows_.set(*arrow, down));
        return;
    }
    if (down) scene().input().keyDown(name);
}

std::string WebGame::report() {
    GameReport r = reportGame();
    engine::Vec3 g = scene().input().acceleration();
    nlohmann::json out{{"state", r.state},
                       {"screen", r.screen},
                       {"world", r.world},
                       {"level", r.level},
                       {"coins", r.coins},
                       {"seed", scene().randomSeed()},
                       {"date", isoDate(scene().platform().clock->today())},
                       {"frame", scene().frameCount()},
                       {"acceleration", {g.x, g.y, g.z}},
                       {"touches", scene().input().touchCount()},
                       {"autopilot", pilot_->running() ? "playing" : pilot_->summary()},
                       {"store", nlohmann::json::object()}};
    for (auto& [key, value] : store_->all()) out["store"][key] = value;
    if (gallery_) out["gallery"] = galleryReport(scene());
    return out.dump();
}

std::string WebGame::whereIs(const std::string& path) {
    engine::Node* base = &scene().root();
    std::string rest = path;
    // A path such as level/A/B is looked up as A/B under the level being played; other paths start
    // at the scene's root. A null level leads to the error answer below.
    if (path.rfind(kLevelPrefix, 0) == 0) {
        base = LevelCatalogue::levelBeingPlayed();
        rest = path.substr(std::string(kLevelPrefix).size());
    }
    engine::Node* node = base ? base->findPath(rest) : nullptr;
    if (!node) return nlohmann::json{{"error", "no node " + path}}.dump();
    engine::Vec2 centre = node->localToWorld(node->rectMin() + node->size() * 0.5f).xy();
    engine::Node* hit = engine::hitTest(scene().root(), centre);
    bool onNode = false;
    // A hit on a child counts as a hit on the node, so the search climbs from the hit towards the
    // root. If the hit is neither the node nor below it, takesTouch is false.
    for (engine::Node* h = hit; h && !onNode; h = h->parent()) onNode = h == node;
    engine::Vec2 screen = scene().worldToScreen(centre);
    return nlohmann::json{{"x", screen.x},
                          {"y", screen.y},
                          {"active", node->activeInHierarchy()},
                          {"takesTouch", onNode},
                          {"hit", hit ? hit->path() : ""}}
        .dump();
}

}  // namespace platform::web
