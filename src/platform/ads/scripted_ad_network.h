#pragma once
// An ad network that does what a test tells it: readiness, the outcome of
// initialisation, in-game parameters and every callback on command. It
// records each call the game makes, as "ShowRewardedVideo(SerchCoin)".
// Callbacks are queued on the scene like a real network's, so they arrive
// at the start of the next frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/ads/ad_listeners.h"

namespace platform {

class ScriptedAdNetwork : public engine::AdNetwork {
public:
    // Answers to the readiness questions.
    bool rewardedVideoReady = false;
    bool interstitialReady = false;

    // Every call in order, "Operation(argument)"; "Operation()" without one.
    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& call) const;
    bool has(const std::string& call) const { return count(call) > 0; }
    void clearCalls() { calls_.clear(); }

    // Initialisation waits for one of these; a second one is ignored.
    void succeedInit();
    void failInit(const std::string& error = "scripted failure");

    void deliverParameters(const AdListeners::Parameters& params) const { listeners_.parametersArrived(params); }
    bool bannerShown() const { return bannerShown_; }

    void rewardStarted(const std::string& entry) const { listeners_.rewardStarted(entry); }
    void rewardCompleted(const std::string& entry) const { listeners_.rewardCompleted(entry); }
    void rewardClosed(const std::string& entry) const { listeners_.rewardClosed(entry); }
    void rewardClicked(const std::string& entry) const { listeners_.rewardClicked(entry); }
    void rewardPlaybackError(const std::string& entry, int code, const std::string& msg) const {
        listeners_.rewardPlaybackError(entry, code, msg);
    }
    void interstitialShown(const std::string& entry) const { listeners_.interstitialShown(entry); }
    void interstitialClicked(const std::string& entry) const { listeners_.interstitialClicked(entry); }
    void interstitialDismissed(const std::string& entry) const { listeners_.interstitialDismissed(entry); }
    void nativeShown(const std::string& entry) const { listeners_.nativeShown(entry); }
    void nativeDismissed(const std::string& entry) const { listeners_.nativeDismissed(entry); }
    void nativeClicked(const std::string& entry) const { listeners_.nativeClicked(entry); }
    // A whole rewarded video: started, completed when watched to the end, closed.
    void playRewardedVideo(const std::string& entry, bool watchedToEnd) const;

    // engine::AdNetwork
    void initialise(const std::string& contentVersion, std::function<void()> onSuccess,
                    std::function<void(const std::string& error)> onFailure) override;
    void setRewardedVideoListener(engine::RewardedVideoListener l) override;
    void setInterstitialListener(engine::InterstitialListener l) override;
    void setNativeAdListener(engine::NativeAdListener l) override;
    bool isRewardedVideoReady(const std::string& entry) override;
    void showRewardedVideo(const std::string& entry) override;
    bool isInterstitialReady(const std::string& entry) override;
    void showInterstitial(const std::string& entry) override;
    void showBanner(engine::BannerPosition position) override;
    void dismissBanner() override;
    void setInGameParametersListener(std::function<void(const AdListeners::Parameters&)> l) override;

private:
    void record(const std::string& operation, const std::string& argument = "");

    std::vector<std::string> calls_;
    AdListeners listeners_;
    std::function<void()> onInitSuccess_;
    std::function<void(const std::string&)> onInitFailure_;
    bool bannerShown_ = false;
};

}  // namespace platform
