/*
 * Keeps integers by key in a locked SQLite file with a full copy in memory. open calls connect,
 * which locks the file, judges and loads what is there, sets up the table and prepares the upsert.
 * When the content of an existing file is to blame, the file is moved aside and connect runs once
 * more on a new one; Failed and InUse end the opening instead. From then on get and all read only
 * the map, while write updates the map and then the file in one transaction.
 */
#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <ctime>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace platform {

namespace {

// checkExisting compares the columns of a found table with this definition, so the two must change
// together.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Each write is durable at commit: WAL with a full sync per transaction.
constexpr const char* kSetup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable};
// Files SQLite keeps beside the database; they belong to it when it moves.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// The flock only holds off other game processes; another SQLite client can still hold the
// database, and calls wait this long for it.
constexpr int kBusyTimeoutMs = 2000;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepared() const { return rc_; }
    int step() { return sqlite3_step(stmt_); }
    int type(int col) const { return sqlite3_column_type(stmt_, col); }
    sqlite3_int64 integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        const unsigned char* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
    }

private:
    // Must stay declared before rc_: members are initialised in this order, and rc_'s initialiser
    // is what fills this pointer.
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Errors that blame the file's content rather than the machine.
bool blamesContent(int rc) {
    // Extended codes keep the primary one in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct Column {
    std::string name, type;
    bool notNull = false;
    int pk = 0;
    bool operator==(const Column&) const = default;
};

std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code ec;
    // A second file moved within the same second gets ".2", then ".3", so that an earlier one is
    // not overwritten.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "." + std::to_string(n);
    return name;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, engine::Log& log, std::string* error,
                                               bool* inUse) {
    if (inUse) *inUse = false;
    std::error_code ec;
    bool existed = fs::exists(path, ec);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log));
    std::string why;
    Outcome outcome = store->connect(!existed, &why);
    // Only bad content in a file that was there before leads to the move; a failure of the machine
    // or a file in use leaves it alone.
    if (outcome == Outcome::Unusable && existed) {
        // Drops the lock, the handle and any values already loaded, so that the second connect
        // starts from nothing.
        store->close();
        if (!store->moveAside(why, error)) return nullptr;
        outcome = store->connect(true, &why);
    }
    if (outcome != Outcome::Ready) {
        store->close();
        if (inUse) *inUse = outcome == Outcome::InUse;
        if (error) *error = "progress store " + path + ": " + why;
        return nullptr;
    }
    return store;
}

SqliteStore::~SqliteStore() { close(); }

void SqliteStore::close() {
    // SQLite refuses to close a connection with an unfinalised statement, hence this order. The
    // fields are reset because the destructor calls close again after a failed opening; finalising
    // or closing null does nothing.
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    // Only after SQLite has let go: closing any descriptor of the file drops the process's locks on it.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// Two game processes on one file would each keep their own copy and write
// over the other's progress; the second one is refused instead.
SqliteStore::Outcome SqliteStore::lock(bool create, std::string* why) {
    lockFd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (lockFd_ < 0) {
        *why = std::string("cannot open: ") + std::strerror(errno);
        return Outcome::Failed;
    }
    // LOCK_NB returns at once instead of waiting for the other process. The descriptor stays in
    // lockFd_ even on refusal, and close() releases it.
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since building the strings below may change errno.
        int err = errno;
        *why = err == EWOULDBLOCK ? "in use by another game process (one store, one game at a time)"
                                  : std::string("cannot lock: ") + std::strerror(err);
        return err == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
    }
    return Outcome::Ready;
}

bool SqliteStore::run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

SqliteStore::Outcome SqliteStore::connect(bool create, std::string* why) {
    if (Outcome o = lock(create, why); o != Outcome::Ready) return o;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    auto failure = [&](int code, const std::string& what) {
        *why = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return blamesContent(code) ? Outcome::Unusable : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return failure(rc, "cannot open");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Judge an existing file before changing anything in it, so a file
    // moved aside is exactly what was found.
    bool hasTable = false;
    if (!create)
        if (Outcome o = checkExisting(&hasTable, why); o != Outcome::Ready) return o;
    if (hasTable)
        if (Outcome o = load(why); o != Outcome::Ready) return o;
    // Runs after the checks and the load because switching to WAL already changes the file.
    for (const char* sql : kSetup) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failure(rc, sql);
    }
    // Preparing fails without a kv table, so this follows the setup.
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "cannot prepare writes");
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::checkExisting(bool* hasTable, std::string* why) {
    auto failure = [&](int code, const std::string& what) {
        *why = what + ": " + sqlite3_errmsg(db_);
        return blamesContent(code) ? Outcome::Unusable : Outcome::Failed;
    };
    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.prepared() != SQLITE_OK) return failure(check.prepared(), "quick check");
        int rc = check.step();
        if (rc != SQLITE_ROW) return failure(rc, "quick check");
        // An intact database yields a single row "ok"; otherwise the first row names a problem.
        if (std::string verdict = check.text(0); verdict != "ok") {
            *why = "quick check failed: " + verdict;
            return Outcome::Unusable;
        }
    }
    std::vector<Column> columns;
    {
        Statement info(db_, "PRAGMA table_info(kv)");
        if (info.prepared() != SQLITE_OK) return failure(info.prepared(), "reading the schema");
        int rc;
        // Columns 1, 2, 3 and 5 are name, type, not-null flag and key position; the default value
        // in 4 is not compared.
        while ((rc = info.step()) == SQLITE_ROW)
            columns.push_back({info.text(1), info.text(2), info.integer(3) != 0, static_cast<int>(info.integer(5))});
        if (rc != SQLITE_DONE) return failure(rc, "reading the schema");
    }
    // table_info gives no rows for a missing table, so a file with other tables is told from an
    // empty one by counting the schema's objects.
    if (columns.empty()) {
        // An empty database (a zero-byte file, say) simply gets its table.
        Statement objects(db_, "SELECT count(*) FROM sqlite_master");
        if (objects.prepared() != SQLITE_OK) return failure(objects.prepared(), "reading the schema");
        int rc = objects.step();
        if (rc != SQLITE_ROW) return failure(rc, "reading the schema");
        if (objects.integer(0) == 0) return Outcome::Ready;
        *why = "wrong schema: no kv table";
        return Outcome::Unusable;
    }
    // key is not marked not-null: SQLite allows NULL in a TEXT primary key unless told otherwise,
    // and load rejects such rows.
    const std::vector<Column> expected{{"key", "TEXT", false, 1}, {"value", "INTEGER", true, 0}};
    if (columns != expected) {
        *why = "wrong schema: kv is not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
        return Outcome::Unusable;
    }
    *hasTable = true;
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::load(std::string* why) {
    Statement rows(db_, "SELECT key, value FROM kv");
    auto failure = [&](int code) {
        *why = std::string("reading values: ") + sqlite3_errmsg(db_);
        return blamesContent(code) ? Outcome::Unusable : Outcome::Failed;
    };
    if (rows.prepared() != SQLITE_OK) return failure(rows.prepared());
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        sqlite3_int64 v = rows.integer(1);
        // SQLite columns accept other types and 64-bit integers, so each row is checked:
        // 2147483648 is one too large and condemns the file. Values read before it stay in the map
        // until open closes the store.
        if (rows.type(0) == SQLITE_NULL || rows.type(1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max()) {
            *why = "a row that is not a key with a 32-bit integer";
            return Outcome::Unusable;
        }
        values_[rows.text(0)] = static_cast<int32_t>(v);
    }
    if (rc != SQLITE_DONE) return failure(rc);
    return Outcome::Ready;
}

bool SqliteStore::moveAside(const std::string& why, std::string* error) {
    std::string target = asideName(path_);
    std::error_code ec;
    // The database goes first: if this rename fails, the sidecars have not been touched yet.
    fs::rename(path_, target, ec);
    if (ec) {
        if (error) *error = "progress store " + path_ + " is unusable (" + why + ") and cannot be moved aside: " + ec.message();
        return false;
    }
    // A journal left beside a damaged file must not be replayed into the fresh one.
    for (const char* suffix : kSidecars) {
        std::string side = path_ + suffix;
        if (!fs::exists(side, ec)) continue;
        // The same suffix on the new name keeps the sidecar paired with its database; one that
        // cannot be renamed is deleted.
        fs::rename(side, target + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    log_.error("progress store " + path_ + " is unusable (" + why + "); moved it to " + target +
               " and starting from defaults");
    return true;
}

std::optional<int32_t> SqliteStore::get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::write(const Writes& batch) {
    Writes changed;
    for (auto& [key, value] : batch) {
        auto it = values_.find(key);
        if (it == values_.end() || it->second != value) changed.emplace_back(key, value);  // else already on disk
    }
    if (changed.empty()) return;
    // The copy in memory takes the whole batch, as the file does or does not.
    for (auto& [key, value] : changed) values_[key] = value;
    auto keys = [&] {
        std::string list;
        for (auto& [key, value] : changed) list += (list.empty() ? "" : ", ") + key;
        return list;
    };
    // IMMEDIATE takes the write lock now, so a busy database shows here rather than in the middle
    // of the batch.
    if (!run("BEGIN IMMEDIATE")) {
        log_.error("could not save " + keys() + " to " + path_ + ": " + sqlite3_errmsg(db_));
        return;
    }
    for (auto& [key, value] : changed) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, value);
        int rc = sqlite3_step(upsert_);
        // A stepped statement must be reset before its parameters can be bound for the next pair.
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        // An upsert returns no rows, so anything but SQLITE_DONE is a failure, and the rollback
        // undoes the pairs already stored.
        if (rc != SQLITE_DONE) {
            log_.error("could not save " + keys() + " to " + path_ + ": " + sqlite3_errmsg(db_));
            run("ROLLBACK");
            return;
        }
    }
    if (!run("COMMIT")) {
        log_.error("could not save " + keys() + " to " + path_ + ": " + sqlite3_errmsg(db_));
        run("ROLLBACK");
    }
}

std::vector<std::pair<std::string, int32_t>> SqliteStore::all() { return {values_.begin(), values_.end()}; }

}  // namespace platform
