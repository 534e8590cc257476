/*
 * Logs the game's calls as strings and answers them from values a test has set. Showing a video or
 * an interstitial only logs the call; the test then plays the network's part by firing the
 * callbacks, which pass through the queue in AdListeners. Initialisation holds both of its
 * callbacks until the test picks an outcome.
 */
#include "platform/ads/scripted_ad_network.h"

#include <algorithm>

namespace platform {

// Compares whole entries, argument included: "ShowBanner" matches nothing, "ShowBanner(TopCenter)"
// does.
int ScriptedAdNetwork::count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void ScriptedAdNetwork::record(const std::string& operation, const std::string& argument) {
    calls_.push_back(operation + "(" + argument + ")");
}

void ScriptedAdNetwork::succeedInit() {
    if (!onInitSuccess_) return;
    AdListeners::post(std::move(onInitSuccess_));
    // A moved-from std::function is left in an unspecified state, so it is nulled by hand.
    // Clearing both callbacks makes the first outcome the only one.
    onInitSuccess_ = nullptr;
    onInitFailure_ = nullptr;
}

void ScriptedAdNetwork::failInit(const std::string& error) {
    if (!onInitFailure_) return;
    AdListeners::post([fn = std::move(onInitFailure_), error] { fn(error); });
    onInitSuccess_ = nullptr;
    onInitFailure_ = nullptr;
}

// Queued in this order, the game hears of completion before the close; with watchedToEnd false it
// hears only started and closed.
void ScriptedAdNetwork::playRewardedVideo(const std::string& entry, bool watchedToEnd) const {
    listeners_.rewardStarted(entry);
    if (watchedToEnd) listeners_.rewardCompleted(entry);
    listeners_.rewardClosed(entry);
}

void ScriptedAdNetwork::initialise(const std::string& contentVersion, std::function<void()> onSuccess,
                                   std::function<void(const std::string&)> onFailure) {
    record("Initialise", contentVersion);
    // A second call replaces a pair that is still waiting, which then goes unreported.
    onInitSuccess_ = std::move(onSuccess);
    onInitFailure_ = std::move(onFailure);
}

void ScriptedAdNetwork::setRewardedVideoListener(engine::RewardedVideoListener l) {
    record("SetRewardedVideoListener");
    listeners_.reward = std::move(l);
}

void ScriptedAdNetwork::setInterstitialListener(engine::InterstitialListener l) {
    record("SetInterstitialListener");
    listeners_.interstitial = std::move(l);
}

void ScriptedAdNetwork::setNativeAdListener(engine::NativeAdListener l) {
    record("SetNativeAdListener");
    listeners_.native = std::move(l);
}

bool ScriptedAdNetwork::isRewardedVideoReady(const std::string& entry) {
    record("IsRewardedVideoReady", entry);
    return rewardedVideoReady;
}

void ScriptedAdNetwork::showRewardedVideo(const std::string& entry) { record("ShowRewardedVideo", entry); }

bool ScriptedAdNetwork::isInterstitialReady(const std::string& entry) {
    record("IsInterstitialReady", entry);
    return interstitialReady;
}

void ScriptedAdNetwork::showInterstitial(const std::string& entry) { record("ShowInterstitial", entry); }

void ScriptedAdNetwork::showBanner(engine::BannerPosition position) {
    record("ShowBanner", position == engine::BannerPosition::BottomCenter ? "BottomCenter" : "TopCenter");
    bannerShown_ = true;
}

void ScriptedAdNetwork::dismissBanner() {
    record("DismissBanner");
    bannerShown_ = false;
}

void ScriptedAdNetwork::setInGameParametersListener(std::function<void(const AdListeners::Parameters&)> l) {
    record("SetInGameParametersListener");
    listeners_.parameters = std::move(l);
}

}  // namespace platform
