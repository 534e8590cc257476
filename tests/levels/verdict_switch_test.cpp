// Pictures that answer the verdict, on a girl added to Desert Island level 1
// (which can be won and lost): they switch on their own verdict only, once.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "props/verdict_switch.h"
#include "support/level_test.h"

using LevelCatalogue::Line;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Each row pairs the verdict a VerdictSwitch answers with the line that is played, and says
// whether the pictures should change. The fixture adds the girl and her behaviour to the loaded
// level, and the test reads both pictures before and after the verdict. The four rows cover each
// verdict with its own line and with the opposite one.
struct SwitchCase {
    const char* name;
    VerdictKind on;
    Line played;
    bool switches;
};

class VerdictSwitchTest : public LevelTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    VerdictSwitchTest() : LevelTest(LevelType::Sara, 1) {}

    void SetUp() override {
        LevelTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check level() could be used when no level was loaded.
        if (HasFatalFailure()) return;
        worried = &level()->createChild("Worried");
        worried->addImage().sprite = "heroine_standing_worried";
        happy = &worried->createChild("Happy");
        happy->addImage().sprite = "heroine_standing_happy";
        happy->image()->setEnabled(false);
        auto& s = worried->addBehaviour<VerdictSwitch>();
        s.verdict = GetParam().on;
        s.show = {happy};
        s.hide = {worried};
    }

    engine::Node* worried = nullptr;
    engine::Node* happy = nullptr;
};

TEST_P(VerdictSwitchTest, SwitchesOnItsOwnVerdictOnly) {
    const SwitchCase& c = GetParam();
    h.step(30);
    EXPECT_TRUE(worried->image()->enabled());
    EXPECT_FALSE(happy->image()->enabled());

    ASSERT_TRUE(playLine(c.played, false));
    ASSERT_TRUE(stepUntilVerdict());
    h.step();
    EXPECT_EQ(happy->image()->enabled(), c.switches);
    EXPECT_EQ(worried->image()->enabled(), !c.switches);

    // Once switched it stays so: the level may show the other picture again.
    if (c.switches) {
        // Turning the picture back on by hand shows that the switch acts once: one that hid it
        // again on each frame would undo this within the 10 frames.
        worried->image()->setEnabled(true);
        h.step(10);
        EXPECT_TRUE(worried->image()->enabled());
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictSwitchTest,
                         ::testing::Values(SwitchCase{"SuccessOnAWin", VerdictKind::Success, Line::Win, true},
                                           SwitchCase{"SuccessNotOnALoss", VerdictKind::Success, Line::Lose, false},
                                           SwitchCase{"FailureOnALoss", VerdictKind::Failure, Line::Lose, true},
                                           SwitchCase{"FailureNotOnAWin", VerdictKind::Failure, Line::Win, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
