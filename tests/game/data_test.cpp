// The progress store: defaults, keys, coins, tips, level steps and text ids.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/data.h"
#include "engine/scene.h"
#include "services/string_class.h"
#include "support/test_platform.h"

namespace {

// GoogleTest builds a new fixture for every test, so each starts with its own platform and store.
// The platform is declared before the scene built on it, and members are destroyed in reverse
// order, so the platform outlives the scene.
struct DataTest : ::testing::Test {
    testing_support::TestPlatform tp;
    std::unique_ptr<engine::Scene> scene;
    void SetUp() override {
        scene = std::make_unique<engine::Scene>(tp.platform());
        // The string table is static and survives from one test to the next. Leftover entries
        // would break the tests that expect a missing text.
        StringClass::stringDict.clear();
    }
    // Looks at the raw store, past the repairs and open batches that Data's getters take into
    // account. An empty optional means the key was never written.
    std::optional<int32_t> stored(const std::string& key) { return tp.store.get(key); }
};

}  // namespace

TEST_F(DataTest, FreshStoreDefaults) {
    EXPECT_EQ(Data::GetCurType(), LevelType::None);
    // None is included because the getters accept it too and answer with the same defaults.
    for (LevelType w : {LevelType::Sara, LevelType::Underground, LevelType::UnderSea, LevelType::None}) {
        EXPECT_EQ(Data::GetCurLevel(w), 1);
        EXPECT_EQ(Data::GetMaxPassLevel(w), 0);
        EXPECT_EQ(Data::GetMaxLevel(w), 6);
        // Despite the name, true means the world is open: the carousel hides the lock when the
        // LOCK value is 1. A fresh store therefore reads as closed.
        EXPECT_FALSE(Data::IsLockType(w));
    }
    EXPECT_EQ(Data::GetCoin(), 0);
    EXPECT_TRUE(Data::IsVib());
    EXPECT_FALSE(Data::IsSound());
    EXPECT_TRUE(tp.store.values.empty());  // reading writes nothing
}

TEST_F(DataTest, WritesUnderTheDocumentedKeys) {
    Data::SetLockType(LevelType::Underground, true);
    Data::SetLockType(LevelType::UnderSea, false);
    Data::SetMaxLevel(20, LevelType::Sara);
    Data::SetCurLevel(3, LevelType::Underground);
    Data::SetMaxPassLevel(2, LevelType::UnderSea);
    Data::SetCurType(LevelType::UnderSea);
    Data::SetVib(false);
    Data::SetSound(true);
    // The whole map is compared, so a stray extra key fails as surely as a missing one. Turning a
    // flag off stores 0 rather than removing the key.
    std::map<std::string, int32_t> expected{{"LOCKUnderground", 1}, {"LOCKUnderSea", 0},   {"SaraMAX_LEVEL", 20},
                                            {"UndergroundCUR_LEVEL", 3}, {"UnderSeaMAXPASS_LEVEL", 2},
                                            {"CUR_TYPE", 3},       {"VIB", 0},            {"SOUND", 1}};
    EXPECT_EQ(tp.store.values, expected);
    EXPECT_TRUE(Data::IsLockType(LevelType::Underground));
    EXPECT_FALSE(Data::IsVib());
    EXPECT_TRUE(Data::IsSound());
}

TEST_F(DataTest, CurrentWorldIsStoredShiftedByOne) {
    struct Case {
        LevelType set;
        int32_t stored;
    };
    // None and a value outside the enum are both stored as 0, which leaves 1 to 3 for the real
    // worlds.
    for (Case c : {Case{LevelType::Sara, 1}, Case{LevelType::Underground, 2}, Case{LevelType::UnderSea, 3},
                   Case{LevelType::None, 0}, Case{static_cast<LevelType>(9), 0}}) {
        Data::SetCurType(c.set);
        EXPECT_EQ(stored("CUR_TYPE"), c.stored);
        EXPECT_EQ(Data::GetCurType(), c.stored == 0 ? LevelType::None : c.set);
    }
    // 4 is the first number past UnderSea's 3. Unknown stored numbers, negative ones included,
    // read as None instead of being cast to a world that does not exist.
    for (int32_t odd : {7, -1, 4}) {
        tp.store.set("CUR_TYPE", odd);
        EXPECT_EQ(Data::GetCurType(), LevelType::None) << odd;
    }
}

TEST_F(DataTest, CoinsArePaidOnlyWhenTheBalanceCovers) {
    struct Case {
        std::optional<int32_t> balance;
        CoinType type;
        bool paid;
        std::optional<int32_t> after;
    };
    // A video adds 20 coins; tip1 costs 20, tip2 30 and Next 40. Each price is tried with the
    // exact balance and with one coin less. A refusal leaves the balance alone and does not create
    // a missing key, and an unknown type is refused even with 100 coins.
    const Case cases[] = {
        {std::nullopt, CoinType::video, true, 20}, {0, CoinType::video, true, 20},
        {20, CoinType::tip1, true, 0},             {19, CoinType::tip1, false, 19},
        {std::nullopt, CoinType::tip1, false, std::nullopt},
        {30, CoinType::tip2, true, 0},             {29, CoinType::tip2, false, 29},
        {40, CoinType::Next, true, 0},             {39, CoinType::Next, false, 39},
        {100, static_cast<CoinType>(9), false, 100},
    };
    for (const Case& c : cases) {
        // Removes the balance left by the previous case, so that cases without one really start
        // with no key.
        tp.store.values.erase("COIN");
        if (c.balance) tp.store.set("COIN", *c.balance);
        EXPECT_EQ(Data::UpCoin(c.type), c.paid) << c.balance.value_or(-1) << " " << static_cast<int>(c.type);
        EXPECT_EQ(stored("COIN"), c.after);
    }
}

TEST_F(DataTest, TipsAreKeptPerWorldAndLevel) {
    // OpenTips is given just the kind of tip, so the current world and its level have to be set
    // first.
    Data::SetCurType(LevelType::Sara);
    Data::SetCurLevel(3, LevelType::Sara);
    Data::OpenTips(TipsType::tip1);
    // The key joins the level, the world's name and the tip's number: level 3 of Sara with tip1
    // gives 3SaraTIPS1.
    EXPECT_EQ(stored("3SaraTIPS1"), 1);
    EXPECT_TRUE(Data::isOpenTips(TipsType::tip1));
    EXPECT_FALSE(Data::isOpenTips(TipsType::tip2));
    // Title and end text are kinds of text but not tips that can be opened, so these calls must
    // write nothing.
    Data::OpenTips(TipsType::title);
    Data::OpenTips(TipsType::endTxt);
    EXPECT_EQ(tp.store.values.size(), 3u);  // CUR_TYPE, SaraCUR_LEVEL, the tip
    EXPECT_FALSE(Data::isOpenTips(TipsType::title));

    Data::SetCurType(LevelType::Underground);
    Data::SetCurLevel(3, LevelType::Underground);
    // Same level number in another world: the tip opened for Sara must not count here.
    EXPECT_FALSE(Data::isOpenTips(TipsType::tip1));
    Data::OpenTips(TipsType::tip2);
    EXPECT_EQ(stored("3UndergroundTIPS2"), 1);
}

TEST_F(DataTest, HighestPassedGrowsByOneOnlyWhenReached) {
    struct Case {
        int count, passed, current, after;
    };
    // The highest passed level rises when the current level is above it, and by one however large
    // the gap: 2 passed at level 5 gives 3, not 5. An equal or lower current level changes
    // nothing.
    const Case cases[] = {
        {20, 19, 20, 20},  // the last level
        {20, 2, 5, 3},     // ahead of the highest passed: one more
        {20, 5, 3, 5},     // replaying an earlier level
        {20, 2, 2, 2},     // not reached yet
        {20, 20, 20, 20},  // never beyond the count
    };
    for (const Case& c : cases) {
        // The count goes first because reads are clamped to it. With the default of 6, a stored 19
        // could not be read back.
        Data::SetMaxLevel(c.count, LevelType::Sara);
        Data::SetMaxPassLevel(c.passed, LevelType::Sara);
        Data::SetCurLevel(c.current, LevelType::Sara);
        Data::UpMaxPassLevel(LevelType::Sara);
        EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), c.after) << c.passed << " at " << c.current;
    }
}

TEST_F(DataTest, CurrentLevelStepsWhileWithinTheCount) {
    Data::SetMaxLevel(20, LevelType::Underground);
    // Past the count (the loader moves on to the next world before that) it
    // is stored, and read back repaired.
    for (auto [from, after] : {std::pair{5, 6}, {20, 21}}) {
        Data::SetCurLevel(from, LevelType::Underground);
        Data::UpCurLevel(LevelType::Underground);
        // Checks the raw value, because GetCurLevel would already have turned 21 back into 20.
        EXPECT_EQ(stored("UndergroundCUR_LEVEL"), after) << from;
    }
    EXPECT_EQ(Data::GetCurLevel(LevelType::Underground), 20);
}

TEST_F(DataTest, WorldTitles) {
    EXPECT_EQ(Data::GetTypeTitle(LevelType::Sara), "Desert Island");
    EXPECT_EQ(Data::GetTypeTitle(LevelType::Underground), "Underground");
    EXPECT_EQ(Data::GetTypeTitle(LevelType::UnderSea), "Undersea");
    EXPECT_EQ(Data::GetTypeTitle(LevelType::None), "Coming Soon");
    // A number outside the enum does not fall back to the title that None has.
    EXPECT_EQ(Data::GetTypeTitle(static_cast<LevelType>(8)), "");
}

TEST_F(DataTest, TipBodiesMapWorldLevelAndKindToTextIds) {
    // Fills every id the three worlds use, so a wrong id shows up as a wrong text and not as a
    // missing one.
    for (int id = 1; id <= 160; ++id) StringClass::stringDict[id] = "text" + std::to_string(id);
    struct Case {
        LevelType world;
        int level;
        TipsType kind;
        const char* text;
    };
    // Each level takes four consecutive ids: title, tip1, tip2, end text. Sara's 20 levels fill 1
    // to 80, Underground's 12 fill 81 to 128 and UnderSea's 8 fill 129 to 160. Underground level
    // 12's end text is 80 + 11 * 4 + 4 = 128, while UnderSea level 9's title would be 161.
    const Case cases[] = {
        {LevelType::Sara, 1, TipsType::title, "text1"},       {LevelType::Sara, 1, TipsType::tip1, "text2"},
        {LevelType::Sara, 1, TipsType::tip2, "text3"},        {LevelType::Sara, 1, TipsType::endTxt, "text4"},
        {LevelType::Sara, 20, TipsType::endTxt, "text80"},    {LevelType::Underground, 1, TipsType::title, "text81"},
        {LevelType::Underground, 2, TipsType::title, "text85"},
        {LevelType::Underground, 12, TipsType::endTxt, "text128"},
        {LevelType::UnderSea, 1, TipsType::title, "text129"}, {LevelType::UnderSea, 8, TipsType::endTxt, "text160"},
        {LevelType::UnderSea, 9, TipsType::title, "no tips"},  // past the table
        {LevelType::Sara, 0, TipsType::title, "no tips"},      // id -3: no entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(Data::GetTipBody(c.world, c.level, c.kind), c.text)
            << LevelTypeName(c.world) << " " << c.level << " " << static_cast<int>(c.kind);
    // An id outside the table gives the fallback text without logging an error.
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(DataTest, TipBodyOfAnUnknownWorldOrKindLogsAndUsesZero) {
    for (int id = 1; id <= 160; ++id) StringClass::stringDict[id] = "text" + std::to_string(id);
    // An unknown world adds no offset, so level 2's title is 4 + 1 = 5, the same id as in Sara.
    EXPECT_EQ(Data::GetTipBody(LevelType::None, 2, TipsType::title), "text5");
    EXPECT_EQ(tp.log.errors, std::vector<std::string>{"关卡类型错误"});
    // An unknown kind adds 0 to level 2's base of 4, which lands on the end text of level 1.
    EXPECT_EQ(Data::GetTipBody(LevelType::Sara, 2, static_cast<TipsType>(7)), "text4");
    EXPECT_EQ(tp.log.errors.back(), "类型错误");
}

TEST_F(DataTest, TipBodyWithoutATableOrWithAGapIsNoTips) {
    EXPECT_EQ(Data::GetTipBody(LevelType::Sara, 1, TipsType::title), "no tips");
    // Id 3 is left out on purpose while id 4 is present: a gap affects its own text and not the
    // ones after it.
    StringClass::stringDict = {{1, "a"}, {2, "b"}, {4, "d"}, {5, "e"}};
    EXPECT_EQ(Data::GetTipBody(LevelType::Sara, 1, TipsType::tip2), "no tips");  // id 3 missing
    EXPECT_EQ(Data::GetTipBody(LevelType::Sara, 1, TipsType::endTxt), "d");
}

// A value no build of the game writes (a damaged or edited store, a level
// number from --play of an older build) must not strand the player: it is
// read back in range, and stored so, with one line naming the key.
TEST_F(DataTest, OutOfRangeStoredValuesAreRepairedWhenRead) {
    struct Case {
        const char* key;
        int32_t stored;
        // Holding the getter as a callable lets one table cover levels, flags and coins.
        std::function<int()> read;
        int32_t repaired;
    };
    // Levels move to the nearest bound: 1 to 20 for the current level, 0 to 20 for the highest
    // passed. A flag other than 0 or 1 becomes 0, so a damaged lock value leaves the world closed.
    // A negative balance becomes 0.
    const Case cases[] = {
        {"SaraCUR_LEVEL", 21, [] { return Data::GetCurLevel(LevelType::Sara); }, 20},
        {"SaraCUR_LEVEL", 0, [] { return Data::GetCurLevel(LevelType::Sara); }, 1},
        {"SaraCUR_LEVEL", -5, [] { return Data::GetCurLevel(LevelType::Sara); }, 1},
        {"SaraCUR_LEVEL", 1000000000, [] { return Data::GetCurLevel(LevelType::Sara); }, 20},
        {"SaraMAXPASS_LEVEL", 25, [] { return Data::GetMaxPassLevel(LevelType::Sara); }, 20},
        {"SaraMAXPASS_LEVEL", -1, [] { return Data::GetMaxPassLevel(LevelType::Sara); }, 0},
        {"LOCKUnderground", 7, [] { return static_cast<int>(Data::IsLockType(LevelType::Underground)); }, 0},
        {"LOCKUnderground", -1, [] { return static_cast<int>(Data::IsLockType(LevelType::Underground)); }, 0},
        {"COIN", -40, [] { return Data::GetCoin(); }, 0},
    };
    // Sets the upper bound of 20 that the table's repaired levels depend on.
    Data::SetMaxLevel(20, LevelType::Sara);
    for (const Case& c : cases) {
        tp.log.lines.clear();
        tp.log.errors.clear();
        tp.store.set(c.key, c.stored);
        EXPECT_EQ(c.read(), c.repaired) << c.key << " " << c.stored;
        EXPECT_EQ(stored(c.key), c.repaired) << c.key << " " << c.stored;
        ASSERT_EQ(tp.log.errors.size(), 1u) << c.key << " " << c.stored;
        EXPECT_NE(tp.log.errors[0].find(c.key), std::string::npos) << tp.log.errors[0];
        // The second read finds the repaired value already stored, so it must not log again.
        EXPECT_EQ(c.read(), c.repaired);
        EXPECT_EQ(tp.log.errors.size(), 1u) << "repaired once";
    }
    // What lies in range is read as it is, and nothing is written.
    tp.log.lines.clear();
    tp.store.batches.clear();
    tp.store.set("SaraCUR_LEVEL", 20);
    // Coins have no cap below the largest 32-bit value, so this counts as in range.
    tp.store.set("COIN", INT32_MAX);
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 20);
    EXPECT_EQ(Data::GetCoin(), INT32_MAX);
    // The two batches are the test's own set calls; a repair would have added another.
    EXPECT_EQ(tp.store.batches.size(), 2u);
    EXPECT_TRUE(tp.log.lines.empty());
}

// A purchase reaches the store as one transaction: the coins and what they
// bought, or nothing at all.
TEST_F(DataTest, PurchasesAndCreditsAreStoredAsOneBatch) {
    using Writes = engine::KeyValueStore::Writes;
    Data::SetCurType(LevelType::Sara);
    Data::SetCurLevel(3, LevelType::Sara);
    tp.store.set("COIN", 60);
    // Setting up the test was recorded as batches too, so the list is emptied before the purchases
    // are counted.
    tp.store.batches.clear();

    EXPECT_TRUE(Data::BuyTip(TipsType::tip1));
    EXPECT_TRUE(Data::BuyTip(TipsType::tip2));
    EXPECT_FALSE(Data::BuyTip(TipsType::title));  // not for sale
    // 60 - 20 leaves 40 and 40 - 30 leaves 10. Payment and tip share one batch per purchase, and
    // the refused title adds none.
    EXPECT_EQ(tp.store.batches, (std::vector<Writes>{{{"COIN", 40}, {"3SaraTIPS1", 1}}, {{"COIN", 10}, {"3SaraTIPS2", 1}}}));
    tp.store.batches.clear();
    EXPECT_FALSE(Data::BuyTip(TipsType::tip2));  // 10 coins left
    EXPECT_TRUE(tp.store.batches.empty());

    // Reads inside a batch see its writes; only the outermost stores them.
    {
        // Writes are held back until this object goes out of scope at the closing brace.
        Data::Batch outer;
        EXPECT_TRUE(Data::UpCoin(CoinType::video));
        {
            Data::Batch inner;
            Data::SetCurLevel(Data::GetCurLevel(LevelType::Sara) + 1, LevelType::Sara);
            Data::SetMaxPassLevel(3, LevelType::Sara);
        }
        // 10 + 20 = 30 is visible through Data while the store still holds 10. The inner batch has
        // already ended here, yet nothing has been stored.
        EXPECT_EQ(Data::GetCoin(), 30);
        EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 4);
        EXPECT_TRUE(tp.store.batches.empty());
        EXPECT_EQ(stored("COIN"), 10);
    }
    // Ending the outer batch stores the writes of both levels together, as a single entry.
    EXPECT_EQ(tp.store.batches,
              (std::vector<Writes>{{{"COIN", 30}, {"SaraCUR_LEVEL", 4}, {"SaraMAXPASS_LEVEL", 3}}}));
}
