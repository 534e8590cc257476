#pragma once
// The game without a window, for automation and tests.
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/options.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"

inline constexpr int kHeadlessFrames = 60;

// One headless game: its services, the ad network, the host and what plays it.
// Members are declared in the order they must be built.
struct HeadlessGame {
    std::unique_ptr<platform::HostServices> services;
    std::unique_ptr<platform::SimulatedAdNetwork> ads;  // outlives the scene that holds its overlays
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<Autopilot> pilot;

    // 0 once booted with the --play level started, else the exit code with
    // a one-line reason. Scripts and walkthroughs are checked before the boot.
    // Games of one process may share their compiled templates.
    int open(const AppOptions& options, const platform::HostServices::Config& config, std::string* error,
             engine::Templates* sharedTemplates = nullptr);
};

// Exit codes (Autopilot's): 0 done, 1 could not run, 2 bad option value,
// 3 a script or walkthrough step failed, 4 a walkthrough missed its outcome,
// 5 the monkey broke an invariant, 6 the store cannot be used.
int runHeadless(const AppOptions& options);
