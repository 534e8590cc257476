/*
 * Runs the simulated ad network inside a real scene and checks its timing, its reports to the game
 * and the overlay and banner nodes it adds. The fixture joins network, device and scene through
 * one platform, and its listeners write each report into a list of strings, so a test can compare
 * both which reports came and in what order. Time passes only when a test runs frames of 1/60 s,
 * and taps go through the scene's input, so they must find the right node. The scene uses the
 * network by pointer, which decides the order in which the two are replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/sdl/sprite_catalogue.h"
#include "support/game_harness.h"
#include "support/test_platform.h"

namespace {

using platform::SimulatedAdNetwork;

// The device the network asks for its language.
class Device : public engine::SystemInfo {
public:
    // Public so that a test can change the language before it starts a new network.
    std::string languageName = "English";
    std::string language() override { return languageName; }
    std::string dataFolder() override { return "/nonexistent"; }
};

class SimulatedAdsTest : public ::testing::Test {
protected:
    void SetUp() override { start(false); }

    // Replaces the network and the scene, so a test can call it again with other settings. The old
    // scene has to go first, because its platform still points to the old network. The event list
    // is not cleared here.
    void start(bool noAds) {
        scene.reset();
        net = std::make_unique<SimulatedAdNetwork>(noAds);
        engine::Platform p = tp.platform();
        p.ads = net.get();
        p.system = &device;
        scene = std::make_unique<engine::Scene>(p);
        engine::RewardedVideoListener reward;
        reward.started = [this](const std::string& e) { events.push_back("started " + e); };
        reward.completed = [this](const std::string& e) { events.push_back("completed " + e); };
        reward.closed = [this](const std::string& e) { events.push_back("closed " + e); };
        // The listeners are set before any ad is shown, so the first report of an ad is recorded
        // too.
        net->setRewardedVideoListener(reward);
        engine::InterstitialListener inter;
        inter.shown = [this](const std::string& e) { events.push_back("shown " + e); };
        inter.dismissed = [this](const std::string& e) { events.push_back("dismissed " + e); };
        net->setInterstitialListener(inter);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(1.0f / 60);
    }
    // A tap through the window's own input path, at a canvas point.
    void tap(engine::Vec2 world) {
        // Input takes screen positions while tests think in canvas ones, so the point is converted
        // first. Press and release each get a frame of their own, or the scene would not see the
        // finger down before it is up.
        engine::Vec2 screen = scene->worldToScreen(world);
        scene->input().pointerDown(0, screen);
        frames(1);
        scene->input().pointerUp(0, screen);
        frames(1);
    }
    // Fails the test if no ad is up or its close button is still hidden. It then taps the middle
    // of the button's rectangle, taken from its lower corner plus half its size, which holds
    // wherever the node's origin lies.
    void tapClose() {
        ASSERT_NE(net->overlay(), nullptr);
        engine::Node* close = net->overlay()->find("AdClose");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->activeInHierarchy());
        tap(close->localToWorld(close->rectMin() + close->size() / 2).xy());
    }
    // An ad must be on screen when this is called, as the overlay is used without a check.
    std::string message() const { return net->overlay()->find("AdMessage")->text()->text; }

    testing_support::TestPlatform tp;
    Device device;
    std::vector<std::string> events;
    std::unique_ptr<SimulatedAdNetwork> net;
    std::unique_ptr<engine::Scene> scene;
};

// Half a second is 30 frames: after 29 nothing has been reported, and the 30th brings success. The
// 60 frames that follow show that the callback is not called a second time. A network without ads
// starts up the same way.
TEST_F(SimulatedAdsTest, InitialisationSucceedsHalfASecondLater) {
    for (bool noAds : {false, true}) {
        SCOPED_TRACE(noAds ? "no ads" : "ads");
        start(noAds);
        int succeeded = 0, failed = 0;
        net->initialise("1.0", [&] { ++succeeded; }, [&](const std::string&) { ++failed; });
        frames(29);
        EXPECT_EQ(succeeded, 0);
        frames(1);
        EXPECT_EQ(succeeded, 1);
        frames(60);
        EXPECT_EQ(succeeded, 1);
        EXPECT_EQ(failed, 0);
    }
}

TEST_F(SimulatedAdsTest, VideoClosedEarlyReportsNoCompletion) {
    ASSERT_TRUE(net->isRewardedVideoReady("wheel"));
    net->showRewardedVideo("SerchCoin");
    EXPECT_TRUE(events.empty());  // reports wait for the next frame
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"started SerchCoin"});
    EXPECT_EQ(message(), "Reward in 5 s");
    // Two more seconds of frames take the countdown from 5 to 3, well short of the reward.
    frames(120);
    EXPECT_EQ(message(), "Reward in 3 s");
    tapClose();
    // These frames run past the full five seconds, so a completion still pending after the early
    // close would turn up in the list.
    frames(400);
    EXPECT_EQ(events, (std::vector<std::string>{"started SerchCoin", "closed SerchCoin"}));
    EXPECT_EQ(scene->root().find("AdRewardedVideo"), nullptr);
    EXPECT_EQ(net->overlay(), nullptr);
}

TEST_F(SimulatedAdsTest, VideoWatchedToTheEndOnRealTimeCompletesThenClosesOnTap) {
    net->showRewardedVideo("SerchCoin");
    scene->setTimeScale(0);  // what the service does on started; the ad runs on
    // The reward is due after 5 x 60 = 300 frames, so 299 must not be enough. With the time scale
    // at 0 the countdown can only move on unscaled time.
    frames(299);
    EXPECT_EQ(events, std::vector<std::string>{"started SerchCoin"});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started SerchCoin", "completed SerchCoin"}));
    EXPECT_EQ(message(), "Reward earned! Tap to close");
    frames(300);  // it waits for the player
    EXPECT_EQ(events.size(), 2u);
    tap({0, 0});  // anywhere, once the reward is earned
    frames(1);
    // Completion and closing are separate reports: the first came with the timer, the second only
    // after the tap.
    EXPECT_EQ(events, (std::vector<std::string>{"started SerchCoin", "completed SerchCoin", "closed SerchCoin"}));
    EXPECT_EQ(net->overlay(), nullptr);
}

// Both buttons sit at the centre of the canvas, where the tap goes, so either would count a click
// if the overlay let it through.
TEST_F(SimulatedAdsTest, OverlayIsTopmostAndSwallowsTouches) {
    // A game button made before the ad, and one created after it under the root.
    int gameClicks = 0;
    auto addGameButton = [&](const char* name) {
        engine::Node& b = scene->createNode(name);
        b.setSize({400, 200});
        b.addImage().sprite = "panel";
        b.addButton().onClick.add(nullptr, [&] { ++gameClicks; });
    };
    addGameButton("Before");
    net->showRewardedVideo("SerchCoin");
    frames(1);
    addGameButton("After");
    // The button made after the ad becomes the last child and would lie on top. The overlay needs
    // this frame to move itself behind it in the child order, which puts it in front on screen.
    frames(1);
    EXPECT_EQ(scene->root().child(scene->root().childCount() - 1), net->overlay());
    EXPECT_EQ(net->overlay()->size(), engine::Scene::kCanvas);
    tap({0, 0});  // not yet earned: the backdrop takes the tap and nothing happens
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(events.size(), 1u);
    tapClose();
    frames(1);
    tap({0, 0});
    // With the ad gone the same tap reaches the game again. It counts once, since the later button
    // covers the earlier one.
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(SimulatedAdsTest, InterstitialIsReadyOnEveryThirdRequest) {
    std::vector<bool> answers;
    // Each question counts as a request, so asking changes the next answer: of the seven, the
    // third and sixth say yes.
    for (int i = 0; i < 7; ++i) answers.push_back(net->isInterstitialReady("wheel"));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST_F(SimulatedAdsTest, InterstitialCanBeClosedAfterTwoSeconds) {
    net->showInterstitial("wheel");
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"shown wheel"});
    engine::Node* close = net->overlay()->find("AdClose");
    // With the frame above, 119 frames have passed, one short of the 120 that make two seconds, so
    // the close button is still hidden.
    frames(118);
    EXPECT_FALSE(close->activeSelf());
    tap({0, 0});
    // The tap at the centre does not dismiss the ad, even though its two frames take the time past
    // two seconds; only the close button does.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(close->activeSelf());  // 2 s have passed during the tap's frames
    tapClose();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown wheel", "dismissed wheel"}));
    EXPECT_EQ(net->overlay(), nullptr);
}

TEST_F(SimulatedAdsTest, BannerIsAThinStripAtTheBottomThatTakesNoTouches) {
    net->showBanner(engine::BannerPosition::BottomCenter);
    // Asking twice must leave one banner, which the count of nodes named "AdBanner" below
    // confirms.
    net->showBanner(engine::BannerPosition::BottomCenter);
    frames(1);
    engine::Node* banner = net->banner();
    ASSERT_NE(banner, nullptr);
    int banners = 0;
    for (int i = 0; i < scene->root().childCount(); ++i) banners += scene->root().child(i)->name() == "AdBanner";
    EXPECT_EQ(banners, 1);
    engine::Vec3 bottomLeft = banner->localToWorld(banner->rectMin());
    // The canvas is 1920 units high with its origin in the middle, so its lower edge is at -960.
    EXPECT_FLOAT_EQ(bottomLeft.y, -960);
    EXPECT_FLOAT_EQ(banner->size().y, SimulatedAdNetwork::kBannerHeight);
    EXPECT_FALSE(banner->image()->touchTarget);

    net->dismissBanner();
    frames(1);
    EXPECT_EQ(net->banner(), nullptr);
    EXPECT_EQ(scene->root().find("AdBanner"), nullptr);
}

TEST_F(SimulatedAdsTest, EverySpriteOfTheAdsIsInItsCatalogue) {
    testing_support::OverlayResources res(RT_SOURCE_DIR "/assets");  // with the emoji's SVGs
    res.files["sprites.json"] = R"({"include": ["sprites/ads.json"]})";
    platform::sdl::SpriteCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(res, &error)) << error;

    std::vector<std::string> missing;
    // Walks a node and its children and notes each image whose sprite the catalogue lacks. A
    // lambda cannot name itself, so it is passed in as its own first argument. Collecting the
    // paths lets one failure list every missing sprite.
    auto check = [&](auto& self, const engine::Node& n) -> void {
        if (n.image() && !catalogue.find(n.image()->sprite)) missing.push_back(n.path() + ": " + n.image()->sprite);
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    net->showBanner(engine::BannerPosition::BottomCenter);
    check(check, *net->banner());
    net->showRewardedVideo("SerchCoin");
    check(check, *net->overlay());
    // The video is closed and given a frame to finish before the interstitial is shown in its
    // place.
    tapClose();
    frames(1);
    net->showInterstitial("wheel");
    check(check, *net->overlay());
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// Every label of the banner and of both overlays, through each overlay's course.
std::vector<std::string> labelsOfEveryAd(SimulatedAdNetwork& net, const std::function<void(int)>& frames) {
    std::vector<std::string> labels;
    auto collect = [&](auto& self, const engine::Node& n) -> void {
        if (n.text() && !n.text()->text.empty()) labels.push_back(n.text()->text);
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    net.showBanner(engine::BannerPosition::BottomCenter);
    collect(collect, *net.banner());
    net.showRewardedVideo("SerchCoin");
    // Reads the labels at 0, 1, 2, 3, 4 and 5 seconds, running 60 frames after each reading. The
    // last reading comes after 300 frames and so includes the text shown once the reward is
    // earned.
    for (int second = 0; second <= 5; ++second, frames(60)) collect(collect, *net.overlay());
    // Calls the button's handler directly instead of tapping, as this function has only the
    // network and a way to run frames.
    net.overlay()->find("AdClose")->button()->onClick.invoke();
    frames(1);
    net.showInterstitial("wheel");
    for (int second = 0; second <= 2; ++second, frames(60)) collect(collect, *net.overlay());
    return labels;
}

TEST_F(SimulatedAdsTest, TheAdsSpeakTheDevicesLanguageAndChineseToEveryOtherDevice) {
    struct Case {
        std::string device;
        bool english;
    };
    for (const Case& c : {Case{"English", true}, Case{"Chinese", false}, Case{"German", false}}) {
        SCOPED_TRACE(c.device);
        // The language is set before the network is made again, so each case begins with a network
        // that has yet to ask for it.
        device.languageName = c.device;
        start(false);
        std::vector<std::string> labels = labelsOfEveryAd(*net, [this](int n) { frames(n); });
        ASSERT_FALSE(labels.empty());
        for (const std::string& label : labels) {
            // In UTF-8 an ASCII letter is a single byte below 0x80, while Chinese characters
            // consist of bytes from 0x80 up. An English label must have letters and no such bytes,
            // the others the reverse. The unsigned type matters, since std::isalpha may not be
            // given a negative value.
            bool latin = std::any_of(label.begin(), label.end(), [](unsigned char ch) { return std::isalpha(ch); });
            bool wide = std::any_of(label.begin(), label.end(), [](unsigned char ch) { return ch >= 0x80; });
            EXPECT_EQ(latin, c.english) << label;
            EXPECT_EQ(wide, !c.english) << label;
        }
    }
}

TEST_F(SimulatedAdsTest, NoAdsMeansNothingReadyNothingShown) {
    start(true);
    // Six requests include the third and the sixth, at which an interstitial would be ready if ads
    // were on.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(net->isRewardedVideoReady("wheel"));
        EXPECT_FALSE(net->isInterstitialReady("wheel"));
    }
    net->showBanner(engine::BannerPosition::BottomCenter);
    net->showRewardedVideo("SerchCoin");
    net->showInterstitial("wheel");
    frames(10);
    EXPECT_EQ(net->banner(), nullptr);
    EXPECT_EQ(net->overlay(), nullptr);
    EXPECT_EQ(scene->root().childCount(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SimulatedAdsTest, AnAdRemovedFromUnderItStillReportsItsEnd) {
    net->showRewardedVideo("SerchCoin");
    frames(1);
    // Removes the overlay as a change of scene content might, without the close button. The
    // network must notice this in the following frames and report the end, or the game would go on
    // waiting.
    engine::destroy(net->overlay());
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"started SerchCoin", "closed SerchCoin"}));
    net->showInterstitial("wheel");  // the network is free again
    frames(1);
    EXPECT_EQ(events.back(), "shown wheel");
}

// Here the network goes before the scene, the reverse of what start() does.
TEST_F(SimulatedAdsTest, TapsAfterTheNetworkIsGoneDoNothing) {
    net->showRewardedVideo("SerchCoin");
    frames(1);
    engine::Button* close = net->overlay()->find("AdClose")->button();
    net.reset();  // takes its overlay down with it
    EXPECT_TRUE(close->node().markedForDestroy());
    // The button is only marked for destruction and no frame has run since, so its pointer can
    // still be used. Its handler must not reach for the network, and no closing report may follow.
    close->onClick.invoke();
    EXPECT_EQ(events, std::vector<std::string>{"started SerchCoin"});
    scene.reset();  // its platform still names the network that is gone
}

}  // namespace
