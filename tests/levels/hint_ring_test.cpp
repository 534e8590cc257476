// Hint rings pulse round what a new player can touch and go once the
// verdict shows (or once what they ring has moved or been touched, if asked),
// and hide while what they ring takes no touch (Desert Island level 1 carries
// two).
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "props/hint_ring.h"
#include "support/level_test.h"

using testing_support::LevelTest;

namespace {

class HintRings : public LevelTest {
protected:
    HintRings() : LevelTest(LevelType::Sara, 1) {}
    float scale() { return at("boat/Sail/Pulse").localScale().x; }
};

TEST_F(HintRings, PulseUntilTheVerdictShows) {
    float smallest = scale(), largest = scale();
    for (int i = 0; i < 80; ++i) {
        h.step();
        smallest = std::min(smallest, scale());
        largest = std::max(largest, scale());
    }
    EXPECT_NEAR(smallest, 1, 0.01f);
    EXPECT_NEAR(largest, 1.1f, 0.01f);

    ASSERT_TRUE(tap("weathercockBtn"));
    ASSERT_TRUE(tap("boat/Sail"));
    ASSERT_TRUE(stepUntilVerdict());
    h.step();
    EXPECT_FALSE(at("boat/Sail/Pulse").activeSelf());
    EXPECT_FALSE(at("weathercockBtn/Pulse").activeSelf());
}

TEST_F(HintRings, HideWhileWhatTheyRingTakesNoTouch) {
    at("weathercockBtn").button()->setEnabled(false);
    h.step();
    EXPECT_EQ(at("weathercockBtn/Pulse").localScale().x, 0);
    EXPECT_GT(scale(), 0);  // the sail's button is still on

    at("weathercockBtn").button()->setEnabled(true);
    h.step();
    EXPECT_GE(at("weathercockBtn/Pulse").localScale().x, 1);
}

TEST_F(HintRings, UntilMovedGoOnceWhatTheyRingHasLeftItsPlace) {
    at("boat/Sail/Pulse").behaviour<HintRing>()->untilMoved = true;
    h.step(5);
    EXPECT_TRUE(at("boat/Sail/Pulse").activeSelf());

    for (const char* ringed : {"boat/Sail", "weathercockBtn"})
        at(ringed).setAnchoredPosition(at(ringed).anchoredPosition() + engine::Vec2{0, 1});
    h.step();
    EXPECT_FALSE(at("boat/Sail/Pulse").activeSelf());
    EXPECT_TRUE(at("weathercockBtn/Pulse").activeSelf());  // without untilMoved it stays
}

// Level 1 with its weathercock's ring asked to go once the weathercock is tapped.
class TouchedRings : public HintRings {
protected:
    TouchedRings() {
        std::ifstream in(RT_SOURCE_DIR "/assets/levels/desert_island/level1.json");
        std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string ring = R"("behaviours": [{"type": "HintRing"}]})";
        size_t at = level.find(ring);  // the weathercock's ring comes first
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            level.replace(at, ring.size(), R"("behaviours": [{"type": "HintRing", "fields": {"untilTouched": true}}]})");
        h.resources().files["levels/desert_island/level1.json"] = level;
    }
};

TEST_F(TouchedRings, UntilTouchedGoOnceWhatTheyRingHasBeenClicked) {
    h.step(5);
    EXPECT_TRUE(at("weathercockBtn/Pulse").activeSelf());
    ASSERT_TRUE(tap("weathercockBtn"));
    h.step();
    EXPECT_FALSE(at("weathercockBtn/Pulse").activeSelf());
    EXPECT_TRUE(at("boat/Sail/Pulse").activeSelf());
    EXPECT_EQ(at("weathercockBtn/weathercock").localRotation().y, 180) << "the level still hears the tap";
}

}  // namespace
