#include "app/window_app.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/autopilot.h"
#include "app/timings.h"
#include "app/shipped_fonts.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/folder_resources.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/sdl/art.h"
#include "platform/sdl/audio_out.h"
#include "platform/sdl/driver_warmup.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/haptics.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/renderer.h"

namespace {

using platform::sdl::InputMapper;

constexpr int kScreenshotFrames = 30;
constexpr float kLongestStep = 0.1f;  // a stall must not teleport tweens
constexpr int kWindowWidth = 540, kWindowHeight = 960;

constexpr int kDone = Autopilot::kDone, kCannotRun = Autopilot::kCannotRun;

int refuse(const std::string& why, int code = kCannotRun) {
    std::cerr << "rescue-tales: " << why << "\n";
    return code;
}

// One run of the game: its services, devices, scene and what plays it.
// Members are declared in the order they must be built; the scene goes first.
struct GameRun {
    std::unique_ptr<platform::HostServices> services;
    platform::sdl::Art art;
    std::unique_ptr<platform::SimulatedAdNetwork> ads;
    std::unique_ptr<platform::sdl::MixerAudio> audio;
    std::unique_ptr<platform::sdl::DesktopHaptics> haptics;
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<Autopilot> pilot;

    // 0 when booted, with the --play level started, else the exit code,
    // after one line on stderr. With devices, sound and rumble are opened
    // before the music starts. The scene boots at the screen's size, so
    // screens that follow its aspect see it from their creation. Without a
    // seed the scene keeps its fixed one.
    int open(const AppOptions& options, std::function<double()> clock, bool devices, engine::Vec2 screen,
             std::optional<uint64_t> seed) {
        if (int code = openDevices(options, std::move(clock), devices)) return code;
        std::string error;
        if (!art.load(services->resources(), &error, shippedFonts())) return refuse(error);
        return boot(options, screen, seed);
    }
    // The first half: services and devices, on the thread that runs SDL.
    int openDevices(const AppOptions& options, std::function<double()> clock, bool devices) {
        platform::HostServices::Config config;
        config.storePath = options.storePath;
        config.today = options.today;
        std::string error;
        bool storeInUse = false;
        services = platform::HostServices::open(config, &error, &storeInUse);
        if (!services) return refuse(error, storeInUse ? kCannotRun : Autopilot::kStoreUnusable);
        ads = std::make_unique<platform::SimulatedAdNetwork>(options.noAds);
        services->setAds(ads.get());
        // A pulse shows where the game's primary pointer last was.
        haptics = std::make_unique<platform::sdl::DesktopHaptics>(std::move(clock), [this] {
            engine::Scene& s = scene();
            return s.screenToWorld(s.input().pointerPosition());
        });
        // Made clips are kept in the data folder only where they are heard.
        audio = std::make_unique<platform::sdl::MixerAudio>(devices ? services->system().dataFolder() : "");
        if (devices) {
            if (!audio->open(&error)) services->log().info("No audio device, the game runs silent: " + error);
            if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) haptics->openDevice();
        }
        return kDone;
    }
    // The game, once the devices are open and the art loaded, on any one thread.
    int boot(const AppOptions& options, engine::Vec2 screen, std::optional<uint64_t> seed) {
        std::string error;
        engine::Platform p = services->platform();
        p.audio = audio.get();
        p.haptics = haptics.get();
        host = std::make_unique<platform::HeadlessHost>(p);
        host->scene().setScreenSize(screen);
        if (seed) host->scene().setRandomSeed(*seed);
        pilot = std::make_unique<Autopilot>(host->scene(), options);
        if (!pilot->load(services->resources(), &error)) return refuse(error, pilot->exitCode());
        if (!host->boot(&error, options.scene())) return refuse(error);
        timings().booted();
        if (!pilot->start()) return refuse(pilot->failure(), pilot->exitCode());
        return kDone;
    }
    engine::Scene& scene() { return host->scene(); }
};

double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

std::string screenshotPath(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return folder + "/screenshot-" + stamp + ".png";
}

// The reference canvas, whatever the window's size.
std::unique_ptr<platform::sdl::Offscreen> paintCanvas(GameRun& run, const std::vector<platform::sdl::PulseRings::Ring>& rings,
                                                      std::string* error) {
    auto canvas = platform::sdl::Offscreen::create(run.art, error);
    if (canvas) canvas->paint(run.scene().drawList(), rings);
    return canvas;
}

bool writeCanvas(GameRun& run, const std::vector<platform::sdl::PulseRings::Ring>& rings, const std::string& file,
                 std::string* error) {
    auto canvas = paintCanvas(run, rings, error);
    return canvas && canvas->savePng(file, error);
}

bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Pictures are painted into blocks of megabytes on the painters' threads and freed once
// uploaded. glibc raises its mmap threshold after the first such free and keeps those
// blocks in its arenas from then on: about 12 MB more in a level. A fixed threshold gives
// them back. Not under GL, where the driver's own large blocks would then fault their
// pages in afresh on the main thread each time (a millisecond or two more a frame).
void giveBackLargeBlocks() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Without a display server SDL would probe Wayland (which complains on
// stderr) and then settle for a driver nobody can see. A driver asked for
// by name in SDL_VIDEODRIVER is taken as it is.
std::string displayMissing() {
    if (envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY")) return "";
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string invisibleDriver() {
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (envSet("SDL_VIDEODRIVER") || (driver != "offscreen" && driver != "dummy")) return "";
    return "SDL found only its " + driver + " video driver";
}

std::string noDisplay(const std::string& why) {
    return "no display to open a window on (" + why +
           "). Run it under Xvfb: xvfb-run -a rescue-tales, or without a window: rescue-tales --headless, "
           "or rescue-tales --screenshot FILE";
}

// A seed no run had before: the window plays a fresh game each time.
uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The title says what the host holds that the game's picture does not show.
std::string titleFor(const InputMapper& input) {
    if (input.paused()) return "Rescue Tales (paused: P resumes)";
    if (input.pinnedAt()) return "Rescue Tales (a finger is pinned: right-click lifts it)";
    return "Rescue Tales";
}

// A steady ring where the right button pinned a finger.
std::vector<platform::sdl::PulseRings::Ring> pinRing(const InputMapper& input, const engine::Scene& scene) {
    auto at = input.pinnedAt();
    if (!at) return {};
    return {{scene.screenToWorld(*at), 46, 10, 0.85f}};
}

}  // namespace

int runScreenshot(const AppOptions& options) {
    GameRun run;
    // Pulses are timed on the host's fixed clock, so the picture repeats.
    engine::Scene* scene = nullptr;
    if (int code = run.open(options, [&scene] { return scene ? scene->unscaledTime() : 0.0; }, false,
                            engine::Scene::kCanvas, options.seed))
        return code;
    scene = &run.scene();
    auto frame = [&] { timings().frame([&] { run.host->frame(); }); };
    run.pilot->playThrough(frame);
    if (run.pilot->failed()) return refuse(run.pilot->failure(), run.pilot->exitCode());
    // A walkthrough's outcome is pictured as it is reached unless --frames asks for more.
    for (int i = 0, n = options.framesOr(options.autoplay ? 0 : kScreenshotFrames); i < n; ++i) frame();
    std::string error;
    // Painting the picture is the last frame.
    std::unique_ptr<platform::sdl::Offscreen> canvas;
    timings().frame([&] { canvas = paintCanvas(run, run.haptics->rings().at(scene->unscaledTime()), &error); });
    if (!canvas || !canvas->savePng(options.screenshotFile, &error)) return refuse(error);
    std::cout << "Screenshot written: " << options.screenshotFile << " (1080 x 1920)" << std::endl;
    return kDone;
}

int runWindow(const AppOptions& options) {
    // The font first: a missing package must never show as a blank window.
    if (std::string why = platform::sdl::Fonts::missing(shippedFonts()); !why.empty()) return refuse(why);
    if (std::string why = displayMissing(); !why.empty()) return refuse(noDisplay(why));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The software renderer draws into the window's own pixels; SDL would
    // otherwise start OpenGL (150 ms and more) just to show them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's first start connects to D-Bus, loading its library. With that
    // done the GL driver loads on a thread while the video starts.
    SdlSession sdl;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return refuse(noDisplay(SDL_GetError()));
    platform::sdl::GameWindow win("Rescue Tales", kWindowWidth, kWindowHeight);
    GameRun run;
    // The art loads while SDL talks to the display server. Its thread starts
    // before the driver's warm-up: no thread starts while a library loads.
    platform::FolderResources assets(platform::assetsFolder());
    std::string artError;
    std::future<bool> art = std::async(std::launch::async, [&] { return run.art.load(assets, &artError, shippedFonts()); });
    std::optional<platform::sdl::DriverWarmup> driver;
    if (platform::sdl::DriverWarmup::wanted(SDL_GetHint(SDL_HINT_RENDER_DRIVER))) driver.emplace();
    using Gl = platform::sdl::GameWindow::Gl;
    if (std::string why = win.open(driver ? Gl::ThroughEgl : Gl::AsSdlChooses); !why.empty()) return refuse(noDisplay(why));
    if (std::string why = invisibleDriver(); !why.empty()) return refuse(noDisplay(why));

    uint64_t seed = options.seed.value_or(freshSeed());
    if (int code = run.openDevices(options, seconds, true)) return code;
    // The game boots while OpenGL starts, which takes as long or longer.
    int pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSizeInPixels(win.window(), &pixelsW, &pixelsH);
    int booted = kCannotRun;
    std::thread boot([&] {
        engine::Vec2 pixels{static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
        booted = art.get() ? run.boot(options, pixels, seed) : refuse(artError);
        // The first frame's pictures are painted while the renderer is still being made.
        if (booted == kDone)
            for (const auto& key : platform::sdl::Renderer::picturesOf(run.scene().drawList(), platform::sdl::letterboxFor(pixels), run.art.sprites))
                run.art.painters->request(key, platform::sdl::PicturePainters::Priority::Now);
    });
    if (driver) driver->wait();
    const bool drawing = win.createRenderer();
    boot.join();
    if (!drawing) return refuse(std::string("cannot draw in the window: ") + SDL_GetError());
    if (drawsInSoftware(win.renderer())) giveBackLargeBlocks();
    if (booted != kDone) return booted;
    run.services->log().info("Random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) +
                             " plays with the same chances)");

    engine::Scene& scene = run.scene();
    platform::sdl::Renderer renderer(win.renderer(), run.art, platform::sdl::Renderer::Pictures::Smoothly);
    InputMapper input;
    bool paused = false;
    std::string title = titleFor(input);
    double last = seconds();
    int framesAfterPilot = 0;
    for (bool running = true; running;) {
        const double frameStart = seconds(), frameStartMs = Timings::sinceStart(), frameStartCpu = Timings::threadCpu();
        platform::sdl::WindowMetrics metrics = win.metrics();
        scene.setScreenSize(metrics.pixels);
        for (SDL_Event e; SDL_PollEvent(&e);) {
            switch (input.handle(e, scene, metrics)) {
            case InputMapper::Command::Quit: running = false; break;
            case InputMapper::Command::TogglePause:
                paused = !paused;
                input.setPaused(paused, scene);
                break;
            case InputMapper::Command::Screenshot: {
                std::string file = screenshotPath(run.services->system().dataFolder()), error;
                if (writeCanvas(run, {}, file, &error)) run.services->log().info("Screenshot saved: " + file);
                else run.services->log().error(error);
                break;
            }
            case InputMapper::Command::None: break;
            }
        }
        if (!running) break;
        if (std::string wanted = titleFor(input); wanted != title) {
            title = wanted;
            SDL_SetWindowTitle(win.window(), title.c_str());
        }

        double now = seconds();
        float step = static_cast<float>(std::min<double>(now - last, kLongestStep));
        last = now;
        run.audio->update();
        if (!paused) {
            // What the autopilot plays ends, but the game goes on.
            bool playing = run.pilot->running();
            run.pilot->frame([&] { scene.frame(step); });
            if (playing && !run.pilot->running()) {
                if (run.pilot->failed()) run.services->log().error(run.pilot->summary());
                else run.services->log().info(run.pilot->summary());
            }
        }
        platform::sdl::Letterbox box = platform::sdl::letterboxFor(metrics.pixels);
        std::vector<platform::sdl::PulseRings::Ring> rings = run.haptics->rings().at(now);
        for (const auto& pin : pinRing(input, scene)) rings.push_back(pin);
        if (renderer.paint(scene.drawList(), box, rings)) {
            timings().painted();
            SDL_RenderPresent(win.renderer());
            timings().presented();
        }
        // What a screen still to show needs is painted while this one shows.
        if (renderer.surprised()) renderer.prepare(scene.root(), box);
        timings().frameSpan(frameStartMs, Timings::sinceStart(), Timings::threadCpu() - frameStartCpu);
        // --frames closes the window once it has shown that many after what the autopilot plays.
        if (options.frames && !run.pilot->running() && ++framesAfterPilot >= *options.frames) break;

        // Vsync paces most displays; this covers the rest and lower targets.
        double budget = 1.0 / std::max(1, scene.targetFrameRate()), spent = seconds() - frameStart;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    return kDone;
}
