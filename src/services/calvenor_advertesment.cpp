/*
 * Runs the ads through the platform's ad network and makes no ad call where there is none.
 * onCreated starts the network, whose success callback shows the banner, and onStarted hands over
 * the listeners. A rewarded video runs from ShowRewardVideo, which stores the action in the static
 * finishDo, through the completed callback, which sets _reward, to the closed callback, which runs
 * the action. The listener objects hold no state, so they work through the statics and reach the
 * component by _instance.
 */
#include "services/calvenor_advertesment.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "engine/event.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"

ENGINE_REGISTER(CalvenorAdvertesment);
ENGINE_RESET_ON_BOOT(&CalvenorAdvertesment::ResetStatics);

engine::Ref<CalvenorAdvertesment> CalvenorAdvertesment::_instance;
bool CalvenorAdvertesment::_reward = false;
CalvenorAdvertesment::FinishAction CalvenorAdvertesment::finishDo;
bool CalvenorAdvertesment::ppCardValue = false;
std::string CalvenorAdvertesment::channel;
bool CalvenorAdvertesment::changeGaming = false;

namespace {

// The game entry of every readiness question and of the interstitial.
const std::string kGameEntry = "wheel";
// Loaded into _disableInterTimer when a rewarded video closes; ShowInter stays blocked until it
// has run down.
constexpr float kInterBlockSeconds = 5;

// Goes through the current scene because the listeners have no component of their own; without a
// scene nothing happens.
void setTimeScale(float scale) {
    if (engine::Scene* s = engine::Scene::current()) s->setTimeScale(scale);
}

// Stateless, so one of each serves every request.
const std::function<void(const std::string&)>& initFailureAction() {
    static const std::function<void(const std::string&)> action = [](const std::string&) { engine::logInfo("init failed"); };
    return action;
}

std::string lowerCase(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const std::function<void(const std::map<std::string, std::string>&)>& parametersAction() {
    static const std::function<void(const std::map<std::string, std::string>&)> action =
        [](const std::map<std::string, std::string>& params) {
            // "True" and "TRUE" both count as true, and any other value as false. If the key is
            // absent, ppCardValue keeps what it had.
            for (const auto& [key, value] : params)
                if (key == "ppcard") CalvenorAdvertesment::ppCardValue = lowerCase(value) == "true";
        };
    return action;
}

const std::string& valueAt(const std::map<std::string, std::string>& map, const std::string& key) {
    auto it = map.find(key);
    // The exception text names the missing key; StartFxInCallback catches it and logs that text.
    if (it == map.end()) throw std::out_of_range("no value for key " + key);
    return it->second;
}

// The network gets plain callbacks; each forwards to one shared listener object.
engine::RewardedVideoListener toNetwork(std::shared_ptr<CalvenorAdvertesment::DemoRewardListener> l) {
    // Each lambda holds its own shared_ptr copy, so the listener object lives as long as any of
    // these callbacks does.
    engine::RewardedVideoListener out;
    out.started = [l](const std::string& e) { l->onRewardedVideoStarted(e); };
    out.clicked = [l](const std::string& e) { l->onRewardedVideoClicked(e); };
    out.closed = [l](const std::string& e) { l->onRewardedVideoClosed(e); };
    out.completed = [l](const std::string& e) { l->onRewardedVideoCompleted(e); };
    out.playbackError = [l](const std::string& e, int code, const std::string& msg) {
        l->onRewardedVideoPlaybackError(e, code, msg);
    };
    return out;
}

engine::InterstitialListener toNetwork(std::shared_ptr<CalvenorAdvertesment::DemoInterListener> l) {
    engine::InterstitialListener out;
    out.shown = [l](const std::string& e) { l->onInterstitialShown(e); };
    out.clicked = [l](const std::string& e) { l->onInterstitialClicked(e); };
    out.dismissed = [l](const std::string& e) { l->onInterstitialDismissed(e); };
    return out;
}

engine::NativeAdListener toNetwork(std::shared_ptr<CalvenorAdvertesment::DemoNativeAdListener> l) {
    engine::NativeAdListener out;
    out.shown = [l](const std::string& e) { l->onNativeAdDidShown(e); };
    out.dismissed = [l](const std::string& e) { l->onNativeAdDismissed(e); };
    out.clicked = [l](const std::string& e) { l->onNativeAdClicked(e); };
    return out;
}

}  // namespace

// ---- finish action ----

CalvenorAdvertesment::FinishAction::FinishAction(std::string actionName, const engine::Behaviour* ownerBehaviour,
                                                 std::function<void()> call)
    : name(std::move(actionName)), fn(std::move(call)), owner(ownerBehaviour), owned(ownerBehaviour != nullptr) {}

void CalvenorAdvertesment::FinishAction::run() const {
    if (!fn) return;
    // A null owner reference alone is ambiguous: either none was given or it has since gone. The
    // owned flag tells them apart, so an action without an owner still runs, while one whose owner
    // is gone is dropped.
    if (owned && !engine::isLive(owner.get())) return;
    fn();
}

// ---- lifecycle ----

void CalvenorAdvertesment::describe(engine::TypeBuilder<CalvenorAdvertesment>& t) {
    t.field("myGameContentVersion", &CalvenorAdvertesment::myGameContentVersion);
    t.field("_disableInterTimer", &CalvenorAdvertesment::_disableInterTimer);
}

// Statics outlive a scene, so each boot clears them; otherwise an action or reward from the last
// run could carry over.
void CalvenorAdvertesment::ResetStatics() {
    _instance.reset();
    _reward = false;
    finishDo = {};
    ppCardValue = false;
    channel.clear();
    changeGaming = false;
}

// Null when the platform has no ad network, so callers test it before use.
engine::AdNetwork* CalvenorAdvertesment::sdk() const { return scene().platform().ads; }

void CalvenorAdvertesment::onCreated() {
    _instance = this;
    engine::AdNetwork* ads = sdk();
    if (!ads) return;
    // The callback captures a handle instead of this, because the component may be gone by the
    // time the network answers; in that case no banner is shown.
    engine::Ref<CalvenorAdvertesment> self(this);
    ads->initialise(
        myGameContentVersion,
        [self] {
            CalvenorAdvertesment* service = self.get();
            if (!service) return;
            engine::logInfo("init success");
            service->ShowBanner();
        },
        initFailureAction());
}

void CalvenorAdvertesment::onStarted() {
    engine::AdNetwork* ads = sdk();
    if (!ads) return;
    ads->setRewardedVideoListener(toNetwork(std::make_shared<DemoRewardListener>()));
    ads->setInterstitialListener(toNetwork(std::make_shared<DemoInterListener>()));
    ads->setNativeAdListener(toNetwork(std::make_shared<DemoNativeAdListener>()));
}

void CalvenorAdvertesment::onFrame() {
    // Counts down by frame time and stops at or just below zero, which is why ShowInter tests for
    // <= 0. At 0.5 s a frame, the 5 s block lasts ten frames.
    if (_disableInterTimer > 0) _disableInterTimer -= scene().deltaTime();
}

// ---- operations ----

bool CalvenorAdvertesment::HasRewardVideo() {
    engine::AdNetwork* ads = sdk();
    return ads && ads->isRewardedVideoReady(kGameEntry);
}

bool CalvenorAdvertesment::HasIner() {
    engine::AdNetwork* ads = sdk();
    return ads && ads->isInterstitialReady(kGameEntry);
}

void CalvenorAdvertesment::ShowRewardVideo(const std::string& eventName, FinishAction finishD) {
    // Stored before the video is requested, since the closed callback takes the action from
    // finishDo.
    finishDo = std::move(finishD);
    engine::logInfo("正在播放");
    // Cleared for each request, so an earlier completed video cannot pay for this one.
    _reward = false;
    // A true HasRewardVideo() also proves that sdk() is not null, so the result is used without a
    // second test. ShowInter relies on HasIner() in the same way.
    if (HasRewardVideo()) sdk()->showRewardedVideo(eventName);
}

void CalvenorAdvertesment::ShowInter() {
    engine::logInfo("播放插页！");
    if (HasIner() && _disableInterTimer <= 0) sdk()->showInterstitial(kGameEntry);
}

void CalvenorAdvertesment::ShowBanner() {
    if (engine::AdNetwork* ads = sdk()) ads->showBanner(engine::BannerPosition::BottomCenter);
}

void CalvenorAdvertesment::HideBanner() {
    if (engine::AdNetwork* ads = sdk()) ads->dismissBanner();
}

void CalvenorAdvertesment::GetValue() {
    // ppCardValue changes only when the network calls this listener, not during this call itself.
    if (engine::AdNetwork* ads = sdk()) ads->setInGameParametersListener(parametersAction());
}

void CalvenorAdvertesment::StartFxInCallback(const std::map<std::string, std::string>& afDataParams) {
    // An install that is not "Organic" but has no media_source makes valueAt throw; the catch
    // turns that into a log line, so the exception does not reach the caller.
    try {
        engine::logInfo("===>PP StartFxInCallback");
        auto status = afDataParams.find("af_status");
        if (status != afDataParams.end() && status->second == "Organic")
            engine::logInfo("===>PP Organic");
        else
            engine::logInfo("===>PP " + valueAt(afDataParams, "media_source"));
    } catch (const std::exception& e) {
        engine::logInfo(std::string("===>PP ") + e.what());
    }
}

// ---- listeners ----

void CalvenorAdvertesment::DemoRewardListener::onRewardedVideoStarted(const std::string& gameEntry) {
    engine::logInfo("show reward start " + gameEntry);
    // Game time stands still during the video; the closed callback starts it again.
    setTimeScale(0);
}

void CalvenorAdvertesment::DemoRewardListener::onRewardedVideoPlaybackError(const std::string& gameEntry, int,
                                                                            const std::string&) {
    engine::logInfo("show reward error " + gameEntry);
}

void CalvenorAdvertesment::DemoRewardListener::onRewardedVideoClicked(const std::string& gameEntry) {
    engine::logInfo("show reward click " + gameEntry);
}

void CalvenorAdvertesment::DemoRewardListener::onRewardedVideoCompleted(const std::string& gameEntry) {
    // Only marks the reward as earned. Payment waits for the closed callback, so this one has to
    // arrive first.
    _reward = true;
    engine::logInfo("show reward complete " + gameEntry);
    engine::logInfo("reward_item");
}

void CalvenorAdvertesment::DemoRewardListener::onRewardedVideoClosed(const std::string& gameEntry) {
    // Time restarts before the action runs, so the action starts in a moving game. The scale
    // becomes 1 whatever it was before the video.
    setTimeScale(1);
    engine::logInfo("show reward close " + gameEntry);
    // Set on every close, paid or not, and before the action runs: an action that calls ShowInter
    // finds the timer at 5 and shows nothing.
    if (CalvenorAdvertesment* service = _instance.get()) service->_disableInterTimer = kInterBlockSeconds;
    engine::logInfo("开始视频回调 " + finishDo.name + "在没有广告的情况下");
    // A video closed before completion leaves _reward false, so nothing is paid. An empty action
    // is skipped as well.
    if (_reward && finishDo.stored()) {
        // The action may ask for the next video, which replaces finishDo.
        FinishAction action = finishDo;
        action.run();
    }
}

void CalvenorAdvertesment::DemoInterListener::onInterstitialShown(const std::string& gameEntry) {
    engine::logInfo("show Interstitial with " + gameEntry);
    setTimeScale(0);
}

void CalvenorAdvertesment::DemoInterListener::onInterstitialClicked(const std::string& gameEntry) {
    engine::logInfo("Interstitial click " + gameEntry);
}

void CalvenorAdvertesment::DemoInterListener::onInterstitialDismissed(const std::string& gameEntry) {
    engine::logInfo("Interstitial dismiss " + gameEntry);
    // Undoes the stop made in onInterstitialShown, again with a fixed scale of 1.
    setTimeScale(1);
}

// Native ads are only logged; unlike the other two kinds, they leave the time scale alone.
void CalvenorAdvertesment::DemoNativeAdListener::onNativeAdDidShown(const std::string& gameEntry) {
    engine::logInfo("NativeAd Did Shown: " + gameEntry);
}

void CalvenorAdvertesment::DemoNativeAdListener::onNativeAdDismissed(const std::string& gameEntry) {
    engine::logInfo("NativeAd Did Dismissed: " + gameEntry);
}

void CalvenorAdvertesment::DemoNativeAdListener::onNativeAdClicked(const std::string& gameEntry) {
    engine::logInfo("NativeAd Did Clicked: " + gameEntry);
}
