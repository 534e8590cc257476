// Tweens: ease curves, timing on the scene's clock, loops, kill, completion
// owners and the rule that a tween dies with its target node.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/tween.h"
#include "support/test_platform.h"

using engine::Behaviour;
using engine::Color;
using engine::Ease;
using engine::LoopMode;
using engine::Node;
using engine::Scene;
using engine::TweenRef;
using engine::Vec2;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

// Dividing by 60.f keeps this a float. One sixtieth has no exact binary value, so the tests that
// count frames also check that rounding over 30 or 60 steps never shifts the frame on which a
// tween ends.
constexpr float kFrame = 1 / 60.f;

// Table cases show up by name in test listings.
template <class Case>
    requires requires(const Case& c) { c.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace that
// holds the case structs. The constraint limits it to types with a name member; a case type
// without one falls back to GoogleTest's own printing.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// ---- Ease curves ----

struct EaseCase {
    Ease ease;
    const char* name;
    // The order must match the ts array in the test below. The points 0.2 and 0.6 fall in
    // different halves, so each InOut curve is checked in both branches: InOutQuad gives 2 * 0.2^2
    // = 0.08 in the first and 1 - 2 * 0.4^2 = 0.68 in the second.
    float at[3];  // at t = 0.2, 0.6, 0.9
};

// Values of the standard formulas, worked out independently.
const EaseCase kEaseCases[] = {
    {Ease::Linear, "Linear", {0.2000000f, 0.6000000f, 0.9000000f}},
    {Ease::InSine, "InSine", {0.0489435f, 0.4122147f, 0.8435655f}},
    {Ease::OutSine, "OutSine", {0.3090170f, 0.8090170f, 0.9876883f}},
    {Ease::InOutSine, "InOutSine", {0.0954915f, 0.6545085f, 0.9755283f}},
    {Ease::InQuad, "InQuad", {0.0400000f, 0.3600000f, 0.8100000f}},
    {Ease::OutQuad, "OutQuad", {0.3600000f, 0.8400000f, 0.9900000f}},
    {Ease::InOutQuad, "InOutQuad", {0.0800000f, 0.6800000f, 0.9800000f}},
    {Ease::InCubic, "InCubic", {0.0080000f, 0.2160000f, 0.7290000f}},
    {Ease::OutCubic, "OutCubic", {0.4880000f, 0.9360000f, 0.9990000f}},
    {Ease::InOutCubic, "InOutCubic", {0.0320000f, 0.7440000f, 0.9960000f}},
    {Ease::InQuart, "InQuart", {0.0016000f, 0.1296000f, 0.6561000f}},
    {Ease::OutQuart, "OutQuart", {0.5904000f, 0.9744000f, 0.9999000f}},
    {Ease::InOutQuart, "InOutQuart", {0.0128000f, 0.7952000f, 0.9992000f}},
    {Ease::InQuint, "InQuint", {0.0003200f, 0.0777600f, 0.5904900f}},
    {Ease::OutQuint, "OutQuint", {0.6723200f, 0.9897600f, 0.9999900f}},
    {Ease::InOutQuint, "InOutQuint", {0.0051200f, 0.8361600f, 0.9998400f}},
    {Ease::InExpo, "InExpo", {0.0039062f, 0.0625000f, 0.5000000f}},
    {Ease::OutExpo, "OutExpo", {0.7500000f, 0.9843750f, 0.9980469f}},
    {Ease::InOutExpo, "InOutExpo", {0.0078125f, 0.8750000f, 0.9980469f}},
    {Ease::InCirc, "InCirc", {0.0202041f, 0.2000000f, 0.5641101f}},
    {Ease::OutCirc, "OutCirc", {0.6000000f, 0.9165151f, 0.9949874f}},
    {Ease::InOutCirc, "InOutCirc", {0.0417424f, 0.8000000f, 0.9898979f}},
    {Ease::InElastic, "InElastic", {-0.0019531f, -0.0312500f, -0.2500000f}},
    {Ease::OutElastic, "OutElastic", {1.1250000f, 0.9843750f, 0.9980469f}},
    {Ease::InOutElastic, "InOutElastic", {-0.0039062f, 1.1174616f, 0.9996608f}},
    {Ease::InBack, "InBack", {-0.0464506f, -0.0290275f, 0.5911720f}},
    {Ease::OutBack, "OutBack", {0.7058022f, 1.0993517f, 1.0143142f}},
    {Ease::InOutBack, "InOutBack", {-0.0925557f, 0.9100742f, 1.0375186f}},
    {Ease::InBounce, "InBounce", {0.0600000f, 0.0900000f, 0.9243750f}},
    {Ease::OutBounce, "OutBounce", {0.3025000f, 0.7725000f, 0.9881250f}},
    {Ease::InOutBounce, "InOutBounce", {0.1137500f, 0.6512500f, 0.9700000f}},
};

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, FollowsTheStandardCurveFromExactlyZeroToExactlyOne) {
    const EaseCase& c = GetParam();
    EXPECT_STREQ(engine::easeName(c.ease), c.name);
    // Both ends are compared exactly, because a tween has to start and land without error. The
    // plain formula does not give that for some curves: InExpo as 2^(10t - 10) would yield about
    // 0.001 at t = 0, so such ends need handling of their own.
    EXPECT_EQ(engine::evaluateEase(c.ease, 0), 0.0f);
    EXPECT_EQ(engine::evaluateEase(c.ease, 1), 1.0f);
    const float ts[3] = {0.2f, 0.6f, 0.9f};
    // The table is rounded to seven decimals, so the tolerance covers that rounding plus a little
    // float error.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(engine::evaluateEase(c.ease, ts[i]), c.at[i], 2e-6f) << "t=" << ts[i];
}

// The lambda turns each case name into part of the test name, so names in the table must be unique
// and made of letters and digits. The other suites below rely on the same rule.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEase, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tweens on a real scene ----

class Plain : public Behaviour {};

// Starts a half-second move in its first per-frame call.
class StartsInFrame : public Behaviour {
public:
    // Stays -1 until the completion runs, so a test can tell "not finished" from any real frame
    // number.
    int doneFrame = -1;

protected:
    void onFrame() override {
        // onFrame comes again on later frames. Without this guard each one would start another
        // half-second move, and the end would keep shifting.
        if (begun_) return;
        begun_ = true;
        // Passing this as the owner ties the completion to the behaviour's life, which keeps the
        // captured pointer valid whenever the lambda runs.
        tween::anchoredPos(node(), {123.456f, -7.89f}, 0.5f).ease(Ease::InOutSine).onComplete(this, [this] {
            doneFrame = scene().frameCount();
        });
    }

private:
    bool begun_ = false;
};

class TweenTest : public ::testing::Test {
protected:
    // Declared before scene because scene is built from it; members are destroyed in reverse
    // order, so the platform also outlives the scene.
    testing_support::TestPlatform tp;
    Scene scene{tp.platform()};
    Node& n = scene.createNode("n");

    // Runs whole scene frames, which brings in the onFrame calls, the time scale and the freeing
    // of destroyed nodes. Tests that depend on any of these use frames(); those that only need
    // round time steps use update().
    void frames(int count) {
        for (int i = 0; i < count; ++i) scene.frame(kFrame);
    }
    // Exact steps of game time, straight to the scene's tween phase.
    void update(float seconds) { scene.tweens().update(seconds); }
    float x() const { return n.anchoredPosition().x; }
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    tween::anchoredX(n, 100, 1);
    update(0.5f);
    // Half way through, OutQuad gives 1 - 0.5^2 = 0.75, so 75 of 100. A linear default would read
    // 50.
    EXPECT_FLOAT_EQ(x(), 75);
}

// A tween started in onFrame already advances in that same frame. Frame 1 therefore counts, and 30
// steps of 1/60 s make up the 0.5 s; if the first advance waited for frame 2, the end would fall
// on frame 31.
TEST_F(TweenTest, HalfSecondStartedInAPerFrameCallEndsExactlyOnFrame30) {
    // Neither start value is exact in binary, so a landing computed as start plus difference could
    // miss the target by a rounding step. The exact comparisons below would catch that.
    n.setAnchoredPosition({0.1f, 0.3f});
    auto& b = n.addBehaviour<StartsInFrame>();
    frames(29);
    EXPECT_EQ(b.doneFrame, -1);
    EXPECT_NE(n.anchoredPosition(), (Vec2{123.456f, -7.89f}));
    frames(1);
    EXPECT_EQ(b.doneFrame, 30);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{123.456f, -7.89f}));  // no float drift
    frames(10);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{123.456f, -7.89f}));
}

TEST_F(TweenTest, DelayLeavesTheNodeAloneAndTakesTheStartWhenItEnds) {
    TweenRef t = tween::anchoredX(n, 100, 0.5f).delay(0.5f).ease(Ease::Linear);
    update(0.25f);
    EXPECT_EQ(x(), 0);
    n.setAnchoredPosition({50, 0});  // moved during the delay
    // This step uses up the rest of the delay and leaves nothing for the move: the start is read
    // as 50 and elapsed() is still 0, since it does not count the delay.
    update(0.25f);
    EXPECT_EQ(x(), 50);
    EXPECT_EQ(t.elapsed(), 0);
    update(0.25f);
    // Half of the move from 50 to 100. A start taken when the tween was created would be 0 and
    // give 50 here.
    EXPECT_FLOAT_EQ(x(), 75);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.25f);
    update(0.25f);
    EXPECT_EQ(x(), 100);
    EXPECT_FALSE(t.isActive());
}

// With a duration of zero, progress cannot be elapsed time divided by duration. The target must
// still be written and the completion run once, in the first update.
TEST_F(TweenTest, ZeroDurationLandsAtTheFirstAdvance) {
    int done = 0;
    tween::anchoredX(n, 42, 0).onComplete(nullptr, [&] { ++done; });
    update(kFrame);
    EXPECT_EQ(x(), 42);
    EXPECT_EQ(done, 1);
}

struct LoopCase {
    LoopMode mode;
    const char* name;
    // Position after 1.25 s, a quarter of the way into the second loop.
    float atOneAndAQuarter;
    float end;
};

// TweenTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, TwoLoopsThenOneCompletion) {
    const LoopCase& c = GetParam();
    int done = 0;
    // The count given to loops() is the total number of passes, so two loops of 1 s end at 2 s. At
    // 1.25 s Restart is at 2.5 again, Yoyo is coming back at 10 - 2.5 = 7.5, and Incremental has
    // gone on to 10 + 2.5 = 12.5.
    TweenRef t = tween::anchoredX(n, 10, 1).ease(Ease::Linear).loops(2, c.mode).onComplete(nullptr, [&] { ++done; });
    for (int i = 0; i < 5; ++i) update(0.25f);
    EXPECT_FLOAT_EQ(x(), c.atOneAndAQuarter);
    // Now at 1.75 s: the first loop ended long ago, yet the completion must not have run, as it
    // belongs to the whole tween and not to each loop.
    update(0.5f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t.isActive());
    update(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(x(), c.end);
    // Time after the end must neither move the node nor run the completion again.
    update(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(x(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenLoops,
                         ::testing::Values(LoopCase{LoopMode::Restart, "Restart", 2.5f, 10},
                                           LoopCase{LoopMode::Yoyo, "Yoyo", 7.5f, 0},
                                           LoopCase{LoopMode::Incremental, "Incremental", 12.5f, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ForeverLoopsUntilKilledThenCompletesItsCurrentLoop) {
    int done = 0;
    // A count of -1 never runs out. After 11.25 s eleven loops are done, and the twelfth runs
    // backward, so a quarter of it leaves x at 10 - 2.5 = 7.5.
    TweenRef t = tween::anchoredX(n, 10, 1).ease(Ease::Linear).loops(-1, LoopMode::Yoyo).onComplete(nullptr, [&] { ++done; });
    for (int i = 0; i < 45; ++i) update(0.25f);  // 11.25 s: on the way back
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(x(), 7.5f);
    t.kill(true);
    EXPECT_EQ(x(), 0);  // the backward loop ends at the start
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    int done = 0;
    TweenRef t = tween::anchoredX(n, 10, 1).ease(Ease::Linear).onComplete(nullptr, [&] { ++done; });
    update(0.5f);
    // Without an argument, kill() leaves the last written value in place, here 5 at half time, and
    // drops the completion.
    t.kill();
    update(1);
    EXPECT_EQ(x(), 5);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());
    TweenRef().kill(true);  // an empty handle is inert
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    int done = 0;
    n.setAnchoredPosition({3, 0});
    TweenRef waiting = tween::anchoredX(n, 10.1f, 1).delay(5).onComplete(nullptr, [&] { ++done; });
    waiting.kill(true);  // never started: starts from here and lands
    EXPECT_EQ(x(), 10.1f);
    EXPECT_EQ(done, 1);
    // The handle's tween is already finished, so a second kill must not run the completion again.
    waiting.kill(true);
    update(1);
    EXPECT_EQ(done, 1);

    // Starts from the 10.1 left by the tween above, so each loop adds 10. Killing with completion
    // during the first of three loops jumps past the remaining ones to 10.1 + 30 = 40.1, whereas
    // an endless tween can only finish its current loop.
    TweenRef incremental = tween::anchoredX(n, 20.1f, 1).loops(3, LoopMode::Incremental);
    update(0.5f);
    incremental.kill(true);
    EXPECT_FLOAT_EQ(x(), 10.1f + 3 * 10);
}

TEST_F(TweenTest, KillAllTouchesOnlyTheNodesOwnTweens) {
    Node& other = scene.createNode("other");
    int done = 0;
    TweenRef mine = tween::anchoredX(n, 10, 1).onComplete(nullptr, [&] { ++done; });
    TweenRef mineToo = tween::scale(n, {2, 2, 2}, 1);
    TweenRef theirs = tween::anchoredX(other, 10, 1);
    update(0.5f);
    // Completes both tweens of n at once, whichever property they drive. Only the first has a
    // callback, so done becomes 1, and the killed tweens have left the count by the time it is
    // read.
    tween::killAll(n, true);
    EXPECT_FALSE(mine.isActive());
    EXPECT_FALSE(mineToo.isActive());
    EXPECT_TRUE(theirs.isActive());
    EXPECT_EQ(x(), 10);
    EXPECT_EQ(n.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scene.tweens().count(), 1u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    int done = 0;
    tween::anchoredX(n, 100, 0.5f).onComplete(nullptr, [&] { ++done; });
    frames(3);
    float before = x();
    scene.setTimeScale(0);
    frames(100);
    EXPECT_EQ(x(), before);
    EXPECT_EQ(done, 0);
    scene.setTimeScale(1);
    // The 3 frames before the pause and these 27 make up the 30 that 0.5 s needs, so the 100
    // frozen frames must have added no time at all.
    frames(27);
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(done, 1);
}

// The two tweens do not replace each other. At 0.5 s the first writes 50 and the second then
// writes -100. Once the second has ended, the first goes on from its own stored start and reaches
// 75, not some value measured from -100.
TEST_F(TweenTest, BothTweensOnOnePropertyRunAndTheLaterWritesLast) {
    tween::anchoredX(n, 100, 1).ease(Ease::Linear);
    tween::anchoredX(n, -100, 0.5f).ease(Ease::Linear);
    update(0.5f);
    EXPECT_EQ(x(), -100);
    update(0.25f);
    EXPECT_FLOAT_EQ(x(), 75);
}

TEST_F(TweenTest, TweenDelayedUntilAnotherEndsStartsFromItsEnd) {
    tween::anchoredX(n, 100, 0.5f).ease(Ease::Linear);
    // The start is read when the delay ends, at the moment the first tween lands, so it must see
    // 100. Half way from there is 150; a start of 0 would give 100 instead.
    tween::anchoredX(n, 200, 0.5f).ease(Ease::Linear).delay(0.5f);
    update(0.5f);
    EXPECT_EQ(x(), 100);
    update(0.25f);
    EXPECT_FLOAT_EQ(x(), 150);
}

TEST_F(TweenTest, TweenStartedInACompletionWaitsForTheNextUpdate) {
    Node& m = scene.createNode("m");
    TweenRef second;
    // The new tween is added while the scene is still updating tweens. It must stay at 0 elapsed
    // for the rest of that update, or it would be given time that passed before it existed. Its
    // next 0.25 s is half its duration, hence 5.
    tween::anchoredX(n, 10, 0.25f).onComplete(nullptr, [&] { second = tween::anchoredX(m, 10, 0.5f).ease(Ease::Linear); });
    update(0.25f);
    ASSERT_TRUE(second.isActive());
    EXPECT_EQ(second.elapsed(), 0);
    EXPECT_EQ(m.anchoredPosition().x, 0);
    update(0.25f);
    EXPECT_FLOAT_EQ(m.anchoredPosition().x, 5);
}

// ---- Lifetimes ----

TEST_F(TweenTest, DiesSilentlyWithItsTargetNode) {
    Node& child = n.createChild("child");
    engine::Image& img = child.addImage();
    int writes = 0, done = 0;
    float value = 0;
    auto count = [&] { ++done; };
    TweenRef moving = tween::anchoredPos(n, {100, 100}, 1).onComplete(nullptr, count);
    TweenRef fading = tween::alpha(img, 0, 1).onComplete(nullptr, count);
    // A getter and setter name no node, so the last argument ties this tween to child. The image
    // tween is tied through the node that holds the image, which gives three ways for a tween to
    // have a target.
    TweenRef tied = tween::value([&] { return value; }, [&](float v) { value = v; ++writes; }, 1.0f, 1, &child)
                        .onComplete(nullptr, count);
    frames(5);
    // One write per frame, so taking the start value does not call the setter an extra time.
    EXPECT_EQ(writes, 5);
    engine::destroy(&n);  // marks n and child; they are freed at the end of the next frame
    update(kFrame);       // marked, not yet freed: already untouched
    EXPECT_EQ(writes, 5);
    // Two seconds, well past the 1 s duration: a tween that had survived would have written and
    // completed by now.
    frames(120);
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(done, 0);
    for (TweenRef* t : {&moving, &fading, &tied}) {
        EXPECT_FALSE(t->isActive());
        t->kill(true);  // the target is gone: still no completion
    }
    EXPECT_EQ(done, 0);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST(TweenLifetime, HandleOutlivingItsSceneIsInert) {
    TweenRef kept;
    // Declared outside the inner block so that the references held by the lambdas stay valid until
    // after the scene has gone.
    float value = 0;
    {
        testing_support::TestPlatform tp;
        Scene scene(tp.platform());
        kept = tween::value([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1);
        scene.frame(kFrame);
    }
    EXPECT_FALSE(kept.isActive());
    kept.kill(true);
    // After one frame the value is only about 0.03. Reaching 1 would mean that the scene's
    // destruction or the kill had completed the tween.
    EXPECT_LT(value, 1);
}

TEST_F(TweenTest, OwnedCompletionRunsOnlyWhileItsOwnerLives) {
    auto ownerOn = [&](const char* name) -> Plain& { return scene.createNode(name).addBehaviour<Plain>(); };
    Plain& live = ownerOn("live");
    Plain& hidden = ownerOn("hidden");
    hidden.node().setActive(false);  // hidden is not gone
    Plain& marked = ownerOn("marked");
    Plain& freed = ownerOn("freed");
    std::vector<std::string> ran;
    auto tweenOwnedBy = [&](const Behaviour* owner, const char* name, float duration) {
        // Each tween moves a node of its own, separate from its owner's node. The move therefore
        // goes on when the owner dies, and only the completion is at stake.
        tween::anchoredX(scene.createNode(name), 1, duration).onComplete(owner, [&ran, name] { ran.push_back(name); });
    };
    tweenOwnedBy(nullptr, "nobody", 0.5f);
    tweenOwnedBy(&live, "live", 0.5f);
    tweenOwnedBy(&hidden, "hidden", 0.5f);
    tweenOwnedBy(&marked, "marked", 0.5f);
    // Lasts longer than the others so that it ends during the 60 frames below, long after its
    // owner's memory was released. Deciding whether to run the completion must not read the dead
    // owner.
    tweenOwnedBy(&freed, "freed", 1);
    engine::destroy(&freed.node());
    frames(1);  // freed is gone for good now
    engine::destroy(&marked.node());
    // Uses update() and not a frame, since a frame would free the marked node at its end. With the
    // frame before, about 0.517 s have passed, enough to end the four half-second tweens.
    update(0.5f);  // marked is still in the tree, but going
    EXPECT_EQ(ran, (std::vector<std::string>{"nobody", "live", "hidden"}));
    frames(60);
    EXPECT_EQ(ran, (std::vector<std::string>{"nobody", "live", "hidden"}));
}

// ---- Properties ----

struct PropertyCase {
    const char* name;
    // Must start a tween of exactly 1 s, because the test reads half at 0.5 s and end at 1 s. The
    // test itself sets the ease to linear.
    std::function<TweenRef(Node&)> start;
    // Flattens any property into floats so that one test handles them all. The readers also return
    // components the tween should leave alone, such as y for AnchoredX.
    std::function<std::vector<float>(const Node&)> read;
    std::vector<float> half, end;
};

// Needs a node that already has an image, which the property test adds before any case starts.
std::vector<float> colorOf(const Node& n) {
    Color c = n.image()->color;
    return {c.r, c.g, c.b, c.a};
}

// The half values follow from a fresh node: scale 1, size 100 by 100 and a white, opaque image.
// Size, for example, goes from 100 to 200 and from 100 to 50, so half way is 150 and 75; alpha
// goes from 1 to 0.2 and passes 0.6.
const PropertyCase kProperties[] = {
    {"AnchoredPos", [](Node& n) { return tween::anchoredPos(n, {100, -50}, 1); },
     [](const Node& n) { return std::vector<float>{n.anchoredPosition().x, n.anchoredPosition().y}; }, {50, -25}, {100, -50}},
    {"AnchoredX", [](Node& n) { return tween::anchoredX(n, 80, 1); },
     [](const Node& n) { return std::vector<float>{n.anchoredPosition().x, n.anchoredPosition().y}; }, {40, 0}, {80, 0}},
    {"AnchoredY", [](Node& n) { return tween::anchoredY(n, -80, 1); },
     [](const Node& n) { return std::vector<float>{n.anchoredPosition().x, n.anchoredPosition().y}; }, {0, -40}, {0, -80}},
    {"Scale", [](Node& n) { return tween::scale(n, {3, 2, 1}, 1); },
     [](const Node& n) { return std::vector<float>{n.localScale().x, n.localScale().y, n.localScale().z}; }, {2, 1.5f, 1},
     {3, 2, 1}},
    {"ScaleX", [](Node& n) { return tween::scaleX(n, 0, 1); },
     [](const Node& n) { return std::vector<float>{n.localScale().x, n.localScale().y}; }, {0.5f, 1}, {0, 1}},
    {"ScaleY", [](Node& n) { return tween::scaleY(n, 3, 1); },
     [](const Node& n) { return std::vector<float>{n.localScale().x, n.localScale().y}; }, {1, 2}, {1, 3}},
    {"Size", [](Node& n) { return tween::size(n, {200, 50}, 1); },
     [](const Node& n) { return std::vector<float>{n.size().x, n.size().y}; }, {150, 75}, {200, 50}},
    {"Color", [](Node& n) { return tween::color(*n.image(), {0, 0.5f, 1, 0}, 1); }, colorOf, {0.5f, 0.75f, 1, 0.5f},
     {0, 0.5f, 1, 0}},
    {"Alpha", [](Node& n) { return tween::alpha(*n.image(), 0.2f, 1); }, colorOf, {1, 1, 1, 0.6f}, {1, 1, 1, 0.2f}},
};

class TweenProperty : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(TweenProperty, MovesFromWhereItIsToExactlyTheTarget) {
    const PropertyCase& c = GetParam();
    n.addImage();
    c.start(n).ease(Ease::Linear);
    update(0.5f);
    std::vector<float> half = c.read(n);
    // An assertion that stops the test, because the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(half.size(), c.half.size());
    for (size_t i = 0; i < half.size(); ++i) EXPECT_FLOAT_EQ(half[i], c.half[i]) << i;
    update(0.5f);
    EXPECT_EQ(c.read(n), c.end);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenProperty, ::testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.name); });

// The lambdas refer to locals that are gone before the fixture's scene is, so the tweens have to
// finish inside the test body, which the two half-second updates ensure. Half values are plain
// averages, for example (1 + 7) / 2 = 4 for v3.z.
TEST_F(TweenTest, AnyValueThroughGetterAndSetter) {
    float f = 1;
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Color c{0, 0, 0, 1};
    tween::value([&] { return f; }, [&](float v) { f = v; }, 3.0f, 1).ease(Ease::Linear);
    tween::value([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{10, -10}, 1).ease(Ease::Linear);
    tween::value([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 5, 7}, 1).ease(Ease::Linear);
    tween::value([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0.25f, 0}, 1).ease(Ease::Linear);
    update(0.5f);
    EXPECT_FLOAT_EQ(f, 2);
    EXPECT_FLOAT_EQ(v2.x, 5);
    EXPECT_FLOAT_EQ(v3.z, 4);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    update(0.5f);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(v2, (Vec2{10, -10}));
    EXPECT_EQ(v3, (Vec3{3, 5, 7}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 0}));
}

// ---- Rotation the shorter way ----

struct TurnCase {
    const char* name;
    Vec3 from, to, half;
};

class TweenTurn : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

// Compares directions and not numbers: 359.9999 and 0 are almost the same angle, though their
// plain difference is nearly 360.
void expectSameAngles(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(engine::shortestDelta(expected.x, actual.x), 0, 1e-3f);
    EXPECT_NEAR(engine::shortestDelta(expected.y, actual.y), 0, 1e-3f);
    EXPECT_NEAR(engine::shortestDelta(expected.z, actual.z), 0, 1e-3f);
}

TEST_P(TweenTurn, LocalRotationTakesTheShorterWayOnEachAngle) {
    const TurnCase& c = GetParam();
    n.setLocalRotation(c.from);
    tween::localRotation(n, c.to, 1).ease(Ease::Linear);
    update(0.5f);
    expectSameAngles(n.localRotation(), c.half);
    update(0.5f);
    // The end must read as the target that was given. Going from 10 to 350 the shorter way turns
    // by -20 and arrives at -10, the same direction but not the same number.
    EXPECT_EQ(n.localRotation(), c.to);
}

// The half values tell the two ways round apart: from 350 to 10 the short way passes 0 and the
// long way passes 180. EachAxis turns x by +20, y by -40 and z by -90 at once, so the choice has
// to be made per angle.
INSTANTIATE_TEST_SUITE_P(Angles, TweenTurn,
                         ::testing::Values(TurnCase{"ForwardThroughZero", {0, 0, 350}, {0, 0, 10}, {0, 0, 0}},
                                           TurnCase{"BackThroughZero", {0, 0, 10}, {0, 0, 350}, {0, 0, 0}},
                                           TurnCase{"EachAxis", {350, 20, 180}, {10, 340, 90}, {0, 0, 135}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, SceneRotationTakesTheShorterWayUnderARotatedParent) {
    Node& child = n.createChild("child");
    n.setLocalRotation({0, 0, 90});
    child.setLocalRotation({0, 0, 260});  // 350 in the scene
    tween::rotation(child, {0, 0, 10}, 1).ease(Ease::Linear);
    update(0.5f);
    expectSameAngles(child.rotation(), {0, 0, 0});
    update(0.5f);
    expectSameAngles(child.rotation(), {0, 0, 10});
    // The target is a scene angle, so the local one has to make up for the parent: 10 - 90 = -80,
    // which is 280.
    expectSameAngles(child.localRotation(), {0, 0, 280});
}

// ---- Jump, shake, punch ----

TEST_F(TweenTest, JumpHopsToTheTargetPeakingAtItsHeight) {
    // Two hops in 1 s take 0.5 s each, so the peaks come at steps 25 and 75 and the node touches
    // down at step 50.
    TweenRef t = tween::jump(n, {300, 50}, 100, 2, 1).ease(Ease::Linear);
    float highest = 0;
    std::vector<float> peaks;
    for (int i = 1; i <= 100; ++i) {
        update(0.01f);
        // The hop is added to a straight move that itself climbs to 50, so that part is taken off
        // first. At step 25 x is 75 and the line is at 12.5, which puts the node at about 112.5 in
        // all.
        float above = n.anchoredPosition().y - 50 * (n.anchoredPosition().x / 300);  // over the straight line
        highest = std::max(highest, above);
        if (i == 25 || i == 75) peaks.push_back(above);
        if (i == 50) {
            EXPECT_NEAR(above, 0, 1e-3f);  // between the hops
        }
    }
    EXPECT_NEAR(highest, 100, 1e-2f);
    EXPECT_EQ(peaks.size(), 2u);
    for (float p : peaks) EXPECT_NEAR(p, 100, 1e-2f);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{300, 50}));
    EXPECT_FALSE(t.isActive());
}

struct WobbleCase {
    const char* name;
    std::function<TweenRef(Node&)> start;
    // Rotation cases read the raw angle because the test measures plain distance. A swing of 30
    // below the start of 15 is -15; read as 345, it would seem 330 away.
    std::function<Vec3(const Node&)> read;
    float reach;  // the farthest it may go from the start
};

// Where two axes move together, the reach is the length of the strength vector: 30 and 20 give
// about 36.06, as both axes may be at their far point at the same time.
const WobbleCase kWobbles[] = {
    {"ShakePosition", [](Node& n) { return tween::shakePosition(n, 1, {30, 20}); },
     [](const Node& n) { return Vec3(n.anchoredPosition()); }, Vec2{30, 20}.length()},
    {"ShakeRotation", [](Node& n) { return tween::shakeRotation(n, 1, {0, 0, 30}); },
     [](const Node& n) { return n.rawLocalRotation(); }, 30},
    {"ShakeScale", [](Node& n) { return tween::shakeScale(n, 1, {0.5f, 0.5f, 0}); },
     [](const Node& n) { return n.localScale(); }, Vec2{0.5f, 0.5f}.length()},
    {"PunchPosition", [](Node& n) { return tween::punchPosition(n, {40, 0}, 1); },
     [](const Node& n) { return Vec3(n.anchoredPosition()); }, 40},
    {"PunchRotation", [](Node& n) { return tween::punchRotation(n, {0, 0, 45}, 1, 6, 0.5f); },
     [](const Node& n) { return n.rawLocalRotation(); }, 45},
    {"PunchScale", [](Node& n) { return tween::punchScale(n, {0.3f, 0.3f, 0}, 1); },
     [](const Node& n) { return n.localScale(); }, Vec2{0.3f, 0.3f}.length()},
};

class TweenWobble : public TweenTest, public ::testing::WithParamInterface<WobbleCase> {};

TEST_P(TweenWobble, MovesAroundTheStartWithinReachAndEndsAtIt) {
    const WobbleCase& c = GetParam();
    // Starting away from zero shows that the wobble is added to the present value and returns
    // there, and does not swing around the origin.
    n.setAnchoredPosition({10, 20});
    n.setLocalRotation({0, 0, 15});
    Vec3 start = c.read(n);
    int done = 0;
    c.start(n).onComplete(nullptr, [&] { ++done; });
    float farthest = 0;
    for (int i = 0; i < 59; ++i) {
        frames(1);
        farthest = std::max(farthest, engine::distance(c.read(n), start));
    }
    // The lower bound fails a wobble that hardly moves; the upper one leaves a ten-thousandth of
    // slack for rounding.
    EXPECT_GT(farthest, c.reach * 0.3f);
    EXPECT_LE(farthest, c.reach * 1.0001f);
    // The sixtieth frame completes the 1 s. The start must come back exactly, or repeated shakes
    // would make a node creep away from its place.
    frames(1);
    EXPECT_EQ(c.read(n), start);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenWobble, ::testing::ValuesIn(kWobbles),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a fresh platform and scene on each call and records the whole half-second path, one
// position per frame, so no state inside a scene carries over between runs.
std::vector<Vec2> shakeRun() {
    testing_support::TestPlatform tp;
    Scene scene(tp.platform());
    Node& n = scene.createNode("n");
    tween::shakePosition(n, 0.5f, {30, 30});
    std::vector<Vec2> path;
    for (int i = 0; i < 30; ++i) {
        scene.frame(kFrame);
        path.push_back(n.anchoredPosition());
    }
    return path;
}

// The paths are compared exactly, point by point, so the shake may not depend on real time or on
// anything left behind by an earlier run.
TEST(TweenShake, IsRepeatableFromRunToRun) { EXPECT_EQ(shakeRun(), shakeRun()); }

}  // namespace
