/*
 * Opens the desktop's set of services and checks what it hands out: the store chosen by path, the
 * resources, and the audio and haptics that record their calls. The fixture supplies a temporary
 * directory, a map in place of the environment and string streams for the log. Tests change the
 * map or the path, then open the services and look at the result. The log's line format is tested
 * on its own at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/host/host_services.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace {

using platform::HostServices;

class HostServicesTest : public ::testing::Test {
protected:
    std::unique_ptr<HostServices> open(const std::string& storePath) {
        HostServices::Config config;
        config.storePath = storePath;
        config.info = &info;
        config.errors = &errors;
        // The lookup reads the fixture's map through `this`, so the services must not outlive the
        // fixture.
        config.env = [this](const std::string& name) {
            auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        };
        std::string error;
        auto services = HostServices::open(config, &error);
        EXPECT_TRUE(services) << error;
        return services;
    }

    // Declared before `env`, whose initial values are paths inside this directory; members are
    // initialised in the order they are declared.
    platform_tests::TempDir dir;
    std::map<std::string, std::string> env{{"XDG_DATA_HOME", dir.file("data")}, {"HOME", dir.file("home")}};
    std::ostringstream info, errors;
};

TEST_F(HostServicesTest, TheStoreIsChosenByItsPath) {
    auto memory = open(":memory:");
    EXPECT_TRUE(dynamic_cast<platform::MemoryStore*>(&memory->store()));

    auto file = open(dir.file("mine.sqlite"));
    EXPECT_TRUE(dynamic_cast<platform::SqliteStore*>(&file->store()));
    EXPECT_TRUE(std::filesystem::exists(dir.file("mine.sqlite")));

    // An empty path means the default file in the data folder, which XDG_DATA_HOME places inside
    // the temporary directory.
    auto byDefault = open("");
    EXPECT_EQ(byDefault->storePath(), dir.file("data") + "/rescue-tales/progress.sqlite");
    EXPECT_TRUE(std::filesystem::exists(byDefault->storePath()));
}

TEST_F(HostServicesTest, PlatformHandsOutEveryService) {
    // Points the resources at the temporary directory, where hello.txt is written.
    env["RT_ASSETS"] = dir.path();
    dir.write("hello.txt", "hi");
    auto services = open(":memory:");
    engine::Platform p = services->platform();
    EXPECT_EQ(p.resources->readText("hello.txt"), "hi");
    EXPECT_EQ(p.store, &services->store());
    EXPECT_TRUE(p.log && p.clock && p.system && p.xml && p.audio && p.haptics);
    // There is no advertising service here, so code using the platform must expect a null one.
    EXPECT_FALSE(p.ads);
    EXPECT_GE(p.clock->today().year, 2024);

    p.haptics->pulse(engine::HapticKind::HeavyImpact);
    // Playing returns a channel that later calls refer to; the recorder then shows the single
    // channel with its volume lowered from 1 to 0.
    int channel = p.audio->play("music_loop", true, 1);
    p.audio->setVolume(channel, 0);
    EXPECT_EQ(services->hapticRecorder().pulses(), std::vector<engine::HapticKind>{engine::HapticKind::HeavyImpact});
    ASSERT_EQ(services->audioRecorder().channels().size(), 1u);
    EXPECT_EQ(services->audioRecorder().channels()[0].volume, 0);
}

TEST_F(HostServicesTest, AnUnopenableStoreIsAnErrorNamingIt) {
    HostServices::Config config;
    // SQLite creates a missing file but not a missing folder, so opening fails.
    config.storePath = dir.file("missing/progress.sqlite");
    std::string error;
    EXPECT_FALSE(HostServices::open(config, &error));
    EXPECT_NE(error.find(config.storePath), std::string::npos) << error;
}

TEST(StreamLog, OneLinePerCallAndErrorsPrefixed) {
    std::ostringstream info, errors;
    platform::StreamLog log(info, errors);
    log.info("加载关卡！");
    // A line break inside a message is written as a backslash and an n, which keeps one call on
    // one line.
    log.info("two\nlines");
    log.error("金币不足");
    EXPECT_EQ(info.str(), "加载关卡！\ntwo\\nlines\n");
    EXPECT_EQ(errors.str(), "ERROR 金币不足\n");
}

}  // namespace
