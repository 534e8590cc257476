// The program itself, run as a user or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/store/sqlite_store.h"
#include "support/test_platform.h"
#include "temp_dir.h"

namespace {

// Starts the real program through a shell and judges it by its exit code, stdout and stderr. Each
// run sends both streams to files in the test's temporary folder and reads them back into an
// Outcome, so the next run of the same test overwrites those files but not the Outcome. Tests that
// need one run to see what another left share a store file, while the others mostly use :memory:.
// Where the program's state matters, the JSON printed by --dump is parsed and compared.
struct Outcome {
    int code = -1;
    std::string out, err;
};

class AppTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so run() is not reached with an empty
    // program path.
    void SetUp() override {
        const char* app = std::getenv("RT_APP");
        if (!app) GTEST_SKIP() << "RT_APP is not set (ctest sets it)";
        app_ = app;
    }

    // The shell reads the leading NAME='value' words as environment for this one command. A space
    // is put before XDG_DATA_HOME but none between env and environment, so env must end in a space
    // if both are used. Arguments are wrapped in single quotes and must not contain one.
    Outcome run(const std::vector<std::string>& args, const std::string& environment = "") {
        // XDG_DATA_HOME keeps a default store inside the test's folder.
        std::string command = env + environment + " XDG_DATA_HOME='" + dir.file("data") + "' '" + app_ + "'";
        for (auto& a : args) command += " '" + a + "'";
        command += " >'" + dir.file("out") + "' 2>'" + dir.file("err") + "'";
        int status = std::system(command.c_str());
        Outcome r;
        // A run that did not exit normally has no exit code to read. It yields -1, which no test
        // expects, so it shows up as a failure.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = platform_tests::readFile(dir.file("out"));
        r.err = platform_tests::readFile(dir.file("err"));
        return r;
    }

    // A closing newline adds no empty entry: "a\n" gives one line and an empty text gives none. A
    // size of 1 therefore means exactly one line was printed.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    platform_tests::TempDir dir;
    std::string env;  // "NAME='value' " for the runs
    std::string app_;
};

TEST_F(AppTest, BadCommandLinesExitTwoWithOneLine) {
    // Several rows sit on an edge. 18446744073709551616 is 2^64, one past the largest seed;
    // 99999999999 is all digits but too large for a 32-bit number; 2100 is divisible by 100 but
    // not by 400, so it has no 29 February; 2026-1-05 lacks a digit in its month. In "--script
    // --dump" the second option must not be taken for the file's name.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--fly"}, "unknown option '--fly' (see --help)"},
        {{"level1"}, "unexpected argument 'level1' (see --help)"},
        {{"--headless", "--frames"}, "--frames needs a number of frames"},
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number >= 0, not '-3'"},
        {{"--headless", "--frames", "ten"}, "--frames needs a whole number >= 0, not 'ten'"},
        {{"--headless", "--frames", "99999999999"}, "--frames needs a whole number >= 0, not '99999999999'"},
        {{"--headless", "--store"}, "--store needs a file path or :memory:"},
        {{"--headless", "--script", "--dump"}, "--script needs a file"},
        {{"--screenshot"}, "--screenshot needs a PNG file"},
        {{"--play", "Moon:1"}, "--play needs WORLD:LEVEL, e.g. Sara:3 (worlds: Sara, Underground, UnderSea)"},
        {{"--play", "Sara:0"}, "--play needs WORLD:LEVEL, e.g. Sara:3 (worlds: Sara, Underground, UnderSea)"},
        {{"--headless", "--screenshot", "a.png"}, "--headless and --screenshot exclude each other"},
        {{"--dump"}, "--dump needs --headless"},
        {{"--headless", "--autoplay", "lose"}, "--autoplay needs --play WORLD:LEVEL"},
        {{"--headless", "--seed"}, "--seed needs a number"},
        {{"--headless", "--seed", "-1"}, "--seed needs a whole number from 0 to 2^64 - 1, not '-1'"},
        {{"--headless", "--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 2^64 - 1, not '18446744073709551616'"},
        {{"--headless", "--date"}, "--date needs a date YYYY-MM-DD"},
        {{"--headless", "--date", "2026-02-30"}, "--date needs a real date YYYY-MM-DD, not '2026-02-30'"},
        {{"--headless", "--date", "2100-02-29"}, "--date needs a real date YYYY-MM-DD, not '2100-02-29'"},
        {{"--headless", "--date", "2026-13-01"}, "--date needs a real date YYYY-MM-DD, not '2026-13-01'"},
        {{"--headless", "--date", "2026-1-05"}, "--date needs a real date YYYY-MM-DD, not '2026-1-05'"},
        {{"--screenshot", "a.png", "--date", "today"}, "--date needs a real date YYYY-MM-DD, not 'today'"},
        {{"--gallery", "--play", "Sara:1"}, "--gallery and --play exclude each other: the gallery has no levels"},
        {{"--verify-levels"}, "--verify-levels goes with --headless and at most --seed, --date and --no-ads"},
        {{"--headless", "--verify-levels", "--play", "Sara:1"},
         "--verify-levels goes with --headless and at most --seed, --date and --no-ads"},
        {{"--headless", "--verify-levels", "--store", "p.sqlite"},
         "--verify-levels goes with --headless and at most --seed, --date and --no-ads"},
    };
    for (auto& [args, reason] : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << args[0];
        // Comparing the whole of stderr, newline included, also proves that nothing else was
        // printed there.
        EXPECT_EQ(r.err, "rescue-tales: " + reason + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(AppTest, HelpListsTheOptions) {
    // Help that was asked for is a success, so it comes on stdout with code 0. Just the option
    // names are looked for, which leaves the wording free to change.
    Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--frames", "--store", "--script", "--dump", "--screenshot"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(AppTest, HeadlessDumpIsOneJsonObjectOnStdout) {
    Outcome r = run({"--headless", "--store", ":memory:", "--frames", "5", "--dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(lines(r.out).size(), 1u) << r.out;
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // fails the is_object check below instead of ending the test with a throw.
    auto dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << r.out;
    for (const char* key : {"state", "screen", "world"}) EXPECT_TRUE(dump[key].is_string()) << key;
    for (const char* key : {"level", "coins"}) EXPECT_TRUE(dump[key].is_number_integer()) << key;
    EXPECT_EQ(dump["state"], "None");
    EXPECT_EQ(dump["screen"], "StartUI");
    EXPECT_EQ(dump["coins"], 0);
    // A store that starts empty already holds the size of each world after boot: 20 + 12 + 8
    // levels, the 40 that --verify-levels reports on further down.
    EXPECT_EQ(dump["store"]["SaraMAX_LEVEL"], 20);
    EXPECT_EQ(dump["store"]["UndergroundMAX_LEVEL"], 12);
    EXPECT_EQ(dump["store"]["UnderSeaMAX_LEVEL"], 8);
    EXPECT_EQ(dump["store"]["LOCKSara"], 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data")));  // :memory: touches no file
}

TEST_F(AppTest, TheStoreFileKeepsWhatARunWrote) {
    std::string store = dir.file("progress.sqlite");
    Outcome first = run({"--headless", "--store", store, "--frames", "2", "--dump"});
    ASSERT_EQ(first.code, 0) << first.err;
    // With 0 frames the second run has no play of its own to add, so its dump shows what the first
    // run left in the file.
    Outcome second = run({"--headless", "--store", store, "--frames", "0", "--dump"});
    ASSERT_EQ(second.code, 0) << second.err;
    auto a = nlohmann::json::parse(first.out), b = nlohmann::json::parse(second.out);
    // Two empty stores would also compare equal, so the first must be shown to hold something.
    EXPECT_FALSE(a["store"].empty());
    EXPECT_EQ(a["store"], b["store"]);

    // Without --store the data folder holds the progress.
    ASSERT_EQ(run({"--headless", "--frames", "1"}).code, 0);
    // The folder comes from the XDG_DATA_HOME that run() sets, so the default store lands in the
    // test's folder and not in the user's own.
    EXPECT_TRUE(std::filesystem::exists(dir.file("data") + "/rescue-tales/progress.sqlite"));
}

TEST_F(AppTest, ScriptsRunBeforeTheFramesAndAFailedStepExitsThree) {
    // The steps may stand in an object under "steps", as here, or in a bare array, as in the
    // failing script below.
    std::string good = dir.write("good.json", R"({"steps": [{"wait": 0.1}, {"tilt": [0, 0, -1]}]})");
    Outcome ok = run({"--headless", "--store", ":memory:", "--script", good});
    EXPECT_EQ(ok.code, 0) << ok.err;

    std::string bad = dir.write("bad.json", R"([{"wait": 0.1}, {"tap": "Main/UIManager/NoSuchButton"}])");
    Outcome failed = run({"--headless", "--store", ":memory:", "--script", bad, "--dump"});
    EXPECT_EQ(failed.code, 3);
    std::vector<std::string> errorLines;
    // Other output may share stderr, so just the lines that start with the program's name are
    // counted as its error.
    for (auto& line : lines(failed.err))
        if (line.rfind("rescue-tales:", 0) == 0) errorLines.push_back(line);
    ASSERT_EQ(errorLines.size(), 1u) << failed.err;
    // Steps are counted from 1: the wait is step 1 and the tap on the absent button is step 2. The
    // message repeats the step as compact JSON.
    EXPECT_EQ(errorLines[0], "rescue-tales: script " + bad +
                                 R"(: step 2 {"tap":"Main/UIManager/NoSuchButton"}: no node "Main/UIManager/NoSuchButton")");
    EXPECT_TRUE(nlohmann::json::parse(failed.out, nullptr, false).is_object()) << "the dump still comes";
}

TEST_F(AppTest, UnusableScriptsExitTwoAndUnusableStoresSix) {
    // This is valid JSON whose step has the wrong type: a tap takes a node's path, not a number.
    std::string broken = dir.write("broken.json", "[{\"tap\": 3}]");
    // 100000 nested arrays are far past the limit of 100 levels that the message names. The run
    // must end with an ordinary error line and code 2, not by running out of stack.
    std::string deep = dir.write("deep.json", "[{\"wait\": " + std::string(100000, '[') + std::string(100000, ']') + "}]");
    // The deep script and the store that cannot be opened are each tried with --headless and with
    // --screenshot, so both ways of running must agree on the code. The folder no/such/folder is
    // not created by this test.
    for (const auto& [args, code] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{"--headless", "--store", ":memory:", "--script", dir.file("absent.json")}, 2},
             {{"--headless", "--store", ":memory:", "--script", broken}, 2},
             {{"--headless", "--store", ":memory:", "--script", deep}, 2},
             {{"--screenshot", dir.file("s.png"), "--store", ":memory:", "--script", deep}, 2},
             {{"--headless", "--store", dir.file("no/such/folder/p.sqlite")}, 6},
             {{"--screenshot", dir.file("s.png"), "--store", dir.file("no/such/folder/p.sqlite")}, 6},
         }) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, code) << args.back();
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        // rfind with position 0 can match just at the start, so a result of 0 means the line
        // begins with this text.
        EXPECT_EQ(r.err.rfind("rescue-tales: ", 0), 0u) << r.err;
    }
    EXPECT_NE(run({"--headless", "--store", ":memory:", "--script", deep}).err.find("nested deeper than 100 levels"),
              std::string::npos);
    Outcome help = run({"--help"});
    for (const char* code : {"1 could not run", "2 bad command line", "5 --monkey broke an invariant",
                             "6 the progress store cannot be opened or written"})
        EXPECT_NE(help.out.find(code), std::string::npos) << code;
}

// --play Sara:21 once stored level 21, and no tap could reach Desert Island again.
TEST_F(AppTest, PlayRefusesALevelOutsideItsWorldAndStoresNothingOfIt) {
    std::string store = dir.file("p.sqlite");
    Outcome r = run({"--headless", "--store", store, "--play", "Sara:21", "--frames", "2"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "rescue-tales: --play Sara:21: Desert Island has 20 levels (Sara:1 to Sara:20)\n");
    // A second run on the same file shows what the refused one left behind: the current level of
    // Sara must be absent, not merely corrected.
    Outcome dump = run({"--headless", "--store", store, "--frames", "0", "--dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_FALSE(nlohmann::json::parse(dump.out)["store"].contains("SaraCUR_LEVEL"));
    // UnderSea has 8 levels, so 9 is the first number outside it.
    EXPECT_EQ(run({"--headless", "--store", ":memory:", "--play", "UnderSea:9"}).code, 2);
}

// One store, one game: two games on a file would lose each other's coins.
TEST_F(AppTest, ASecondGameOnTheSameStoreSaysSoAndExitsOne) {
    std::string store = dir.file("p.sqlite");
    testing_support::RecordingLog log;
    std::string error;
    // The test process itself plays the first game by keeping the store open, and the program
    // started next is the second process.
    auto held = platform::SqliteStore::open(store, log, &error);
    ASSERT_TRUE(held) << error;
    Outcome refused = run({"--headless", "--store", store, "--frames", "1"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "rescue-tales: progress store " + store + ": in use by another game process (one store, one game at a time)\n");
    // These two runs must come while the store is still held: they show that the refusal concerns
    // that one file and not every second game.
    EXPECT_EQ(run({"--headless", "--store", dir.file("other.sqlite"), "--frames", "1"}).code, 0);
    EXPECT_EQ(run({"--headless", "--store", ":memory:", "--frames", "1"}).code, 0);
    // Closing the store gives it up, and the same command line that was refused above must now
    // succeed.
    held.reset();
    EXPECT_EQ(run({"--headless", "--store", store, "--frames", "1"}).code, 0);
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
    // On Linux /dev/full can be opened but fails each write as if the disk were full, so this
    // reaches the failure of writing and not that of opening.
    Outcome r = run({"--screenshot", "/dev/full", "--store", ":memory:", "--frames", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.find("Screenshot written"), std::string::npos) << r.out;
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("rescue-tales: cannot write /dev/full: ", 0), 0u) << r.err;
}

// A text of millions of characters in the text table once crashed the font
// library; a label draws its first characters and says so once.
TEST_F(AppTest, AHugeTextTableEntryIsCutWhereItIsDrawn) {
    // The text table is changed in a copy of the assets, which RT_ASSETS points the program to, so
    // the source folder stays as it is.
    std::string assets = dir.file("assets");
    std::filesystem::copy(RT_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    std::string table = platform_tests::readFile(assets + "/Xml/TessivarA.xml");
    // Looks for the entry with id 1 and then for the first English text after it. If the id is
    // missing, the outer search starts at npos and finds nothing either, so the single check below
    // covers both cases.
    size_t title = table.find("text_en=\"", table.find("id=\"1\""));
    ASSERT_NE(title, std::string::npos);
    // The 9 is the length of text_en=" with its opening quote, so start is the first character of
    // the value and end is its closing quote.
    size_t start = title + 9, end = table.find('"', start);
    table.replace(start, end - start, std::string(3500000, 'W'));
    dir.write("assets/Xml/TessivarA.xml", table);
    std::string picture = dir.file("huge.png");
    Outcome r = run({"--screenshot", picture, "--store", ":memory:", "--play", "Sara:1", "--frames", "2"},
                    "LANG=en_US.UTF-8 RT_ASSETS='" + assets + "'");
    // Failure messages print at most 500 bytes of stderr, in case the huge text ends up there.
    EXPECT_EQ(r.code, 0) << r.err.substr(0, 500);
    EXPECT_TRUE(std::filesystem::exists(picture));
    size_t cut = r.err.find("a label's text of 3500000 bytes is cut to its first 2000 characters");
    EXPECT_NE(cut, std::string::npos) << r.err.substr(0, 500);
    // The second search starts one character past the first hit, so finding nothing there means
    // the message came once. The check above has already made sure that there is a first hit.
    EXPECT_EQ(r.err.find("is cut to", r.err.find("is cut to") + 1), std::string::npos) << "said once";
}

// The monkey: the same seed plays the same game; a summary line at the end.
TEST_F(AppTest, TheMonkeyPlaysRepeatablyAndReportsItsFigures) {
    // Plays 100 random events with the given seed, checks the summary line on stderr and returns
    // the dump, so two runs can be compared as whole JSON values.
    auto monkey = [&](const std::string& seed) {
        Outcome r = run({"--headless", "--store", ":memory:", "--monkey", "100", "--seed", seed, "--dump"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("monkey: 100 events, "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(", seed " + seed + ": no invariant broken"), std::string::npos) << r.err;
        return nlohmann::json::parse(r.out, nullptr, false);
    };
    nlohmann::json first = monkey("7");
    EXPECT_EQ(first, monkey("7"));
    EXPECT_EQ(first["seed"], 7);
    // These are refused with one line each: a monkey without --headless, a count that is not a
    // number, and a monkey together with a script.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--monkey", "5"},
                                                                  {"--headless", "--monkey", "many"},
                                                                  {"--headless", "--monkey", "5", "--script", "x.json"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
}

// Each level's walkthrough, played by the program as a player would.
TEST_F(AppTest, AutoplayWinsAndLosesEveryBuiltLevel) {
    struct Case {
        const char* level;
        const char* line;  // "" wins, "lose" loses
        int code;
    };
    // A line that is played to its outcome exits 0. For Underground:1 and UnderSea:6 a request to
    // lose is expected to be refused with 2, the code for a bad command line.
    const Case cases[] = {
        {"Sara:1", "", 0},        {"Sara:1", "lose", 0}, {"Sara:8", "", 0},       {"Sara:8", "lose", 0},
        {"Underground:1", "", 0}, {"UnderSea:6", "", 0}, {"Underground:1", "lose", 2},
        {"UnderSea:6", "lose", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--store", ":memory:", "--play", c.level, "--autoplay"};
        // An empty line adds no argument at all. Passing it on would give the program a quoted
        // empty string as one more argument.
        if (*c.line) args.push_back(c.line);
        Outcome r = run(args);
        EXPECT_EQ(r.code, c.code) << c.level << " " << c.line << ": " << r.err;
    }
}

// One run plays every line; a line that misses its outcome fails that level's
// line alone, and the run's exit code says so.
TEST_F(AppTest, VerifyLevelsPlaysEveryLineAndReportsTheOneThatFails) {
    std::filesystem::copy(RT_SOURCE_DIR "/assets", dir.file("assets"), std::filesystem::copy_options::recursive);
    // The replaced walkthrough waits 0.1 s and touches nothing, so it cannot win within its limit
    // of 1 s. It has no losing line, so it adds exactly one failure.
    dir.write("assets/walkthroughs/Sara/2.json", R"({"timeLimit": 1, "win": [{"wait": 0.1}]})");
    // Set in the fixture's env, so each later run of this test uses the copied assets. The value
    // ends in a space, as run() needs.
    env = "RT_ASSETS='" + dir.file("assets") + "' ";
    Outcome r = run({"--headless", "--verify-levels"});
    EXPECT_EQ(r.code, 4) << r.err;
    std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 41u) << r.out;  // 40 levels, then the total
    // Lines follow the worlds in order: 0 to 19 are Sara, 20 to 31 Underground and 32 to 39
    // UnderSea, so level n of Sara is at n - 1 and UnderSea:8 is the last before the total.
    EXPECT_EQ(out[0].rfind("Sara:1: win ok (", 0), 0u) << out[0];
    EXPECT_NE(out[0].find("; lose ok ("), std::string::npos) << out[0];
    EXPECT_EQ(out[1].rfind("Sara:2: win FAILED (1.", 0), 0u) << out[1];
    EXPECT_NE(out[1].find("the level-passed panel was not shown within 1 s"), std::string::npos) << out[1];
    EXPECT_EQ(out[39].rfind("UnderSea:8: win ok", 0), 0u) << out[39];
    EXPECT_EQ(out[40].rfind("40 levels, ", 0), 0u) << out[40];
    EXPECT_NE(out[40].find(" lines, 1 failed: "), std::string::npos) << out[40];
    for (size_t i = 2; i < 40; ++i) EXPECT_EQ(out[i].find("FAILED"), std::string::npos) << out[i];
}

// With --play the script starts once the level has started, in every mode
// that plays one.
TEST_F(AppTest, PlayThenScriptPlaysTheScriptInTheStartedLevel) {
    // The wait of 4 s leaves time for the level-passed panel, which comes 2 s after the verdict.
    // Without it the dump would be taken before the screen changes to NextUI.
    std::string wins = dir.write("wins.json", R"({"steps": [{"tap": "level/weathercockBtn"}, {"tap": "level/boat/Sail"},
                                                            {"wait": 4}]})");
    // The first step is the same as in the winning script and works. The second names a node the
    // level lacks, so the failure comes in the middle of a started level.
    std::string missing = dir.write("missing.json", R"([{"tap": "level/weathercockBtn"}, {"tap": "level/boat/Oar"}])");

    Outcome won = run({"--headless", "--store", ":memory:", "--play", "Sara:1", "--script", wins, "--dump"});
    ASSERT_EQ(won.code, 0) << won.err;
    EXPECT_EQ(nlohmann::json::parse(won.out)["screen"], "NextUI");

    Outcome failed = run({"--headless", "--store", ":memory:", "--play", "Sara:1", "--script", missing, "--dump"});
    EXPECT_EQ(failed.code, 3);
    // Other lines may come before it, so just the last line of stderr is compared.
    EXPECT_EQ(lines(failed.err).back(),
              "rescue-tales: script " + missing + R"(: step 2 {"tap":"level/boat/Oar"}: no node "level/boat/Oar")");
    // The dump after a failed script shows where it stopped: still in the level and not on the
    // panel.
    EXPECT_EQ(nlohmann::json::parse(failed.out)["screen"], "GameUI");

    std::string picture = dir.file("won.png");
    Outcome shot =
        run({"--screenshot", picture, "--store", ":memory:", "--play", "Sara:1", "--script", wins, "--frames", "0"});
    EXPECT_EQ(shot.code, 0) << shot.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
    // When the script fails, no picture may be written: a file left here could pass for the result
    // of a complete run.
    Outcome shotFailed =
        run({"--screenshot", dir.file("no.png"), "--store", ":memory:", "--play", "Sara:1", "--script", missing});
    EXPECT_EQ(shotFailed.code, 3) << shotFailed.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("no.png")));

    // After a walkthrough's outcome the script goes on from there.
    std::string next = dir.write("next.json", R"([{"tap": "Main/UIManager/NextUI/GamePassPanel/NextBtn"}])");
    Outcome onwards =
        run({"--headless", "--store", ":memory:", "--play", "Sara:1", "--autoplay", "--script", next, "--dump"});
    ASSERT_EQ(onwards.code, 0) << onwards.err;
    // Autoplay wins level 1 and stops with the panel open. The script's tap on the next button
    // then moves the game on, so the dump reports level 2.
    EXPECT_EQ(nlohmann::json::parse(onwards.out)["level"], 2);
}

TEST_F(AppTest, SeedAndDateMakeTwoRunsOfAScriptAlike) {
    // The first tap picks the world's card on the start screen, and the 0.5 s wait lets its level
    // start before the script taps inside it.
    std::string script = dir.write("script.json", R"({"steps": [
        {"tap": "Main/UIManager/StartUI/Carousel/Viewport/Content/DesertIsland"}, {"wait": 0.5},
        {"tap": "level/weathercockBtn"}, {"wait": 0.5}]})");
    auto dumpOf = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--headless", "--store", ":memory:", "--script", script, "--dump"};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out, nullptr, false);
    };
    nlohmann::json first = dumpOf({"--seed", "42", "--date", "2024-02-29"});
    // The same options in the other order must give the same dump. The date is a real leap day,
    // unlike the 2100-02-29 refused above.
    nlohmann::json second = dumpOf({"--date", "2024-02-29", "--seed", "42"});
    EXPECT_EQ(first, second);
    EXPECT_EQ(first["seed"], 42);
    EXPECT_EQ(first["date"], "2024-02-29");
    EXPECT_EQ(first["screen"], "GameUI") << "the card's tap started the level the script played in";
    EXPECT_EQ(dumpOf({})["seed"], 1) << "headless runs repeat unless told otherwise";
}

TEST_F(AppTest, PlayStartsTheLevelAsTheGridWould) {
    // The store is empty, so none of the levels before 8 has been passed, and --play must start it
    // all the same.
    Outcome r = run({"--headless", "--store", ":memory:", "--play", "Sara:8", "--frames", "5", "--dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["state"], "Start");
    EXPECT_EQ(dump["screen"], "GameUI");
    EXPECT_EQ(dump["world"], "Sara");
    EXPECT_EQ(dump["level"], 8);
}

TEST_F(AppTest, TheGalleryRepeatsARunWithTheSameSeedAndShowsItsStroke) {
    const std::string stroke = RT_SOURCE_DIR "/assets/gallery/stroke.json";
    auto dumpOf = [&](const char* seed) {
        Outcome r = run({"--headless", "--gallery", "--store", ":memory:", "--seed", seed, "--script", stroke, "--dump"});
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out, nullptr, false);
    };
    nlohmann::json first = dumpOf("7"), second = dumpOf("7");
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first.contains("gallery")) << first.dump();
    const nlohmann::json& lines = first["gallery"]["lines"];
    ASSERT_EQ(lines.size(), 1u) << "the stroke is still being drawn";
    EXPECT_GT(lines[0]["points"].get<int>(), 10);
    // A stroke of n points is joined by n - 1 segments, so 11 points go with 10 segments.
    EXPECT_EQ(lines[0]["points"].get<int>(), lines[0]["segments"].get<int>() + 1);
    const char* shark = "Gallery/Creatures/SharkLane/Shark";
    // Equal dumps alone would not show that the seed is used at all. A different seed must
    // therefore put the shark somewhere else after the same script.
    EXPECT_NE(dumpOf("8")["gallery"]["props"][shark]["pos"], first["gallery"]["props"][shark]["pos"])
        << "the shark's pace comes from the seed";

    std::string picture = dir.file("gallery.png");
    Outcome shot = run({"--gallery", "--screenshot", picture, "--store", ":memory:", "--frames", "3"});
    EXPECT_EQ(shot.code, 0) << shot.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace

namespace {

// Each --timings line as its name and milliseconds, in the order printed.
std::vector<std::pair<std::string, long>> timingLines(const std::string& err) {
    std::vector<std::pair<std::string, long>> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        // A line counts as a timing if it has ": " in it, ends in " ms" and holds nothing but
        // digits in between. Other stderr output is passed over.
        auto colon = line.find(": ");
        if (colon == std::string::npos || !line.ends_with(" ms")) continue;
        // The 5 is the two characters of ": " plus the three of " ms". For "boot: 12 ms" the colon
        // is at 4 and the size is 11, so 11 - 4 - 5 = 2 characters are taken from position 6,
        // which gives "12".
        std::string number = line.substr(colon + 2, line.size() - colon - 5);
        // Checked before std::stol, which throws on text without a number.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        out.emplace_back(line.substr(0, colon), std::stol(number));
    }
    return out;
}

TEST_F(AppTest, TimingsEndTheRunOnStderrInEveryHostWithoutAWindow) {
    std::string picture = dir.file("shot.png");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--store", ":memory:", "--frames", "3", "--timings"},
          std::vector<std::string>{"--screenshot", picture, "--store", ":memory:", "--frames", "3", "--timings"}}) {
        Outcome r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        auto t = timingLines(r.err);
        // The names are read by position below, so the count is asserted first: a missing line
        // would otherwise lead to a read past the end.
        ASSERT_EQ(t.size(), 4u) << r.err;
        EXPECT_EQ(t[0].first, "boot");
        EXPECT_EQ(t[1].first, "first frame");
        EXPECT_EQ(t[2].first, "worst frame");
        EXPECT_EQ(t[3].first, "worst frame CPU");
        EXPECT_LE(t[0].second, t[1].second) << "the first frame comes after the boot";
        EXPECT_EQ(r.out.find(" ms\n"), std::string::npos) << "stdout stays the program's own";
    }
    // Without --timings the same kind of run must print no such line.
    EXPECT_TRUE(timingLines(run({"--headless", "--store", ":memory:", "--frames", "3"}).err).empty());
}

}  // namespace
