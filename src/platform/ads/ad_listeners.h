#pragma once
// The listeners a game registers with an ad network, and their delivery the
// way the engine wants it: on the main thread, between frames, through the
// current scene's report queue.
#include <functional>
#include <map>
#include <string>

#include "engine/platform.h"

namespace platform {

class AdListeners {
public:
    using Parameters = std::map<std::string, std::string>;

    engine::RewardedVideoListener reward;
    engine::InterstitialListener interstitial;
    engine::NativeAdListener native;
    std::function<void(const Parameters&)> parameters;

    // Each queues the call of the listener as it is set now; an unset one is dropped.
    void rewardStarted(const std::string& entry) const { post(reward.started, entry); }
    void rewardCompleted(const std::string& entry) const { post(reward.completed, entry); }
    void rewardClosed(const std::string& entry) const { post(reward.closed, entry); }
    void rewardClicked(const std::string& entry) const { post(reward.clicked, entry); }
    void rewardPlaybackError(const std::string& entry, int code, const std::string& msg) const;
    void interstitialShown(const std::string& entry) const { post(interstitial.shown, entry); }
    void interstitialClicked(const std::string& entry) const { post(interstitial.clicked, entry); }
    void interstitialDismissed(const std::string& entry) const { post(interstitial.dismissed, entry); }
    void nativeShown(const std::string& entry) const { post(native.shown, entry); }
    void nativeDismissed(const std::string& entry) const { post(native.dismissed, entry); }
    void nativeClicked(const std::string& entry) const { post(native.clicked, entry); }
    void parametersArrived(const Parameters& params) const;

    // Queues any report for the next frame's first phase; without a scene
    // there is nobody to tell.
    static void post(std::function<void()> report);

private:
    static void post(const std::function<void(const std::string&)>& fn, const std::string& entry);
};

}  // namespace platform
