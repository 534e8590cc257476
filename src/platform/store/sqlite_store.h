#pragma once
// The game's progress in a SQLite file. Every batch of writes is one
// committed, fully synced transaction, so a killed process loses nothing
// that write() accepted and keeps no half of a batch. Reads come from a copy
// in memory loaded at open: the file is locked for as long as the store is
// open, so this process is its only writer.
#include <map>
#include <memory>

#include "engine/platform.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore : public engine::KeyValueStore {
public:
    // Opens the file, creating it when absent. A file that is not a usable
    // store (not a database, damaged, someone else's tables) is moved aside
    // to "<path>.corrupt-<unix time>" with one log line, and a fresh store
    // takes its place. nullptr with a reason when the file cannot be opened
    // at all (missing folder, no permission), and with `inUse` set when
    // another process has it open.
    static std::unique_ptr<SqliteStore> open(const std::string& path, engine::Log& log, std::string* error,
                                             bool* inUse = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int32_t> get(const std::string& key) override;
    void write(const Writes& batch) override;
    std::vector<std::pair<std::string, int32_t>> all() override;
    const std::string& path() const { return path_; }

private:
    enum class Outcome { Ready, Unusable, Failed, InUse };
    SqliteStore(std::string path, engine::Log& log) : path_(std::move(path)), log_(log) {}
    Outcome lock(bool create, std::string* why);
    Outcome connect(bool create, std::string* why);
    bool run(const char* sql);
    Outcome checkExisting(bool* hasTable, std::string* why);
    Outcome load(std::string* why);
    bool moveAside(const std::string& why, std::string* error);
    void close();

    std::string path_;
    engine::Log& log_;
    int lockFd_ = -1;  // holds an exclusive flock on the file while open
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int32_t> values_;
};

}  // namespace platform
