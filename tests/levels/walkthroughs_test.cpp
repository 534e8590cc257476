// Every walkthrough on disk, played through real input in the real main
// scene: what every level shares. A winning line shows the success verdict,
// the level-passed panel 2 s later, and the next-level button credits the
// level; a losing line shows the failure verdict and, 2 s later, a fresh copy
// of the level. Nothing logs an error on the way.
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "platform/host/script.h"
#include "support/level_test.h"

using LevelCatalogue::Line;
using testing_support::GameHarness;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

struct LineCase {
    LevelType world;
    int level;
    Line line;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << LevelTypeName(c.world) << ":" << c.level << " " << LevelCatalogue::lineName(c.line);
}

std::vector<LineCase> linesOnDisk() {
    std::vector<LineCase> cases;
    for (LevelType world : LevelCatalogue::kWorlds) {
        for (int level = 1; level <= 40; ++level) {
            std::ifstream in(std::string(RT_SOURCE_DIR "/assets/") + LevelCatalogue::walkthroughPath(world, level));
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            LevelCatalogue::Walkthrough w;
            std::string why;
            // A broken file still gets its case, which fails with the reason.
            bool read = LevelCatalogue::parseWalkthrough(text.str(), &w, &why);
            cases.push_back({world, level, Line::Win});
            if (!read || w.lose) cases.push_back({world, level, Line::Lose});
        }
    }
    return cases;
}

// A returning player who has passed every level before this one.
std::map<std::string, int32_t> reachedLevel(LevelType world, int level) {
    std::string name = LevelTypeName(world);
    return {{"CUR_TYPE", static_cast<int32_t>(world) + 1}, {name + "CUR_LEVEL", level}, {name + "MAXPASS_LEVEL", level - 1}};
}

class Walkthrough : public LevelTest, public ::testing::WithParamInterface<LineCase> {
protected:
    Walkthrough() : LevelTest(GetParam().world, GetParam().level, reachedLevel(GetParam().world, GetParam().level)) {}

    // Plays the line frame by frame until its outcome: when the verdict
    // first showed, whether another showed too, and when the outcome came.
    struct Played {
        Verdict first = Verdict::None;
        float verdictAt = -1;
        bool mixed = false;
        float outcomeAt = -1;
    };
    Played play(const std::string& script, LevelCatalogue::OutcomeWatch& outcome, float timeLimit) {
        Played p;
        platform::ScriptPlayer player(h.scene(), LevelCatalogue::levelBeingPlayed);
        std::string why;
        EXPECT_TRUE(player.parse(script, &why)) << why;
        float start = h.scene().unscaledTime();
        auto watch = [&] {
            Verdict v = verdict();
            if (v == Verdict::None) return;
            if (p.first == Verdict::None) {
                p.first = v;
                p.verdictAt = h.scene().unscaledTime();
            } else if (v != p.first) {
                p.mixed = true;
            }
        };
        while (h.scene().unscaledTime() - start < timeLimit) {
            player.beforeFrame();
            if (player.failed()) break;
            h.step();
            watch();
            if (outcome.reached()) {
                p.outcomeAt = h.scene().unscaledTime();
                break;
            }
        }
        EXPECT_FALSE(player.failed()) << player.failure();
        return p;
    }
};

TEST_P(Walkthrough, EndsAsItsLineSays) {
    const LineCase& c = GetParam();
    const auto& script = walkthrough().script(c.line);
    ASSERT_TRUE(script);
    engine::Ref<engine::Node> first(level());
    LevelCatalogue::OutcomeWatch outcome(c.line);
    outcome.reached();  // sees the level it starts with
    Played played = play(*script, outcome, walkthrough().timeLimit);
    ASSERT_GE(played.outcomeAt, 0) << "not reached within the walkthrough's time limit";

    bool win = c.line == Line::Win;
    EXPECT_EQ(played.first, win ? Verdict::Success : Verdict::Failure);
    EXPECT_FALSE(played.mixed) << "both verdicts showed";
    // The verdict stays 2 s; then the panel, or the fresh copy.
    EXPECT_NEAR(played.outcomeAt - played.verdictAt, 2.0f, 2.5f * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(pulses(engine::HapticKind::HeavyImpact), win ? 1 : 0);
    // A level may pulse its loss itself before the fail sequence pulses it
    // again (Desert Island 12 does): a loss pulses at least once.
    if (win) EXPECT_EQ(pulses(engine::HapticKind::Success), 0);
    else EXPECT_GE(pulses(engine::HapticKind::Success), 1);
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();

    if (!win) {
        EXPECT_FALSE(first) << "the lost copy is gone";
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(h.node(kReadLevel)->childCount(), 1);
        EXPECT_EQ(GameState::CurrentState(), GameState::StateList::Start);
        return;
    }
    EXPECT_TRUE(passedScreenShown());
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    ASSERT_TRUE(h.tap(kNextLevelBtn));
    EXPECT_EQ(Data::GetMaxPassLevel(c.world), c.level);
    if (c.level < Data::GetMaxLevel(c.world)) {
        EXPECT_EQ(Data::GetCurLevel(c.world), c.level + 1);
    } else {  // on to the next world's first level
        EXPECT_NE(Data::GetCurType(), c.world);
        EXPECT_EQ(Data::GetCurLevel(Data::GetCurType()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(OnDisk, Walkthrough, ::testing::ValuesIn(linesOnDisk()), [](const auto& info) {
    return LevelTypeName(info.param.world) + std::to_string(info.param.level) + "_" + LevelCatalogue::lineName(info.param.line);
});

}  // namespace
