/*
 * Serves values from an ordered map: a later write to a key replaces the earlier one, and all()
 * lists the pairs sorted by key.
 */
#include "platform/store/memory_store.h"

namespace platform {

std::optional<int32_t> MemoryStore::get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::write(const Writes& batch) {
    for (auto& [key, value] : batch) values_[key] = value;
}

std::vector<std::pair<std::string, int32_t>> MemoryStore::all() { return {values_.begin(), values_.end()}; }

}  // namespace platform
