// Hint rings pulse round what a new player can touch and go once the
// verdict shows (Desert Island level 1 carries two).
#include <algorithm>

#include <gtest/gtest.h>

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

}  // namespace
