#pragma once
// The desktop game's ad network: everything an ad SDK does, drawn with
// engine nodes. A banner strip at the bottom; rewarded videos and
// interstitials as full-screen overlays that run on real time (tick), so
// they go on while the game's time scale is 0.
#include <functional>
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "platform/ads/ad_listeners.h"

namespace platform {

class SimulatedAdNetwork : public engine::AdNetwork {
public:
    static constexpr float kInitSeconds = 0.5f;
    static constexpr float kVideoSeconds = 5;
    static constexpr float kInterstitialCloseAfter = 2;
    static constexpr int kInterstitialFillEvery = 3;  // one ready answer in this many
    // The banner covers this much of the bottom of the canvas; it takes no touches.
    static constexpr float kBannerHeight = 120;

    // With noAds nothing is ever ready and no banner shows; initialisation still succeeds.
    explicit SimulatedAdNetwork(bool noAds = false);
    ~SimulatedAdNetwork() override;

    // What is on screen, for tools and tests; nullptr when nothing.
    engine::Node* overlay() const { return overlay_.root.get(); }
    engine::Node* banner() const { return banner_.get(); }

    void initialise(const std::string& contentVersion, std::function<void()> onSuccess,
                    std::function<void(const std::string& error)> onFailure) override;
    void setRewardedVideoListener(engine::RewardedVideoListener l) override { listeners_.reward = std::move(l); }
    void setInterstitialListener(engine::InterstitialListener l) override { listeners_.interstitial = std::move(l); }
    void setNativeAdListener(engine::NativeAdListener l) override { listeners_.native = std::move(l); }
    bool isRewardedVideoReady(const std::string& entry) override;
    void showRewardedVideo(const std::string& entry) override;
    bool isInterstitialReady(const std::string& entry) override;
    void showInterstitial(const std::string& entry) override;
    void showBanner(engine::BannerPosition position) override;
    void dismissBanner() override;
    void setInGameParametersListener(std::function<void(const AdListeners::Parameters&)> l) override {
        listeners_.parameters = std::move(l);
    }
    void tick(float unscaledSeconds) override;

private:
    enum class Showing { Nothing, Video, VideoWatched, Interstitial };
    struct Overlay {
        engine::Ref<engine::Node> root, message, progress, close;
        engine::Ref<engine::Node> sceneRoot;  // gone with the scene that showed it
    };

    bool openOverlay(Showing kind, const std::string& entry);
    void advanceOverlay(float seconds);
    void tapClose();
    void tapBackdrop();
    void closeOverlay();
    void forgetOverlay();
    void reportEnd() const;

    bool noAds_;
    AdListeners listeners_;
    std::function<void()> initSuccess_;
    double initElapsed_ = 0;
    int interstitialAsks_ = 0;
    Showing showing_ = Showing::Nothing;
    std::string entry_;
    double elapsed_ = 0;
    Overlay overlay_;
    engine::Ref<engine::Node> banner_;
    // Taps on our nodes check it, so they do nothing once the network is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
