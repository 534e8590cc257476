#pragma once
// The game's progress in the page's localStorage: one JSON object of integers
// under one key, rewritten whole at every change. localStorage writes are
// synchronous, so once write() returns a reload of the page, at any moment,
// finds the value. Content that is not such an object (damaged, someone
// else's) is kept aside under "<key>.corrupt-<unix time>" with one console
// line, and the game starts from defaults, as the SQLite store does with a
// file. Where the page may not keep anything (storage switched off) the
// store keeps values in memory and says so once.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform.h"

namespace platform::web {

inline constexpr const char* kStoreKey = "rescue-tales.progress";

// What a stored text holds: the values, or why it cannot be used.
struct StoredValues {
    std::map<std::string, int32_t> values;
    std::string unusable;  // empty when the text was a store
};
StoredValues readStoredValues(const std::string& text);
std::string writeStoredValues(const std::map<std::string, int32_t>& values);

class WebStore : public engine::KeyValueStore {
public:
    static std::unique_ptr<WebStore> open(engine::Log& log, const std::string& key = kStoreKey);

    std::optional<int32_t> get(const std::string& key) override;
    void write(const Writes& batch) override;
    std::vector<std::pair<std::string, int32_t>> all() override;

private:
    WebStore(engine::Log& log, std::string key) : log_(log), key_(std::move(key)) {}
    void load();

    engine::Log& log_;
    std::string key_;
    bool kept_ = true;  // the page keeps what is written
    std::map<std::string, int32_t> values_;
};

}  // namespace platform::web
