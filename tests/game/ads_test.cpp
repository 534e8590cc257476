/*
 * Drives the ad service with a scripted network and a scene stepped by hand, checking what it
 * logs, what it asks of the network, when it pays and when it stops time. A typical test makes a
 * request, has the network report an event, then runs a frame, because a report reaches the
 * service during the next frame and not at the call. The service keeps its instance, stored action
 * and reward flag in statics, so these are reset before a scene is built. Payer stands at the far
 * end and counts how often the action ran.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "platform/ads/scripted_ad_network.h"
#include "services/calvenor_advertesment.h"
#include "support/test_platform.h"

// The attribution handler is private and unregistered; tests reach it here.
struct CalvenorAdvertesmentProbe {
    // Calls the handler directly rather than through a network report, so its lines are in the log
    // on return and no frame is needed.
    static void startFx(CalvenorAdvertesment& s, const std::map<std::string, std::string>& data) {
        s.StartFxInCallback(data);
    }
};

namespace {

using Params = std::map<std::string, std::string>;

// Stands for the level-passed panel and the tips box: it owns the action that pays.
class Payer : public engine::Behaviour {
public:
    int paid = 0;
    // The name is what the service logs, the owner is what it checks before running the callback.
    // The callback holds a bare pointer to this payer, so it is valid only while the owner lives.
    CalvenorAdvertesment::FinishAction action() {
        return {"Payer.UpCoin", this, [this] { ++paid; }};
    }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the service is created: creation sets _instance, and a reset after it
        // would clear that again.
        engine::ResetOnBoot::runAll();
        engine::Platform p = tp.platform();
        // Set before the scene is built from this platform, since the service initialises the
        // network when it is created.
        p.ads = &net;
        scene = std::make_unique<engine::Scene>(p);
        ads = &scene->createNode("CalvenorAdvertesment").addBehaviour<CalvenorAdvertesment>();
        payer = &scene->createNode("Panel").addBehaviour<Payer>();
        frames(1);  // first start: the listeners
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(1.0f / 60);
    }
    // Lines logged since `from`.
    std::vector<std::string> linesSince(size_t from) const {
        // The index must come from the same log, with no clearing in between, or it would point
        // past the end.
        return {tp.log.lines.begin() + static_cast<long>(from), tp.log.lines.end()};
    }

    // Members are destroyed in reverse order, so the scene and the service in it go first, while
    // the network and the log still exist.
    testing_support::TestPlatform tp;
    platform::ScriptedAdNetwork net;  // outlives the scene
    std::unique_ptr<engine::Scene> scene;
    // Both belong to their nodes in the scene; the fixture only points at them.
    CalvenorAdvertesment* ads = nullptr;
    Payer* payer = nullptr;
};

TEST_F(AdsTest, InitialisesWhenCreatedAndRegistersListenersAtFirstStart) {
    EXPECT_EQ(CalvenorAdvertesment::_instance.get(), ads);
    // Compares the whole list, so the order counts and one extra call at start-up fails the test.
    // Initialise comes before the three listeners.
    EXPECT_EQ(net.calls(), (std::vector<std::string>{"Initialise(1.0)", "SetRewardedVideoListener()",
                                                    "SetInterstitialListener()", "SetNativeAdListener()"}));
    // The two fields must stay registered under exactly these names.
    const engine::TypeInfo* info = engine::Registry::instance().find("CalvenorAdvertesment");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->field("myGameContentVersion"), nullptr);
    EXPECT_NE(info->field("_disableInterTimer"), nullptr);
}

TEST_F(AdsTest, InitSuccessShowsTheBannerAtTheBottom) {
    net.succeedInit();
    EXPECT_FALSE(tp.log.has("init success"));  // arrives between frames
    frames(1);
    EXPECT_TRUE(tp.log.has("init success"));
    // Counted rather than looked for, so that a second request for the banner would show up.
    EXPECT_EQ(net.count("ShowBanner(BottomCenter)"), 1);
    EXPECT_TRUE(net.bannerShown());
}

TEST_F(AdsTest, InitFailureLogsAndShowsNoBannerButLaterQuestionsStillGoToTheNetwork) {
    net.failInit();
    frames(1);
    EXPECT_TRUE(tp.log.has("init failed"));
    EXPECT_FALSE(tp.log.has("init success"));
    EXPECT_FALSE(net.has("ShowBanner(BottomCenter)"));
    // A failed start is not held against later requests: the service keeps no verdict of its own
    // and passes the network's present answer on.
    net.rewardedVideoReady = true;
    EXPECT_TRUE(ads->HasRewardVideo());
    EXPECT_TRUE(net.has("IsRewardedVideoReady(wheel)"));
}

TEST_F(AdsTest, WatchedVideoLogsEachStepFreezesTimeAndPaysOnClose) {
    net.rewardedVideoReady = true;
    // Taken before the request, because the request itself logs the first of the expected lines.
    size_t from = tp.log.lines.size();
    ads->ShowRewardVideo("SerchCoin", payer->action());
    EXPECT_TRUE(net.has("IsRewardedVideoReady(wheel)"));
    EXPECT_TRUE(net.has("ShowRewardedVideo(SerchCoin)"));

    net.rewardStarted("SerchCoin");
    EXPECT_EQ(scene->timeScale(), 1);  // not before the next frame
    frames(1);
    EXPECT_EQ(scene->timeScale(), 0);
    // Completion only raises the reward flag; the payment waits for the close, so the payer still
    // stands at 0 after this frame.
    net.rewardCompleted("SerchCoin");
    frames(1);
    EXPECT_TRUE(CalvenorAdvertesment::_reward);
    EXPECT_EQ(payer->paid, 0);
    net.rewardClosed("SerchCoin");
    frames(1);
    EXPECT_EQ(scene->timeScale(), 1);
    EXPECT_EQ(payer->paid, 1);
    // The order is part of the check: "reward_item" belongs to completion, and the callback line
    // follows the close line because the action runs last.
    EXPECT_EQ(linesSince(from),
              (std::vector<std::string>{"正在播放", "show reward start SerchCoin", "show reward complete SerchCoin",
                                        "reward_item", "show reward close SerchCoin",
                                        "开始视频回调 Payer.UpCoin在没有广告的情况下"}));
}

TEST_F(AdsTest, FinishActionRunsOnlyAfterCompletedAndClosed) {
    enum Step { Started, Completed, Closed };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int paid;
    };
    const std::vector<Case> cases = {
        {"watched to the end", {Started, Completed, Closed}, 1},
        {"left early", {Started, Closed}, 0},
        {"completed, never closed", {Started, Completed}, 0},
        {"closed twice without a new request", {Started, Completed, Closed, Closed}, 2},
    };
    net.rewardedVideoReady = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A payer for each case, so its count starts at 0 and owes nothing to the case before.
        Payer& p = scene->createNode(c.name).addBehaviour<Payer>();
        // The request clears the reward flag, which a close leaves set. Without that, "left early"
        // would pay on the completion of the first case. It is also why the last case pays 2: no
        // request comes between its two closes, so flag and action are both still there.
        ads->ShowRewardVideo("SerchCoin", p.action());
        for (Step s : c.steps) {
            if (s == Started) net.rewardStarted("SerchCoin");
            if (s == Completed) net.rewardCompleted("SerchCoin");
            if (s == Closed) net.rewardClosed("SerchCoin");
            // One frame for each step, so that each report is handled before the next is sent.
            frames(1);
        }
        EXPECT_EQ(p.paid, c.paid);
    }
}

TEST_F(AdsTest, RequestWithoutAVideoReplacesTheActionClearsTheRewardAndShowsNothing) {
    net.rewardedVideoReady = true;
    ads->ShowRewardVideo("SerchCoin", payer->action());
    net.playRewardedVideo("SerchCoin", true);
    frames(1);
    ASSERT_EQ(payer->paid, 1);

    net.rewardedVideoReady = false;
    net.clearCalls();
    Payer& second = scene->createNode("Tips").addBehaviour<Payer>();
    // With no video ready the request still stores the new action and clears the flag left by the
    // video watched above; only the call to show is left out.
    ads->ShowRewardVideo("SerchCoin", {"Tips.UpCoin", &second, [&second] { ++second.paid; }});
    EXPECT_FALSE(net.has("ShowRewardedVideo(SerchCoin)"));
    EXPECT_FALSE(CalvenorAdvertesment::_reward);
    EXPECT_EQ(CalvenorAdvertesment::finishDo.name, "Tips.UpCoin");

    net.rewardClosed("SerchCoin");  // a stray report
    frames(1);
    // The stray close pays nobody: the first action has been replaced, and the second has no
    // completed video behind it.
    EXPECT_EQ(payer->paid, 1);
    EXPECT_EQ(second.paid, 0);
}

TEST_F(AdsTest, CloseWithNoActionStoredLogsAnEmptyName) {
    // No request was made since the reset, so the flag is set but nothing is stored. Both reports
    // wait for the same frame and are handled in the order they were sent. The callback line is
    // logged all the same, with nothing where the name would stand.
    net.rewardCompleted("SerchCoin");
    net.rewardClosed("SerchCoin");
    frames(1);
    EXPECT_TRUE(tp.log.has("开始视频回调 在没有广告的情况下"));
}

TEST_F(AdsTest, ActionOfADestroyedOwnerIsSkippedButAHiddenOwnerStillPays) {
    net.rewardedVideoReady = true;
    Payer& hidden = scene->createNode("Hidden").addBehaviour<Payer>();
    ads->ShowRewardVideo("SerchCoin", hidden.action());
    // An inactive owner still exists, and existence is what decides, not visibility.
    hidden.node().setActive(false);
    net.playRewardedVideo("SerchCoin", true);
    frames(1);
    EXPECT_EQ(hidden.paid, 1);

    engine::Node& goneNode = scene->createNode("Gone");
    ads->ShowRewardVideo("SerchCoin", goneNode.addBehaviour<Payer>().action());
    engine::destroy(&goneNode);
    frames(1);  // freed at the end of this frame
    net.playRewardedVideo("SerchCoin", true);
    frames(1);  // must not touch the freed payer
    EXPECT_TRUE(tp.log.has("开始视频回调 Payer.UpCoin在没有广告的情况下"));
}

TEST_F(AdsTest, FinishActionMayAskForTheNextVideo) {
    net.rewardedVideoReady = true;
    Payer& again = scene->createNode("Again").addBehaviour<Payer>();
    // The action makes a new request while it is itself being run, so finishDo is overwritten in
    // the middle of the call. What remains afterwards must be the new request, with the flag
    // clear: nothing may tidy up these statics once the action has returned.
    ads->ShowRewardVideo("SerchCoin", {"Again.UpCoin", &again, [this, &again] {
                                           ++again.paid;
                                           ads->ShowRewardVideo("SerchCoin", payer->action());
                                       }});
    net.playRewardedVideo("SerchCoin", true);
    frames(1);
    EXPECT_EQ(again.paid, 1);
    EXPECT_EQ(CalvenorAdvertesment::finishDo.name, "Payer.UpCoin");
    EXPECT_FALSE(CalvenorAdvertesment::_reward);
}

TEST_F(AdsTest, InterstitialShowsWhenReadyAndFreezesTimeWhileUp) {
    // Not ready yet: the attempt is logged and the network is asked, but nothing is shown.
    ads->ShowInter();
    EXPECT_TRUE(tp.log.has("播放插页！"));
    EXPECT_TRUE(net.has("IsInterstitialReady(wheel)"));
    EXPECT_FALSE(net.has("ShowInterstitial(wheel)"));

    net.interstitialReady = true;
    ads->ShowInter();
    EXPECT_EQ(net.count("ShowInterstitial(wheel)"), 1);
    // Time stops on the network's report that the interstitial is up, not on the request to show
    // it.
    net.interstitialShown("wheel");
    frames(1);
    EXPECT_EQ(scene->timeScale(), 0);
    EXPECT_TRUE(tp.log.has("show Interstitial with wheel"));
    net.interstitialDismissed("wheel");
    frames(1);
    EXPECT_EQ(scene->timeScale(), 1);
    EXPECT_TRUE(tp.log.has("Interstitial dismiss wheel"));
}

TEST_F(AdsTest, InterstitialsWaitFiveSecondsOfGameTimeAfterARewardedVideo) {
    net.rewardedVideoReady = true;
    net.interstitialReady = true;
    ads->ShowRewardVideo("SerchCoin", payer->action());
    net.playRewardedVideo("SerchCoin", false);  // left early: the block starts all the same
    frames(1);  // the close comes first in the frame, so this frame's time already counts
    // The timer is set to 5 by the close and loses one frame at once: 5 - 1/60, about 4.983.
    EXPECT_FLOAT_EQ(ads->_disableInterTimer, 5 - 1.0f / 60);

    // The close has put the time scale back to 1. Stopping it again shows that the timer follows
    // game time: 600 frames leave it where it was.
    scene->setTimeScale(0);
    frames(600);  // ten seconds of real time, none of game time
    ads->ShowInter();
    EXPECT_FALSE(net.has("ShowInterstitial(wheel)"));

    scene->setTimeScale(1);
    // With the frame after the close that makes 295 frames, about 4.92 s, so some 0.08 s of the
    // block is left.
    frames(294);  // 4.9 s
    ads->ShowInter();
    EXPECT_FALSE(net.has("ShowInterstitial(wheel)"));
    // Now 307 frames, about 5.12 s. Staying well clear of 5 on both sides keeps rounding in the
    // summed frame times from deciding the result.
    frames(12);  // 5.1 s
    ads->ShowInter();
    EXPECT_EQ(net.count("ShowInterstitial(wheel)"), 1);
    EXPECT_LE(ads->_disableInterTimer, 0);
}

TEST_F(AdsTest, OtherCallbacksOnlyLog) {
    struct Case {
        std::function<void()> fire;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { net.rewardPlaybackError("SerchCoin", 3, "no fill"); }, "show reward error SerchCoin"},
        {[&] { net.rewardClicked("SerchCoin"); }, "show reward click SerchCoin"},
        {[&] { net.interstitialClicked("wheel"); }, "Interstitial click wheel"},
        {[&] { net.nativeShown("wheel"); }, "NativeAd Did Shown: wheel"},
        {[&] { net.nativeDismissed("wheel"); }, "NativeAd Did Dismissed: wheel"},
        {[&] { net.nativeClicked("wheel"); }, "NativeAd Did Clicked: wheel"},
    };
    net.rewardedVideoReady = true;
    ads->ShowRewardVideo("SerchCoin", payer->action());
    net.rewardStarted("SerchCoin");
    frames(1);
    // Time is stopped beforehand, so that a callback which set the scale back to 1 would be
    // noticed below.
    ASSERT_EQ(scene->timeScale(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        size_t from = tp.log.lines.size();
        c.fire();
        frames(1);
        // Equality with a single line also rules out anything else being logged in that frame.
        EXPECT_EQ(linesSince(from), std::vector<std::string>{c.line});
        EXPECT_EQ(scene->timeScale(), 0);  // none of them touches time
    }
    // Not even the playback error pays or raises the flag, although an action is stored
    // throughout.
    EXPECT_EQ(payer->paid, 0);
    EXPECT_FALSE(CalvenorAdvertesment::_reward);
}

TEST_F(AdsTest, InGameParameterPpcardSetsTheFlag) {
    // This is what registers the parameter listener; the deliveries below depend on it.
    ads->GetValue();
    EXPECT_TRUE(net.has("SetInGameParametersListener()"));
    struct Case {
        Params params;
        // Where the value should change, before is its opposite, so a delivery that did nothing
        // would fail. "true" counts in any of the three spellings tried, and other values, the
        // empty one included, turn the flag off. Without the exact key the flag keeps its value,
        // which is why those cases start from true.
        bool before, after;
    };
    const std::vector<Case> cases = {
        {{{"ppcard", "TRUE"}}, false, true},
        {{{"ppcard", "True"}}, false, true},
        {{{"ppcard", "true"}}, false, true},
        {{{"ppcard", "false"}}, true, false},
        {{{"ppcard", "yes"}}, true, false},
        {{{"ppcard", ""}}, true, false},
        {{{"other", "true"}}, true, true},
        {{{"PPCARD", "false"}}, true, true},  // keys match exactly
        {{}, true, true},
    };
    for (const Case& c : cases) {
        CalvenorAdvertesment::ppCardValue = c.before;
        net.deliverParameters(c.params);
        frames(1);
        EXPECT_EQ(CalvenorAdvertesment::ppCardValue, c.after)
            << (c.params.empty() ? "{}" : c.params.begin()->first + "=" + c.params.begin()->second);
    }
}

TEST_F(AdsTest, AttributionDataIsLoggedAndFailuresAreCaught) {
    struct Case {
        Params data;
        const char* second;  // the line after "===>PP StartFxInCallback"
    };
    // An af_status of exactly "Organic" is logged itself; otherwise media_source is. Lower-case
    // "organic" with source "x" therefore gives "===>PP x". When the source is missing too, the
    // failed lookup ends up as a logged line and does not escape to the caller.
    const std::vector<Case> cases = {
        {{{"af_status", "Organic"}}, "===>PP Organic"},
        {{{"af_status", "Non-organic"}, {"media_source", "tiktok"}}, "===>PP tiktok"},
        {{{"media_source", "facebook"}}, "===>PP facebook"},
        {{{"af_status", "organic"}, {"media_source", "x"}}, "===>PP x"},
        {{{"af_status", "Non-organic"}}, "===>PP no value for key media_source"},
        {{}, "===>PP no value for key media_source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        size_t from = tp.log.lines.size();
        CalvenorAdvertesmentProbe::startFx(*ads, c.data);
        EXPECT_EQ(linesSince(from), (std::vector<std::string>{"===>PP StartFxInCallback", c.second}));
    }
    // The handler only logs: none of the cases writes channel, which is still as the reset left
    // it.
    EXPECT_TRUE(CalvenorAdvertesment::channel.empty());
}

TEST_F(AdsTest, CanShowPPCardOnlyForTheExactOrganicChannel) {
    // The comparison is exact in case and length: one trailing space is enough to refuse.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Organic", true}, {"organic", false}, {"ORGANIC", false}, {"Organic ", false}, {"", false}};
    for (const auto& [channel, expected] : cases) {
        CalvenorAdvertesment::channel = channel;
        EXPECT_EQ(CalvenorAdvertesment::CanShowPPCard(), expected) << '"' << channel << '"';
    }
}

TEST_F(AdsTest, HideBannerDismissesIt) {
    // Brings the banner up first, so that hiding it is a real change of state.
    net.succeedInit();
    frames(1);
    ads->HideBanner();
    EXPECT_TRUE(net.has("DismissBanner()"));
    EXPECT_FALSE(net.bannerShown());
}

TEST_F(AdsTest, StaticsStartAfreshAtEveryBoot) {
    // Each static gets a value other than its starting one, so that one left out of the reset
    // would be caught.
    CalvenorAdvertesment::_reward = true;
    CalvenorAdvertesment::finishDo = payer->action();
    CalvenorAdvertesment::ppCardValue = true;
    CalvenorAdvertesment::channel = "Organic";
    CalvenorAdvertesment::changeGaming = true;
    engine::ResetOnBoot::runAll();
    // Cleared even though the service object itself still lives in the scene.
    EXPECT_EQ(CalvenorAdvertesment::_instance.get(), nullptr);
    EXPECT_FALSE(CalvenorAdvertesment::_reward);
    EXPECT_FALSE(CalvenorAdvertesment::finishDo.stored());
    EXPECT_FALSE(CalvenorAdvertesment::ppCardValue);
    EXPECT_TRUE(CalvenorAdvertesment::channel.empty());
    EXPECT_FALSE(CalvenorAdvertesment::changeGaming);
}

TEST(AdsWithoutNetwork, NothingIsReadyAndNothingBreaks) {
    // There is no fixture here, and statics outlast a test, so the reset is done by hand.
    engine::ResetOnBoot::runAll();
    testing_support::TestPlatform tp;
    // Declared after the platform, so it is destroyed before it.
    engine::Scene scene(tp.platform());
    auto& ads = scene.createNode("Ads").addBehaviour<CalvenorAdvertesment>();
    scene.frame(1.0f / 60);
    EXPECT_FALSE(ads.HasRewardVideo());
    EXPECT_FALSE(ads.HasIner());
    // An empty action is accepted as well: with no video to show it is merely stored.
    ads.ShowRewardVideo("SerchCoin", {});
    ads.ShowInter();
    ads.ShowBanner();
    ads.GetValue();
    // The request is logged before readiness matters, so the line appears even when nothing can be
    // shown.
    EXPECT_TRUE(tp.log.has("正在播放"));
    EXPECT_TRUE(tp.log.errors.empty());
}

}  // namespace
