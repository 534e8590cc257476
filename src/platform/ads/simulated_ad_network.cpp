/*
 * Plays the part of an ad network by building banners, videos and interstitials as nodes in the
 * current scene. tick drives it: it counts down the start-up wait, keeps the ad nodes in front and
 * advances the one full-screen ad that can be open at a time. showing_ holds the stage of that ad
 * and decides what a tap or a tick does. A close by tap and an ad node that vanishes both report
 * the end to the listeners.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

namespace platform {

namespace {

// Sums of 1/60 s steps land a hair either side of a whole second.
constexpr double kEpsilon = 1e-6;

const engine::Color kLight = engine::Color::rgba8(245, 246, 250);
const engine::Color kDark = engine::Color::rgba8(40, 44, 60);

// What the network writes on its pictures, in the device's language: English
// on an English device, Chinese on any other, as the game itself chooses.
struct AdTexts {
    const char* tag;
    const char* banner;
    const char* videoTitle;
    const char* interstitialTitle;
    const char* rewardIn;  // "{0}": whole seconds
    const char* rewardEarned;
    const char* closeNow;
    const char* closeIn;   // "{0}": whole seconds
};

constexpr AdTexts kEnglish{"Ad", "Sponsored - more puzzles every day", "Rewarded video", "Advertisement",
                           "Reward in {0} s", "Reward earned! Tap to close", "Tap the cross to close",
                           "You can close this in {0} s"};
constexpr AdTexts kChinese{"广告", "赞助内容 · 每天都有新谜题", "奖励视频", "广告", "{0} 秒后获得奖励",
                           "已获得奖励！点击任意处关闭", "点击右上角的叉关闭", "{0} 秒后可以关闭"};

// Looked up afresh on each call. With no scene or no system service the language is unknown, and
// the Chinese texts are used.
const AdTexts& texts() {
    engine::Scene* scene = engine::Scene::current();
    engine::SystemInfo* device = scene ? scene->platform().system : nullptr;
    return device && device->language() == "English" ? kEnglish : kChinese;
}

std::string withSeconds(const char* text, int seconds) {
    std::string out = text;
    // Replaces the first "{0}" only, 3 being its length; a text without one comes back unchanged.
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
    return out;
}

engine::Node& addNode(engine::Node& parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::Node& n = parent.createChild(name);
    n.setAnchoredPosition(pos);
    n.setSize(size);
    return n;
}

engine::Image& addPicture(engine::Node& n, const std::string& sprite) {
    engine::Image& image = n.addImage();
    image.sprite = sprite;
    // Pictures let touches through, so a tap on the ad's artwork still reaches the backdrop's
    // button. The backdrop and the cross add their images directly, without this setting, because
    // they must take taps.
    image.touchTarget = false;
    return image;
}

engine::Node& addLabel(engine::Node& parent, const std::string& name, const std::string& text, engine::Vec2 pos,
                       engine::Vec2 size, float fontSize, engine::Color color, bool bold = false) {
    engine::Node& n = addNode(parent, name, pos, size);
    engine::Text& t = n.addText();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return n;
}

// The last sibling is in front. A node without a parent or already marked for destruction is left
// where it is.
void keepOnTop(engine::Node& n) {
    if (n.parent() && !n.markedForDestroy()) n.setSiblingIndex(n.parent()->childCount() - 1);
}

int wholeSecondsLeft(double total, double elapsed) {
    return std::max(0, static_cast<int>(std::ceil(total - elapsed - kEpsilon)));
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(bool noAds) : noAds_(noAds) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (engine::Node* n = overlay_.root.get()) engine::destroy(n);
    if (engine::Node* n = banner_.get()) engine::destroy(n);
}

void SimulatedAdNetwork::initialise(const std::string&, std::function<void()> onSuccess,
                                    std::function<void(const std::string&)>) {
    // The simulated network never fails to start.
    initSuccess_ = std::move(onSuccess);
    // Calling again before the wait is over replaces the callback and starts the wait from zero.
    initElapsed_ = 0;
}

bool SimulatedAdNetwork::isRewardedVideoReady(const std::string&) { return !noAds_; }

void SimulatedAdNetwork::showRewardedVideo(const std::string& entry) {
    // The overlay must open first: if another ad is up or there is no scene, nothing is reported
    // as started.
    if (noAds_ || !openOverlay(Showing::Video, entry)) return;
    listeners_.rewardStarted(entry);
}

bool SimulatedAdNetwork::isInterstitialReady(const std::string&) {
    if (noAds_) return false;
    // The asking itself moves the count, whatever the entry, so an extra call shifts which ask
    // succeeds. If the interval were 3, asks 1 and 2 would get false and ask 3 true.
    return ++interstitialAsks_ % kInterstitialFillEvery == 0;
}

void SimulatedAdNetwork::showInterstitial(const std::string& entry) {
    if (noAds_ || !openOverlay(Showing::Interstitial, entry)) return;
    listeners_.interstitialShown(entry);
}

void SimulatedAdNetwork::showBanner(engine::BannerPosition position) {
    engine::Scene* scene = engine::Scene::current();
    // A banner already up stays as it is, even when the other position is asked for.
    if (noAds_ || banner_ || !scene) return;
    float edge = position == engine::BannerPosition::TopCenter ? 1.0f : 0.0f;
    engine::Node& b = scene->createNode("AdBanner");
    b.setAnchor({0.5f, edge});
    // The pivot equals the anchor, so the banner lies inside the canvas against its edge: 1 puts
    // its top on the top edge, 0 its bottom on the bottom edge.
    b.setPivot({0.5f, edge});
    b.setSize({engine::Scene::kCanvas.x, kBannerHeight});
    addPicture(b, "ad_banner");
    engine::Node& tag = addNode(b, "AdTag", {-440, 0}, {110, 64});
    addPicture(tag, "ad_tag");
    addLabel(tag, "Label", texts().tag, {}, {110, 64}, 40, kLight, true);
    addLabel(b, "AdText", texts().banner, {60, 0}, {820, 80}, 40, kDark);
    banner_ = &b;
}

void SimulatedAdNetwork::dismissBanner() {
    if (engine::Node* n = banner_.get()) engine::destroy(n);
    banner_.reset();
}

// Builds the full-screen ad and puts it in its first stage. Returns false, changing nothing, when
// there is no scene or an ad is already open, so callers report a start only on true.
bool SimulatedAdNetwork::openOverlay(Showing kind, const std::string& entry) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene || showing_ != Showing::Nothing) return false;
    bool video = kind == Showing::Video;
    // The buttons hold only a weak reference to alive_, so a tap that arrives once the network is
    // gone does nothing instead of calling into a dead object.
    std::weak_ptr<bool> alive = alive_;
    auto onTap = [this, alive](void (SimulatedAdNetwork::*tap)()) {
        return [this, alive, tap] {
            if (!alive.expired()) (this->*tap)();
        };
    };

    // A full-screen touch target, so nothing under the ad takes a touch.
    engine::Node& root = scene->createNode(video ? "AdRewardedVideo" : "AdInterstitial");
    root.setSize(engine::Scene::kCanvas);
    root.addImage().sprite = "ad_backdrop";
    root.addButton().onClick.add(nullptr, onTap(&SimulatedAdNetwork::tapBackdrop));

    addLabel(root, "AdTitle", video ? texts().videoTitle : texts().interstitialTitle, {0, 720}, {900, 120}, 72, kLight,
             true);
    engine::Node& screen = addNode(root, "AdScreen", {0, 140}, {820, 820});
    addPicture(screen, "ad_screen");
    addPicture(addNode(screen, "AdPicture", {}, {520, 520}), video ? "ad_video" : "ad_shop");
    engine::Node& bar = addNode(root, "AdProgressBar", {0, -400}, {820, 40});
    addPicture(bar, "ad_progress_back");
    engine::Node& progress = addNode(bar, "AdProgress", {}, {820, 40});
    addPicture(progress, "ad_progress").fillAmount = 0;
    engine::Node& message = addLabel(root, "AdMessage", "", {0, -540}, {1000, 120}, 56, kLight);

    engine::Node& close = addNode(root, "AdClose", {-40, -40}, {140, 140});
    close.setAnchor({1, 1});
    close.setPivot({1, 1});
    close.addImage().sprite = "ad_close";
    close.addButton().onClick.add(nullptr, onTap(&SimulatedAdNetwork::tapClose));
    for (const char* stroke : {"ad_cross_a", "ad_cross_b"}) addPicture(addNode(close, stroke, {}, {70, 70}), stroke);
    close.setActive(video);  // an interstitial can be closed only after a while

    // The scene's root is kept beside the ad's own nodes so that tick can tell a scene that has
    // gone from an ad that was removed.
    overlay_ = {&root, &message, &progress, &close, &scene->root()};
    showing_ = kind;
    entry_ = entry;
    elapsed_ = 0;
    // A step of zero writes the first message and bar length at once. It reads overlay_, showing_
    // and elapsed_, so it has to come after them.
    advanceOverlay(0);
    return true;
}

void SimulatedAdNetwork::advanceOverlay(float seconds) {
    elapsed_ += seconds;
    // Leaving the Video stage here is what makes the reward report happen once. The switch below
    // then sees the new stage, so the earned text and a full bar appear in this same step.
    if (showing_ == Showing::Video && elapsed_ + kEpsilon >= kVideoSeconds) {
        showing_ = Showing::VideoWatched;
        listeners_.rewardCompleted(entry_);
    }
    std::string text;
    double shown = 1;
    switch (showing_) {
        case Showing::Video:
            text = withSeconds(texts().rewardIn, wholeSecondsLeft(kVideoSeconds, elapsed_));
            shown = elapsed_ / kVideoSeconds;
            break;
        case Showing::VideoWatched:
            text = texts().rewardEarned;
            break;
        case Showing::Interstitial:
            if (elapsed_ + kEpsilon >= kInterstitialCloseAfter) {
                // Repeated on each step after the wait, which is harmless as the cross simply
                // stays active.
                if (engine::Node* close = overlay_.close.get()) close->setActive(true);
                text = texts().closeNow;
            } else {
                text = withSeconds(texts().closeIn, wholeSecondsLeft(kInterstitialCloseAfter, elapsed_));
                shown = elapsed_ / kInterstitialCloseAfter;
            }
            break;
        case Showing::Nothing:
            return;
    }
    if (engine::Node* n = overlay_.message.get()) n->text()->text = text;
    if (engine::Node* n = overlay_.progress.get()) n->image()->fillAmount = static_cast<float>(std::min(1.0, shown));
}

void SimulatedAdNetwork::tapClose() { closeOverlay(); }

// Before the video has been watched to the end, and during an interstitial, a backdrop tap is
// swallowed without effect.
void SimulatedAdNetwork::tapBackdrop() {
    if (showing_ == Showing::VideoWatched) closeOverlay();
}

void SimulatedAdNetwork::closeOverlay() {
    if (showing_ == Showing::Nothing) return;
    // The report reads showing_ and the root is reached through overlay_, so both steps must come
    // before forgetOverlay clears them. The test above makes a second tap do nothing.
    reportEnd();
    if (engine::Node* n = overlay_.root.get()) engine::destroy(n);
    forgetOverlay();
}

// Drops the handles without destroying any node. entry_ and elapsed_ keep their old values until
// openOverlay sets them again.
void SimulatedAdNetwork::forgetOverlay() {
    overlay_ = {};
    showing_ = Showing::Nothing;
}

// Both video stages end as rewardClosed, so a video closed early gives a close with no completion
// before it. Call it only while an ad is showing, since Nothing would also take the video branch.
void SimulatedAdNetwork::reportEnd() const {
    if (showing_ == Showing::Interstitial) listeners_.interstitialDismissed(entry_);
    else listeners_.rewardClosed(entry_);
}

void SimulatedAdNetwork::tick(float unscaledSeconds) {
    if (initSuccess_) {
        initElapsed_ += unscaledSeconds;
        if (initElapsed_ + kEpsilon >= kInitSeconds) {
            AdListeners::post(std::move(initSuccess_));
            // Nulling the callback stops the wait, so success is posted once for each initialise.
            initSuccess_ = nullptr;
        }
    }
    // The banner is raised before the full-screen ad, which therefore ends up in front of it.
    if (engine::Node* b = banner_.get()) keepOnTop(*b);
    if (showing_ == Showing::Nothing) return;
    if (!overlay_.sceneRoot) {
        // The scene that showed the ad is gone, and nobody is left to tell.
        forgetOverlay();
        return;
    }
    engine::Node* root = overlay_.root.get();
    // A node marked for destruction counts as gone already, so the ad is not raised or advanced on
    // its way out.
    if (!root || root->markedForDestroy()) {
        // Something removed the ad from under us: what was started still ends.
        reportEnd();
        forgetOverlay();
        return;
    }
    keepOnTop(*root);
    advanceOverlay(unscaledSeconds);
}

}  // namespace platform
