// The monkey let loose in every built level of each world: seeded random
// input from that level on, the game's invariants checked after every frame.
// (A long run is one command: rescue-tales --headless --monkey 1000000 --seed 1.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data.h"
#include "levels/level_catalogue.h"
#include "temp_dir.h"

namespace {

constexpr int kEventsPerLevel = 100;

struct BuiltLevel {
    LevelType world;
    int level;
    std::string name() const { return LevelTypeName(world) + ":" + std::to_string(level); }
};

// The levels with a walkthrough: those that are built.
std::vector<BuiltLevel> builtLevels() {
    std::vector<BuiltLevel> out;
    for (LevelType world : LevelCatalogue::kWorlds)
        for (int level = 1; level <= 20; ++level)
            if (std::filesystem::exists(std::string(RT_SOURCE_DIR "/assets/") + LevelCatalogue::walkthroughPath(world, level)))
                out.push_back({world, level});
    return out;
}

class Monkey : public ::testing::TestWithParam<BuiltLevel> {};

TEST_P(Monkey, BreaksNoInvariantFromThisLevelOn) {
    const char* app = std::getenv("RT_APP");
    if (!app) GTEST_SKIP() << "RT_APP is not set (ctest sets it)";
    platform_tests::TempDir dir;
    const BuiltLevel& at = GetParam();
    std::string command = std::string("'") + app + "' --headless --store :memory: --play " + at.name() + " --monkey " +
                          std::to_string(kEventsPerLevel) + " --seed " + std::to_string(at.level) + " >/dev/null 2>'" +
                          dir.file("err") + "'";
    int status = std::system(command.c_str());
    std::string err = platform_tests::readFile(dir.file("err"));
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
    EXPECT_NE(err.find("no invariant broken"), std::string::npos) << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
}

INSTANTIATE_TEST_SUITE_P(EachBuiltLevel, Monkey, ::testing::ValuesIn(builtLevels()), [](const auto& info) {
    return LevelTypeName(info.param.world) + std::to_string(info.param.level);
});

}  // namespace
