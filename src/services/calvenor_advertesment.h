#pragma once
// The game's only contact with the ad network: a banner after start-up,
// rewarded videos that pay through a finish action, and interstitials that
// wait 5 s of game time after a rewarded video.
#include <functional>
#include <map>
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/platform.h"

namespace engine {
template <class T> class TypeBuilder;
}

class CalvenorAdvertesment : public engine::Behaviour {
public:
    // What a rewarded video pays: a name for the log, the call, and the
    // behaviour it belongs to. It is skipped once that behaviour is gone.
    struct FinishAction {
        std::string name;
        std::function<void()> fn;
        engine::Ref<const engine::Behaviour> owner;
        bool owned = false;

        FinishAction() = default;
        FinishAction(std::string actionName, const engine::Behaviour* ownerBehaviour, std::function<void()> call);
        bool stored() const { return static_cast<bool>(fn); }
        void run() const;
    };

    // The network's listeners. They hold nothing; they log and steer the
    // time scale and the shared state.
    class DemoRewardListener {
    public:
        void onRewardedVideoStarted(const std::string& gameEntry);
        void onRewardedVideoPlaybackError(const std::string& gameEntry, int errorCode, const std::string& msg);
        void onRewardedVideoClicked(const std::string& gameEntry);
        void onRewardedVideoClosed(const std::string& gameEntry);
        void onRewardedVideoCompleted(const std::string& gameEntry);
    };
    class DemoInterListener {
    public:
        void onInterstitialShown(const std::string& gameEntry);
        void onInterstitialClicked(const std::string& gameEntry);
        void onInterstitialDismissed(const std::string& gameEntry);
    };
    class DemoNativeAdListener {
    public:
        void onNativeAdDidShown(const std::string& gameEntry);
        void onNativeAdDismissed(const std::string& gameEntry);
        void onNativeAdClicked(const std::string& gameEntry);
    };

    static engine::Ref<CalvenorAdvertesment> _instance;
    static bool _reward;
    static FinishAction finishDo;
    static bool ppCardValue;
    static std::string channel;
    static bool changeGaming;

    std::string myGameContentVersion = "1.0";
    float _disableInterTimer = 0;

    bool HasRewardVideo();
    bool HasIner();
    void ShowRewardVideo(const std::string& eventName, FinishAction finishD);
    void ShowInter();
    void ShowBanner();
    void HideBanner();
    static bool CanShowPPCard() { return channel == "Organic"; }
    void GetValue();

    static void describe(engine::TypeBuilder<CalvenorAdvertesment>& t);
    static void ResetStatics();

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    friend struct CalvenorAdvertesmentProbe;  // tests reach the unregistered attribution handler

    engine::AdNetwork* sdk() const;
    void StartFxInCallback(const std::map<std::string, std::string>& afDataParams);
};
