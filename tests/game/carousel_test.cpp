// The world carousel on the start screen: the layout rule, the centring
// glide, the cards' looks and what a tap on a card does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "spine_support.h"
#include "ui/scroll_center_on_item.h"

using testing_support::GameHarness;

namespace {

// The row of cards lies under the viewport and moves when swiped or centred, while the carousel
// node is the fixed reference that distances are measured from.
const std::string kCarousel = "Main/UIManager/StartUI/Carousel";
const std::string kRow = kCarousel + "/Viewport/Content";
constexpr float kSettle = 0.5f;  // seconds: longer than a glide

std::string cardPath(const std::string& card) { return kRow + "/" + card; }

// A missing node or one without text yields a placeholder naming the path, so the comparison fails
// with a readable message instead of dereferencing null.
std::string label(GameHarness& h, const std::string& path) {
    engine::Node* n = h.node(path);
    return n && n->text() ? n->text()->text : "<no label at " + path + ">";
}

// Horizontal distance of a card from the middle of the carousel.
float offCentre(GameHarness& h, const std::string& card) {
    // Signed: a positive result puts the card to the right of the middle. Nothing checks for null
    // here, so both nodes must exist before the call.
    return h.node(cardPath(card))->worldPosition().x - h.node(kCarousel)->worldPosition().x;
}

// Starts the glide through the component rather than by touch, then runs the clock past its end,
// so the card is at rest when this returns.
void glideTo(GameHarness& h, const std::string& card) {
    h.node(kCarousel)->behaviour<ScrollCenterOnItem>()->CenterOnItem(h.node(cardPath(card)));
    h.stepSeconds(kSettle);
}

// Pointer events take screen coordinates, whereas the tests choose their points in world units.
engine::Vec2 screenPoint(GameHarness& h, engine::Vec2 world) { return h.scene().worldToScreen(world); }

}  // namespace

TEST(Carousel, FreshInstallCentresDesertIslandWithItsProgress) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(Data::GetCurType(), LevelType::Sara);  // the carousel turns None into Sara
    h.stepSeconds(kSettle);
    EXPECT_EQ(spine_test::shownScreen(h), "StartUI");
    EXPECT_NEAR(offCentre(h, "DesertIsland"), 0, 0.5f);
    EXPECT_EQ(label(h, cardPath("DesertIsland/typeLevelTxt")), "Desert Island");
    // The escaped text is a single backslash: highest level passed, backslash, number of levels. A
    // fresh store has passed none of the 20.
    EXPECT_EQ(label(h, cardPath("DesertIsland/levelLockTxt")), "0\\20");
    EXPECT_FALSE(h.node(cardPath("DesertIsland/LockLevel"))->activeSelf());
    EXPECT_FALSE(h.node(cardPath("DesertIsland/img"))->activeSelf());  // in the centre band
    // Closed worlds keep their lock; their titles and progress still show.
    for (const char* card : {"Underground", "Undersea"}) {
        EXPECT_TRUE(h.node(cardPath(std::string(card) + "/LockLevel"))->activeSelf()) << card;
    }
    EXPECT_EQ(label(h, cardPath("Underground/typeLevelTxt")), "Underground");
    EXPECT_EQ(label(h, cardPath("Underground/levelLockTxt")), "0\\12");
    EXPECT_EQ(label(h, cardPath("Undersea/typeLevelTxt")), "Undersea");
    EXPECT_EQ(label(h, cardPath("Undersea/levelLockTxt")), "0\\8");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

TEST(Carousel, ComingSoonShowsItsQuestionMarkAndLockAndKeepsItsText) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    // Half a second of frames runs before the labels are read, so an update that overwrote this
    // card's text would have had time to show.
    h.stepSeconds(kSettle);
    const std::string card = cardPath("ComingSoon");
    EXPECT_EQ(label(h, card + "/typeLevelTxt"), "Coming Soon");
    EXPECT_EQ(label(h, card + "/levelLockTxt"), "?\\?");  // no per-frame steps replace it
    EXPECT_TRUE(h.node(card + "/wenhao")->activeSelf());
    EXPECT_FALSE(h.node(card + "/mask")->activeSelf());
    EXPECT_TRUE(h.node(card + "/LockLevel")->activeSelf());
}

TEST(Carousel, AnOpenCardAwayFromTheMiddleShowsItsPictureAndANewlyOpenedWorldUnlocksNextFrame) {
    // The harness seeds the store before boot, so Underground is already open and has three levels
    // passed when the cards first appear.
    GameHarness h({{"LOCKUnderground", 1}, {"UndergroundMAXPASS_LEVEL", 3}});
    ASSERT_TRUE(h.boot()) << h.error();
    h.stepSeconds(kSettle);
    EXPECT_FALSE(h.node(cardPath("Underground/LockLevel"))->activeSelf());
    EXPECT_TRUE(h.node(cardPath("Underground/img"))->activeSelf());
    EXPECT_EQ(label(h, cardPath("Underground/levelLockTxt")), "3\\12");

    // Confirms the lock is there beforehand; without this the later check could pass on a card
    // that was never locked.
    ASSERT_TRUE(h.node(cardPath("Undersea/LockLevel"))->activeSelf());
    // The key spells the world UnderSea while the card node is Undersea. The value goes straight
    // into the store, and one frame must be enough for the card to notice it.
    h.store().set("LOCKUnderSea", 1);
    h.step();
    EXPECT_FALSE(h.node(cardPath("Undersea/LockLevel"))->activeSelf());

    glideTo(h, "Underground");
    EXPECT_NEAR(offCentre(h, "Underground"), 0, 0.5f);
    // The glide swaps the two pictures: Underground reaches the middle and hides its own, while
    // Desert Island leaves the middle and shows its own.
    EXPECT_FALSE(h.node(cardPath("Underground/img"))->activeSelf());
    EXPECT_TRUE(h.node(cardPath("DesertIsland/img"))->activeSelf());
}

TEST(Carousel, TheLayoutFollowsTheScreenAspect) {
    struct Case {
        float width, height;
        float padding;
        engine::Vec2 cell, spacing;
    };
    // A cell 1240 wide with spacing of -660 puts neighbouring cards 580 units apart, the distance
    // the release and swipe tests count on. The 4:3 layout gives 600 - 100 = 500 instead.
    const engine::Vec2 templateCell{1240, 760}, templateSpacing{-660, 0};
    // Here r is height divided by width. The rows at 1.3 and 1.4 sit on either side of 1.333 and
    // must keep the template layout, so widening the 4:3 band to reach either value breaks a case.
    const Case cases[] = {
        {1536, 2048, 150, {600, 656}, {-100, 0}},           // 4:3, r = 1.333
        {1440, 1920, 150, {600, 656}, {-100, 0}},           // 4:3 as well
        {1080, 1920, -80, templateCell, templateSpacing},   // r = 1.778
        {1000, 1300, -80, templateCell, templateSpacing},   // r = 1.3: the band is open
        {1000, 1400, -80, templateCell, templateSpacing},   // r = 1.4
    };
    for (const Case& c : cases) {
        GameHarness h;
        // The size must be set before boot, because the grid is read straight afterwards without a
        // frame in between.
        h.scene().setScreenSize({c.width, c.height});
        ASSERT_TRUE(h.boot()) << h.error();
        const engine::GridLayout* grid = h.node(kRow)->grid();
        EXPECT_EQ(grid->paddingLeft, c.padding) << c.width << "x" << c.height;
        EXPECT_EQ(grid->cellSize, c.cell) << c.width << "x" << c.height;
        EXPECT_EQ(grid->spacing, c.spacing) << c.width << "x" << c.height;
    }
}

TEST(Carousel, ReleasingTheFingerCentresTheNearestCardAndTheLaterOneOnATie) {
    // Cards sit 580 units apart; Underground's centre is 1120 units from the
    // row's left edge, Undersea's 1700. With the row at x = -870 the middle
    // of the carousel lies exactly between them.
    struct Case {
        float rowX;
        const char* centred;
    };
    // The carousel's middle lies 540 - rowX units from the row's left edge. At -860 that is 1400,
    // which is 280 from Underground and 300 from Undersea. At -880 it is 1420 and the distances
    // swap. At -200 it is 740, nearest to Desert Island's centre at 540.
    const Case cases[] = {{-870, "Undersea"}, {-860, "Underground"}, {-880, "Undersea"}, {-200, "DesertIsland"}};
    for (const Case& c : cases) {
        GameHarness h;
        ASSERT_TRUE(h.boot()) << h.error();
        h.stepSeconds(kSettle);
        // The opening glide has finished by now, so it cannot pull the row away from the position
        // set here.
        h.node(kRow)->setAnchoredPosition({c.rowX, 0});
        h.step();
        // A press and release above the cards, inside the carousel.
        engine::Vec2 above = screenPoint(h, {0, 390});
        // The pointer goes down and up at the same point, a frame apart, so nothing is dragged and
        // the release itself has to start the glide.
        h.scene().input().pointerDown(0, above);
        h.step();
        h.scene().input().pointerUp(0, above);
        h.stepSeconds(kSettle);
        EXPECT_NEAR(offCentre(h, c.centred), 0, 0.5f) << c.rowX;
        EXPECT_EQ(GameState::CurrentState(), GameState::StateList::None) << c.rowX;
    }
}

TEST(Carousel, SwipingMovesTheRowAndTheGlideCentresTheCardLeftNearest) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.stepSeconds(kSettle);
    engine::Input& input = h.scene().input();
    engine::Vec2 from{0, 0};
    input.pointerDown(0, screenPoint(h, from));
    h.step();
    // Ten moves of 40 units, a frame apart, bring the finger to x = -400 as a continuous drag.
    for (int i = 1; i <= 10; ++i) {
        input.pointerMove(0, screenPoint(h, {-40.0f * static_cast<float>(i), 0}));
        h.step();
    }
    // Underground started 580 units right of the middle, and 580 - 400 leaves 180. Desert Island
    // is now 400 units away, so Underground is the nearer card on release.
    EXPECT_NEAR(offCentre(h, "Underground"), 180, 0.5f);  // moved with the finger
    input.pointerUp(0, screenPoint(h, {-400, 0}));
    h.stepSeconds(kSettle);
    EXPECT_NEAR(offCentre(h, "Underground"), 0, 0.5f);
    EXPECT_EQ(GameState::CurrentState(), GameState::StateList::None);  // a drag is no click
    EXPECT_TRUE(h.haptics().pulses.empty());
}

TEST(Carousel, ComingBackToTheScreenCentresTheCurrentWorld) {
    GameHarness h({{"LOCKUnderground", 1}});
    ASSERT_TRUE(h.boot()) << h.error();
    h.stepSeconds(kSettle);
    Data::SetCurType(LevelType::Underground);
    // Both screen changes happen without a frame between them, so the centring has to come from
    // showing the start screen again.
    UIManager::Instance()->ShowGameIU();
    UIManager::Instance()->ShowStartUI();
    h.stepSeconds(kSettle);
    EXPECT_NEAR(offCentre(h, "Underground"), 0, 0.5f);
}

TEST(Carousel, TappingAClosedCardOnlyWobblesItAndSaysWhatOpensIt) {
    struct Case {
        const char* card;
        const char* note;
    };
    for (Case c : {Case{"Underground", "Finish Desert Island to open this world"},
                   Case{"Undersea", "Finish Underground to open this world"},
                   Case{"ComingSoon", "New worlds are on their way"}}) {
        GameHarness h;
        ASSERT_TRUE(h.boot()) << h.error();
        h.stepSeconds(kSettle);
        glideTo(h, c.card);
        // The line count is taken after the glide, so the later comparison covers just what the
        // tap itself logs.
        size_t lines = h.log().lines.size();
        ASSERT_TRUE(h.tap(cardPath(std::string(c.card) + "/bg")));
        EXPECT_EQ(GameState::CurrentState(), GameState::StateList::None) << c.card;
        EXPECT_TRUE(h.haptics().pulses.empty()) << c.card;
        // 1 is the stored form of Sara, chosen at boot. Tapping a closed world must not make it
        // the current one.
        EXPECT_EQ(h.store().get("CUR_TYPE"), 1) << c.card;
        EXPECT_EQ(h.log().lines.size(), lines) << c.card;
        engine::Node* card = h.node(cardPath(c.card));
        // Must be read before the clock moves on: the wobble is under way right after the tap and
        // is back to exactly zero once the settling time has passed.
        EXPECT_NE(card->rawLocalRotation(), engine::Vec3()) << c.card;
        engine::Node* note = h.node("Main/UIManager/StartUI/Note");
        EXPECT_TRUE(note->activeSelf()) << c.card;
        EXPECT_EQ(note->child(0)->text()->text, c.note);
        h.stepSeconds(kSettle);
        EXPECT_EQ(card->rawLocalRotation(), engine::Vec3()) << c.card;
    }
}

TEST(Carousel, TappingAnOpenCardStartsItsWorldsCurrentLevel) {
    struct Case {
        const char* card;
        LevelType world;
        // The number expected under CUR_TYPE, which is the enum value plus one.
        int curType;
        const char* line;
    };
    const Case cases[] = {
        {"DesertIsland", LevelType::Sara, 1, "当前关卡类型！Sara"},
        {"Underground", LevelType::Underground, 2, "当前关卡类型！Underground"},
        {"Undersea", LevelType::UnderSea, 3, "当前关卡类型！UnderSea"},
    };
    for (const Case& c : cases) {
        // Every world is open here, and Underground stands at level 3, so one case checks a level
        // other than the default 1.
        GameHarness h({{"LOCKUnderground", 1}, {"LOCKUnderSea", 1}, {"UndergroundCUR_LEVEL", 3}});
        ASSERT_TRUE(h.boot()) << h.error();
        h.stepSeconds(kSettle);
        glideTo(h, c.card);
        // Read before the tap, so the checks below show that starting a world keeps its level
        // rather than resetting or advancing it.
        int level = Data::GetCurLevel(c.world);
        ASSERT_TRUE(h.tap(cardPath(std::string(c.card) + "/bg")));
        EXPECT_EQ(h.store().get("CUR_TYPE"), c.curType) << c.card;
        EXPECT_EQ(Data::GetCurLevel(c.world), level) << c.card;
        EXPECT_EQ(h.store().get(LevelTypeName(c.world) + "CUR_LEVEL"), level) << c.card;  // stored again
        EXPECT_EQ(GameState::CurrentState(), GameState::StateList::Load) << c.card;
        EXPECT_TRUE(h.log().has(c.line)) << c.card;
        // Stops the test here if there was no pulse, since the next line indexes the first one.
        ASSERT_EQ(h.haptics().pulses.size(), 1u) << c.card;
        EXPECT_EQ(h.haptics().pulses[0], engine::HapticKind::LightImpact);
    }
}
