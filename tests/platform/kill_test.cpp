// The game killed at random moments while it buys tips, skips levels and
// is credited passed ones: each time the store reopens, passes SQLite's
// integrity check and holds exactly the progress of a whole number of those
// steps, none of them half done, and none that had returned lost.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/data.h"
#include "levels/level_catalogue.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/store/sqlite_store.h"
#include "support/test_platform.h"
#include "temp_dir.h"
#include "ui/game_pass_panel.h"
#include "ui/game_ui.h"

namespace {

using Progress = std::map<std::string, int32_t>;

constexpr int kKills = 60;
constexpr int32_t kStartCoins = 1000000;
constexpr int kWorldSizes[] = {20, 12, 8};
constexpr const char* kWorldNames[] = {"Sara", "Underground", "UnderSea"};
constexpr int kLap = 40;  // every level of every world, once

// Where the lap stands: before the level at `position` (0 .. 40), with
// `tips` (0 .. 2) of that level bought. Step s = 3 * position + tips.
struct Place {
    int position = 0, tips = 0;
};
Place placeOf(int step) { return {step / 3, step % 3}; }

// What the store holds after `step` whole steps: for each level, its first
// tip, its second tip, then the step to the next level, which is a paid skip
// from the levels at even positions and a passed level's credit from the others.
Progress expectedAfter(int step) {
    Place at = placeOf(step);
    int skips = (at.position + 1) / 2;
    Progress p{{"COIN", kStartCoins - 50 * at.position - 40 * skips - (at.tips >= 1 ? 20 : 0) - (at.tips >= 2 ? 30 : 0)},
               {"LOCKSara", 1}};
    int first = 0;
    for (int w = 0; w < 3; ++w) {
        std::string name = kWorldNames[w];
        int reached = std::min(std::max(at.position - first, -1), kWorldSizes[w]);  // levels of w passed; -1: not entered
        if (w > 0 && reached >= 0) p["LOCK" + name] = 1;
        if (reached >= 0 || w == 0) p[name + "CUR_LEVEL"] = std::min(std::max(reached, 0) + 1, kWorldSizes[w]);
        if (reached > 0) p[name + "MAXPASS_LEVEL"] = reached;
        for (int level = 1; level <= std::max(reached, 0); ++level) {
            p[std::to_string(level) + name + "TIPS1"] = 1;
            p[std::to_string(level) + name + "TIPS2"] = 1;
        }
        if (reached >= 0 && reached < kWorldSizes[w]) {
            if (at.tips >= 1) p[std::to_string(reached + 1) + name + "TIPS1"] = 1;
            if (at.tips >= 2) p[std::to_string(reached + 1) + name + "TIPS2"] = 1;
            p["CUR_TYPE"] = w + 1;
        }
        first += kWorldSizes[w];
    }
    if (at.position == kLap) {  // after the last Undersea level: Desert Island from its start
        p["CUR_TYPE"] = 1;
        p["SaraCUR_LEVEL"] = 1;
    }
    return p;
}

// The progress keys of a store: all but the level counts and the switches.
Progress progressOf(engine::KeyValueStore& store) {
    Progress p;
    for (auto& [key, value] : store.all()) {
        bool count = key.size() > 9 && key.compare(key.size() - 9, 9, "MAX_LEVEL") == 0 &&
                     key.find("MAXPASS") == std::string::npos;
        if (!count && key != "SoundOn" && key != "VibratorEnable") p[key] = value;
    }
    return p;
}

std::string shown(const Progress& p) {
    std::ostringstream out;
    for (auto& [key, value] : p) out << key << "=" << value << " ";
    return out.str();
}

// The child: the real game on the store, driven through the HUD's and the
// level-passed panel's own handlers. One byte down the pipe when booted, one
// after each step has returned.
[[noreturn]] void playUntilKilled(const std::string& path, int fd) {
    std::ostringstream quiet;
    platform::HostServices::Config config;
    config.storePath = path;
    config.info = config.errors = &quiet;
    std::string error;
    auto services = platform::HostServices::open(config, &error);
    if (!services) _exit(10);
    platform::HeadlessHost host(services->platform());
    if (!host.boot(&error)) _exit(11);
    auto tell = [fd](char c) {
        if (write(fd, &c, 1) != 1) _exit(12);
    };
    tell('R');
    engine::Node* hudNode = host.scene().root().findPath("Main/UIManager/GameUI");
    engine::Node* panelNode = host.scene().root().findPath("Main/UIManager/NextUI/GamePassPanel");
    GameUI* hud = hudNode ? hudNode->behaviour<GameUI>() : nullptr;
    GamePassPanel* panel = panelNode ? panelNode->behaviour<GamePassPanel>() : nullptr;
    if (!hud || !panel) _exit(13);
    engine::KeyValueStore& store = services->store();
    // Back where the store says, as the level-select grid would start it.
    LevelType world = Data::GetCurType();
    LevelCatalogue::startLevel(world, Data::GetCurLevel(world));
    host.run(3);
    for (;;) {
        if (store.getOr("UnderSeaMAXPASS_LEVEL", 0) == 8) _exit(0);  // the lap is done
        world = Data::GetCurType();
        int position = 0;
        for (int w = 0; w < static_cast<int>(world); ++w) position += kWorldSizes[w];
        position += Data::GetCurLevel(world) - 1;
        if (!Data::isOpenTips(TipsType::tip1)) hud->_OnOneTipsBtn();
        else if (!Data::isOpenTips(TipsType::tip2)) hud->_OnTwoTipsBtn();
        else if (position % 2 == 0) hud->_OnNextBtn();
        else panel->_NextLeveL();
        tell('o');
        host.frame();
    }
}

// A fresh lap: the coins to pay for it and Desert Island as the game opens it.
void seed(const std::string& path) {
    std::filesystem::remove(path);
    testing_support::RecordingLog log;
    std::string error;
    auto store = platform::SqliteStore::open(path, log, &error);
    ASSERT_TRUE(store) << error;
    store->write({{"COIN", kStartCoins}, {"CUR_TYPE", 1}, {"LOCKSara", 1}, {"SaraCUR_LEVEL", 1}});
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(KillTest, EachStepIsStoredWholeOrNotAtAllWhateverTheMomentOfTheKill) {
    platform_tests::TempDir dir;
    std::string path = dir.file("progress.sqlite");
    ASSERT_NO_FATAL_FAILURE(seed(path));
    // Each expected state differs from the next one, so a store matches one step at most.
    std::map<Progress, int> stepOf;
    for (int step = 0; step <= 3 * kLap; step += (placeOf(step).position == kLap ? 3 : 1)) stepOf[expectedAfter(step)] = step;
    ASSERT_EQ(stepOf.size(), 3u * kLap + 1);

    std::mt19937 random(18);
    int kills = 0, laps = 0, steps = 0;
    int before = 0;  // the step the store stood at when the child started
    while (kills < kKills) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            playUntilKilled(path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Mostly once the game runs, now and then while it boots.
        bool duringBoot = random() % 8 == 0;
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (!duringBoot) {
            ASSERT_EQ(poll(&ready, 1, 60000), 1) << "the child did not boot";
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 40000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        int returned = 0;
        for (char c; read(pipeEnds[0], &c, 1) == 1;) returned += c == 'o';
        close(pipeEnds[0]);
        bool lapDone = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(lapDone || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            << "the child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        kills += !lapDone;

        ASSERT_EQ(integrity(path), "ok") << "after kill " << kills;
        testing_support::RecordingLog log;
        std::string error;
        auto store = platform::SqliteStore::open(path, log, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        Progress found = progressOf(*store);
        store.reset();
        auto it = stepOf.find(found);
        ASSERT_NE(it, stepOf.end()) << "after kill " << kills << ", a state no whole step leaves: " << shown(found);
        // Every step that returned is kept; the one under way when killed, whole or not at all.
        EXPECT_GE(it->second, before + returned) << "after kill " << kills;
        EXPECT_LE(it->second, before + returned + 1) << "after kill " << kills;
        steps += it->second - before;
        before = it->second;
        if (placeOf(before).position == kLap) {
            ++laps;
            ASSERT_NO_FATAL_FAILURE(seed(path));
            before = 0;
        }
    }
    EXPECT_GE(steps, kKills) << "the kills came while the game was stepping";
    RecordProperty("steps", steps);
    RecordProperty("laps", laps);
}

}  // namespace
