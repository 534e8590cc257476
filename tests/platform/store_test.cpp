/*
 * Runs a key-value store through its file: values are set, the store is closed, and a second open
 * shows what reached the disk. The fixture gives each test a fresh folder, a path in it where no
 * file exists yet, and one log that gathers the lines of every open made through it. Unusable
 * files are put in place while no store holds the path. Crash and locking tests fork children that
 * open the same path for themselves and report back through their exit status or the signal that
 * ended them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "support/test_platform.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using platform_tests::TempDir;

class SqliteStoreTest : public ::testing::Test {
public:
    // A failed open is recorded but does not stop the test, so the result can be null; tests that
    // go on to use it after a risky open assert it first.
    std::unique_ptr<SqliteStore> open() {
        std::string error;
        auto store = SqliteStore::open(path, log, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // Runs SQL on the file directly, as another program would.
    void sql(const std::string& statements) {
        // An ASSERT here leaves this helper and not the test that called it. The connection is
        // closed before returning, so the store under test does not meet a second one on its file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        // rfind with position 0 can match at the start of the name and nowhere else, so
        // progress.sqlite itself is not counted.
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("progress.sqlite.corrupt-", 0) == 0) found.push_back(e.path());
        return found;
    }

    // Order matters: path is built from dir, so dir must be declared first.
    TempDir dir;
    std::string path = dir.file("progress.sqlite");
    testing_support::RecordingLog log;
};

// Both stores keep the same contract.
TEST(KeyValueStoreContract, GetSetOverwriteAndSortedListing) {
    TempDir dir;
    testing_support::RecordingLog log;
    std::string error;
    platform::MemoryStore memory;
    auto sqlite = SqliteStore::open(dir.file("s.sqlite"), log, &error);
    ASSERT_TRUE(sqlite) << error;
    // The same steps run against both stores through their common interface, so a difference in
    // behaviour shows up as a failure of one pass.
    for (engine::KeyValueStore* store : std::initializer_list<engine::KeyValueStore*>{&memory, sqlite.get()}) {
        EXPECT_FALSE(store->get("COIN"));
        EXPECT_EQ(store->getOr("COIN", 7), 7);
        store->set("COIN", 20);
        store->set("LOCKSara", 1);
        store->set("COIN", -40);
        EXPECT_EQ(store->get("COIN"), -40);
        using All = std::vector<std::pair<std::string, int32_t>>;
        // The second set of COIN replaced the 20 instead of adding an entry, so two pairs are
        // left, in key order.
        EXPECT_EQ(store->all(), (All{{"COIN", -40}, {"LOCKSara", 1}}));
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    {
        // The block closes this store before the next open, which would otherwise be refused
        // because the file is in use.
        auto store = open();
        store->set("SaraCUR_LEVEL", 3);
        // SQLite integers are 64 bits wide; both ends of the int32_t range must come back without
        // being cut or changed in sign.
        store->set("max", std::numeric_limits<int32_t>::max());
        store->set("min", std::numeric_limits<int32_t>::min());
        store->set("SaraCUR_LEVEL", 4);
    }
    auto store = open();
    EXPECT_EQ(store->get("SaraCUR_LEVEL"), 4);
    EXPECT_EQ(store->get("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->get("min"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, WritesSurviveAKilledProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child has its own copy of memory, so lines in its log would not reach the parent's;
        // failures travel as exit codes instead.
        testing_support::RecordingLog childLog;
        std::string error;
        auto store = SqliteStore::open(path, childLog, &error);
        // _exit skips destructors. A normal return would let the child destroy its copy of dir and
        // delete the folder the parent is about to read.
        if (!store) _exit(1);
        for (int i = 0; i < 50; ++i) store->set("key" + std::to_string(i), i);
        store->set("COIN", 120);
        raise(SIGKILL);  // no destructor, no close: only what set() made durable
        _exit(2);
    }
    int status = 0;
    // The child must be gone before the parent opens the file, or the open could be refused as in
    // use.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means the test did not get as far as the kill: 1 says the store did not open,
    // 2 that the signal did not end the child.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = open();
    EXPECT_EQ(store->get("COIN"), 120);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store->get("key" + std::to_string(i)), i);
    EXPECT_TRUE(log.lines.empty());
}

// Ways a file can be unusable; each is moved aside with one line and replaced.
struct UnusableCase {
    // Becomes part of the test's name, so gtest allows letters, digits and underscores here.
    const char* name;
    // Leaves an unusable file at the fixture's path, with no store open on it and nothing logged,
    // since the test counts log lines from zero.
    std::function<void(SqliteStoreTest&)> make;
};

class UnusableFile : public SqliteStoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFile, IsMovedAsideWithOneLineAndTheStoreStartsEmpty) {
    GetParam().make(*this);
    // Read before the store sees the file, to prove later that moving it aside kept every byte.
    std::string original = platform_tests::readFile(path);
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->all().empty());
        store->set("COIN", 20);
    }
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(platform_tests::readFile(aside[0].string()) == original) << "the file moved aside was changed";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    // The space after the path matters: the new name starts with the same path followed by
    // ".corrupt-", so without it the new name alone would satisfy this check.
    EXPECT_NE(log.errors[0].find(path + " "), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(aside[0].string()), std::string::npos) << log.errors[0];

    auto reopened = open();  // the fresh file is a good store
    EXPECT_EQ(reopened->get("COIN"), 20);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFile,
    ::testing::Values(
        UnusableCase{"GarbageBytes",
                     [](SqliteStoreTest& t) {
                         std::string junk;
                         // A fixed pattern, so each run gets the same bytes: 7, then 138, then 269
                         // % 256 = 13. It does not begin with SQLite's header text.
                         for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
                         t.dir.write("progress.sqlite", junk);
                     }},
        UnusableCase{"DamagedTablePage",
                     [](SqliteStoreTest& t) {
                         {
                             auto store = t.open();
                             for (int i = 0; i < 20; ++i) store->set("key" + std::to_string(i), i);
                         }
                         // Opening with both in and out keeps the existing contents; out alone
                         // would empty the file.
                         std::fstream f(t.path, std::ios::in | std::ios::out | std::ios::binary);
                         f.seekp(4096);  // page 2: the kv table
                         // The first page, with the SQLite header, stays intact, so the file still
                         // looks like a database until the table itself is read.
                         f << std::string(512, '\xff');
                     }},
        UnusableCase{"SomeoneElsesTables", [](SqliteStoreTest& t) { t.sql("CREATE TABLE scores(name TEXT, points REAL)"); }},
        UnusableCase{"KvWithOtherColumns", [](SqliteStoreTest& t) { t.sql("CREATE TABLE kv(key TEXT, value TEXT)"); }},
        UnusableCase{"ValueThatIsNotAnInteger",
                     [](SqliteStoreTest& t) {
                         // INTEGER is an affinity in SQLite and not a strict type: 'lots' cannot
                         // be converted, so it is stored as text. The table has the right shape
                         // and the value alone is wrong.
                         t.sql("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                               "INSERT INTO kv VALUES('COIN', 'lots')");
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAStoreWithoutBeingMoved) {
    // SQLite takes a file of zero bytes as a new, empty database, so this must not count as
    // damage.
    dir.write("progress.sqlite", "");
    auto store = open();
    store->set("COIN", 1);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(log.lines.empty());
    // Lets go of the file so that the open on the next line is not refused.
    store.reset();
    EXPECT_EQ(open()->get("COIN"), 1);
}

TEST_F(SqliteStoreTest, KeysAreStoredLiterallyNeverAsSql) {
    const std::vector<std::string> keys{
        "'; DROP TABLE kv; --", "Robert'); DELETE FROM kv WHERE ('1'='1", "a\"b'c", "%_*", "", "关卡3TIPS1", "x' OR '1'='1",
    };
    {
        auto store = open();
        store->set("COIN", 5);
        for (size_t i = 0; i < keys.size(); ++i) store->set(keys[i], static_cast<int32_t>(i));
    }
    auto store = open();
    EXPECT_EQ(store->get("COIN"), 5);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->get(keys[i]), static_cast<int32_t>(i)) << keys[i];
    // Seven odd keys and COIN make 8 entries. A key that ran as SQL, or two keys stored as one,
    // would change the count.
    EXPECT_EQ(store->all().size(), keys.size() + 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, AFolderThatDoesNotExistIsAnErrorAndTouchesNothing) {
    std::string missing = dir.file("no/such/folder/progress.sqlite");
    std::string error;
    EXPECT_FALSE(SqliteStore::open(missing, log, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    // Looks for the topmost missing folder, so creating even part of the path would fail the test.
    EXPECT_FALSE(fs::exists(dir.file("no")));
    EXPECT_TRUE(log.lines.empty());
}

// Two games on one file would each keep a copy and write over the other's
// progress: while one store has the file, any other opening it is refused.
TEST_F(SqliteStoreTest, AFileOpenElsewhereIsRefusedAsInUse) {
    auto first = open();
    first->set("COIN", 200);
    std::string error;
    bool inUse = false;
    EXPECT_FALSE(SqliteStore::open(path, log, &error, &inUse));
    EXPECT_TRUE(inUse);
    EXPECT_EQ(error, "progress store " + path + ": in use by another game process (one store, one game at a time)");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        testing_support::RecordingLog childLog;
        bool childInUse = false;
        // Exit codes: 1 if the store opened, 0 if it was refused as in use, 2 if it was refused
        // for another reason.
        _exit(SqliteStore::open(path, childLog, &error, &childInUse) ? 1 : childInUse ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process is refused too";

    first.reset();
    auto again = SqliteStore::open(path, log, &error, &inUse);
    ASSERT_TRUE(again) << error;
    // The flag is still true from the refusal above, so a successful open has to clear it.
    EXPECT_FALSE(inUse);
    EXPECT_EQ(again->get("COIN"), 200);
    // A busy file is healthy and must not be moved aside like a damaged one.
    EXPECT_TRUE(asideFiles().empty());
}

// A batch is one transaction: a process killed while it commits keeps all
// of it or none, and what an earlier batch stored is there either way.
TEST_F(SqliteStoreTest, ABatchIsKeptWholeOrNotAtAll) {
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::RecordingLog childLog;
            std::string error;
            auto store = SqliteStore::open(path, childLog, &error);
            if (!store) _exit(1);
            // Carries on from the number the last round left. The loop has no exit; the parent's
            // kill ends it.
            for (int32_t n = store->getOr("n", 0) + 1;; ++n) {
                // One batch writes the same number under n and all twenty k keys, so a batch kept
                // in part shows as keys that disagree.
                engine::KeyValueStore::Writes batch{{"n", n}};
                for (int k = 0; k < 20; ++k) batch.emplace_back("k" + std::to_string(k), n);
                store->write(batch);
            }
        }
        // Varies the moment of the kill: round 0 waits 20000 microseconds, round 3 waits 43757,
        // and round 4 wraps to 21676.
        usleep(static_cast<useconds_t>(20000 + 7919 * round % 30000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        auto store = open();
        ASSERT_TRUE(store);
        // If the child died before its first commit, n and the k keys all read as the default 0
        // and still agree.
        int32_t n = store->getOr("n", 0);
        for (int k = 0; k < 20; ++k) EXPECT_EQ(store->getOr("k" + std::to_string(k), 0), n) << "round " << round;
    }
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
