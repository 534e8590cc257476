#pragma once
// Integers kept in memory only: the store behind --store :memory: and a
// throwaway progress for tests. Nothing outlives the object.
#include <map>

#include "engine/platform.h"

namespace platform {

class MemoryStore : public engine::KeyValueStore {
public:
    std::optional<int32_t> get(const std::string& key) override;
    void write(const Writes& batch) override;
    std::vector<std::pair<std::string, int32_t>> all() override;

private:
    std::map<std::string, int32_t> values_;
};

}  // namespace platform
