// @TITLE@: the level's own rules (the shared walkthrough test covers the
// pass and fail sequences and the walkthrough's lines).
#include <gtest/gtest.h>

#include "support/level_test.h"

using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

class @NAME@Test : public LevelTest {
protected:
    @NAME@Test() : LevelTest(LevelType::@WORLD@, @N@) {}
};

TEST_F(@NAME@Test, StartsAsItsTemplateShowsIt) {
    EXPECT_TRUE(shows("girl"));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(@NAME@Test, TappingTheGirlWins) {
    ASSERT_TRUE(tap("girl"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    ASSERT_TRUE(stepUntilVerdict());
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
}

}  // namespace
