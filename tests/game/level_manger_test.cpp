// The level loader: world counts at start, loading a slot, and the step to
// the next level and the next world.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "spine_support.h"
#include "ui/game_ui.h"

using spine_test::loader;
using spine_test::readLevel;
using testing_support::GameHarness;

TEST(LevelManger, AtStartStoresTheLevelCountsOpensDesertIslandAndCountsEmptySlots) {
    // Seeded as 0, so the 1 found below must have been written at the start.
    GameHarness h({{"LOCKSara", 0}});
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(h.store().get("SaraMAX_LEVEL"), 20);
    EXPECT_EQ(h.store().get("UndergroundMAX_LEVEL"), 12);
    EXPECT_EQ(h.store().get("UnderSeaMAX_LEVEL"), 8);
    EXPECT_EQ(h.store().get("LOCKSara"), 1);
    // The store gives back an optional. Empty means that the start wrote nothing for this world,
    // which differs from a stored 0.
    EXPECT_FALSE(h.store().get("LOCKUnderground"));

    int missing = 0;
    for (auto* list : {&loader(h)->Saralevels, &loader(h)->UndergroundLevels, &loader(h)->UnderseaLevels})
        for (const auto& slot : *list) {
            // A slot counts as filled exactly when its file exists, so the test holds for however
            // many level files there are. The path is relative to the assets folder.
            EXPECT_EQ(static_cast<bool>(slot), std::filesystem::exists(RT_SOURCE_DIR "/assets/" + slot.path)) << slot.path;
            if (!slot) ++missing;
        }
    // 40 is the sum of the three lists: 20 + 12 + 8.
    std::string line = "empty level slots: " + std::to_string(missing) + " of 40";
    EXPECT_EQ(h.log().count(line), missing > 0 ? 1 : 0);
    // More frames must not repeat the line: the slots are counted once at the start and not per
    // frame.
    h.step(3);
    EXPECT_EQ(h.log().count(line), missing > 0 ? 1 : 0);
}

TEST(LevelManger, SlotFilesFollowTheLevelNumbers) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    // Slot 0 holds level 1, so the index is the level number minus one. File names differ by
    // world: "level", "level_b" and "level_c" before the number.
    EXPECT_EQ(loader(h)->Saralevels.front().path, "levels/desert_island/level1.json");
    EXPECT_EQ(loader(h)->Saralevels.back().path, "levels/desert_island/level20.json");
    EXPECT_EQ(loader(h)->UndergroundLevels.back().path, "levels/underground/level_b12.json");
    EXPECT_EQ(loader(h)->UnderseaLevels.back().path, "levels/undersea/level_c8.json");
}

TEST(LevelManger, LoadLevelInstantiatesTheCurrentLevelOfTheCurrentWorld) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    Data::SetCurType(LevelType::Sara);
    // Slot 0, because nothing is stored for the counter and the game then begins at level 1.
    loader(h)->Saralevels[0] = spine_test::tinyLevel(h);
    EXPECT_TRUE(loader(h)->LoadLevel());
    EXPECT_TRUE(h.log().has("加载Sara类型的level1"));
    ASSERT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_TRUE(readLevel(h)->child(0)->activeSelf());
}

TEST(LevelManger, TwoLoadsInOneFrameLeaveOneInstance) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    Data::SetCurType(LevelType::Sara);
    loader(h)->Saralevels[0] = spine_test::tinyLevel(h);
    loader(h)->LoadLevel();
    // A Ref notices when its node is destroyed and then tests false, so it can be asked below
    // about a node that is gone. A plain pointer could not tell.
    engine::Ref<engine::Node> first(readLevel(h)->child(0));
    loader(h)->LoadLevel();
    EXPECT_EQ(readLevel(h)->childCount(), 2);  // the first goes at the end of the frame
    h.step();
    ASSERT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_FALSE(first);
}

TEST(LevelManger, WorldNoneUsesTheDesertIslandListWithItsOwnCounter) {
    // The two counters differ, so the logged number shows which one was used: 2 is None's own, 5
    // would be Sara's.
    GameHarness h({{"NoneCUR_LEVEL", 2}, {"SaraCUR_LEVEL", 5}});
    ASSERT_TRUE(h.boot()) << h.error();
    h.store().set("CUR_TYPE", 0);  // the start screen picked Desert Island
    // Index 1 for level 2. The slot is filled in Sara's list, so a loaded child proves that world
    // None borrows that list.
    loader(h)->Saralevels[1] = spine_test::tinyLevel(h);
    EXPECT_TRUE(loader(h)->LoadLevel());
    EXPECT_TRUE(h.log().has("加载None类型的level2"));
    EXPECT_EQ(readLevel(h)->childCount(), 1);
}

TEST(LevelManger, AnEmptySlotInstantiatesNothingWithoutAnError) {
    GameHarness h({{"CUR_TYPE", 2}, {"UndergroundCUR_LEVEL", 12}});
    ASSERT_TRUE(h.boot()) << h.error();
    loader(h)->UndergroundLevels[11] = {};
    // An empty slot still counts as a successful load, with its usual log line. False is kept for
    // numbers outside the list, as in the next test.
    EXPECT_TRUE(loader(h)->LoadLevel());
    EXPECT_TRUE(h.log().has("加载Underground类型的level12"));
    EXPECT_EQ(readLevel(h)->childCount(), 0);
    EXPECT_TRUE(h.log().errors.empty());
}

// A stored level outside its world is repaired when read; the loader's own
// check still guards a list shorter than the stored count.
TEST(LevelManger, LevelNumbersOutsideTheListAreErrors) {
    GameHarness h({{"CUR_TYPE", 3}, {"UnderSeaCUR_LEVEL", 6}});
    ASSERT_TRUE(h.boot()) << h.error();
    // The stored count for UnderSea stays at 8, so level 6 passes the repair on reading and
    // reaches the loader's comparison with the 4 slots left.
    loader(h)->UnderseaLevels.resize(4);
    EXPECT_FALSE(loader(h)->LoadLevel());
    EXPECT_EQ(h.log().errors, std::vector<std::string>{"level 6 lies outside the 4 levels of UnderSea"});
    EXPECT_EQ(readLevel(h)->childCount(), 0);
}

TEST(LevelManger, StoredLevelsOutsideTheWorldAreRepairedAndLoad) {
    // Numbers are clamped to the world's range of 1 to 8: 0 and -3 become 1, and 9 becomes 8.
    for (auto [stored, repaired] : {std::pair{0, 1}, {9, 8}, {-3, 1}}) {
        GameHarness h({{"CUR_TYPE", 3}, {"UnderSeaCUR_LEVEL", stored}});
        ASSERT_TRUE(h.boot()) << h.error();
        EXPECT_TRUE(loader(h)->LoadLevel()) << stored;
        EXPECT_TRUE(h.log().has("加载UnderSea类型的level" + std::to_string(repaired))) << stored;
        // The repair is reported once as an error, yet the load goes on and returns true.
        EXPECT_EQ(h.log().errors.size(), 1u) << "the repair, naming UnderSeaCUR_LEVEL";
        EXPECT_EQ(readLevel(h)->childCount(), 1);
    }
}

struct NextCase {
    LevelType world;
    int current, passed;
    LevelType newWorld;
    int newCurrent, newPassed;  // of the new world
    // Expected lock values afterwards; 1 means the world is open.
    std::map<std::string, int32_t> locks;
};

class NextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, AdvancesTheStore) {
    const NextCase& c = GetParam();
    std::string name = LevelTypeName(c.world);
    // Stored as the enum value plus one, since 0 stands for no world. Both later worlds start
    // locked, so an opened one shows as a change from 0 to 1.
    GameHarness h({{"CUR_TYPE", static_cast<int32_t>(c.world) + 1},
                   {name + "CUR_LEVEL", c.current},
                   {name + "MAXPASS_LEVEL", c.passed},
                   {"LOCKUnderground", 0},
                   {"LOCKUnderSea", 0}});
    ASSERT_TRUE(h.boot()) << h.error();
    loader(h)->LoadNextLevel();
    EXPECT_EQ(Data::GetCurType(), c.newWorld);
    EXPECT_EQ(Data::GetCurLevel(c.newWorld), c.newCurrent);
    // Read for the new world. When the step crosses into another world this is that world's own
    // count, 0 here, and not the count of the world just left.
    EXPECT_EQ(Data::GetMaxPassLevel(c.newWorld), c.newPassed);
    for (const auto& [key, value] : c.locks) EXPECT_EQ(h.store().get(key), value) << key;
    EXPECT_TRUE(h.log().has("这是当前最大解锁关卡" + std::to_string(c.newPassed) + "这是当前关卡" +
                            std::to_string(c.newCurrent)));
}

// In the first row the passed count goes from 2 to 3 although level 5 was left: it grows by one
// and does not jump to the level. The last row returns to Sara without opening the two worlds that
// are still locked.
INSTANTIATE_TEST_SUITE_P(
    LevelManger, NextLevel,
    ::testing::Values(
        NextCase{LevelType::Sara, 5, 2, LevelType::Sara, 6, 3, {{"LOCKUnderground", 0}}},
        NextCase{LevelType::Sara, 20, 19, LevelType::Underground, 1, 0, {{"LOCKUnderground", 1}, {"LOCKUnderSea", 0}}},
        NextCase{LevelType::Underground, 12, 11, LevelType::UnderSea, 1, 0, {{"LOCKUnderSea", 1}}},
        NextCase{LevelType::UnderSea, 8, 7, LevelType::Sara, 1, 0,
                 {{"LOCKUnderground", 0}, {"LOCKUnderSea", 0}, {"LOCKSara", 1}}}));

TEST(LevelManger, LastLevelsCountAsPassedWhenLeft) {
    GameHarness h({{"CUR_TYPE", 1}, {"SaraCUR_LEVEL", 20}, {"SaraMAXPASS_LEVEL", 19}});
    ASSERT_TRUE(h.boot()) << h.error();
    loader(h)->LoadNextLevel();
    // The rows above look at the world entered; this looks at the world left, whose count must
    // still go from 19 to 20 before the change.
    EXPECT_EQ(h.store().get("SaraMAXPASS_LEVEL"), 20);
}

TEST(LevelManger, LoadNextLevelDestroysTheLevelAndRefreshesTheHud) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    Data::SetCurType(LevelType::Sara);
    loader(h)->Saralevels[0] = spine_test::tinyLevel(h);
    // Loading takes a few frames, so the state is checked after two steps before the level is
    // left.
    GameState::GameLoad();
    h.step(2);
    ASSERT_EQ(GameState::CurrentState(), GameState::StateList::Start);
    // Leave for the level-passed screen first, as the panel's button does.
    UIManager::Instance()->ShowNextUI();
    loader(h)->LoadNextLevel();
    // Read without a frame in between and with the HUD hidden, so LoadNextLevel must refresh it
    // directly.
    EXPECT_EQ(spine_test::screen(h, "GameUI")->behaviour<GameUI>()->levelTxt->text, "LEVEL 2");
    h.step();
    // Destruction takes effect at the end of the frame, hence the step before counting.
    EXPECT_EQ(readLevel(h)->childCount(), 0);
    EXPECT_EQ(h.node("MomeSingletObj"), nullptr);  // the hidden HUD was found, not replaced
}
