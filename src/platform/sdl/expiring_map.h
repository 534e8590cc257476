#pragma once
// Textures made on demand and let go when they have not been drawn for a
// while, so tweened sizes and changing texts cannot grow memory for ever.
#include <map>

namespace platform::sdl {

template <class Key, class Value>
class ExpiringMap {
public:
    using Release = void (*)(Value&);
    explicit ExpiringMap(Release release) : release_(release) {}
    ~ExpiringMap() {
        for (auto& [key, e] : entries_) release_(e.value);
    }
    ExpiringMap(const ExpiringMap&) = delete;
    ExpiringMap& operator=(const ExpiringMap&) = delete;

    // The value for key, made by make() the first time; marked as used now.
    template <class Make> Value& get(const Key& key, Make&& make) {
        auto it = entries_.find(key);
        if (it == entries_.end()) it = entries_.emplace(key, Entry{make(), frame_}).first;
        it->second.lastUsed = frame_;
        return it->second.value;
    }
    // Releases what was not used in the last `frames` frames.
    void endFrame(long frames) {
        ++frame_;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame_ - it->second.lastUsed > frames) {
                release_(it->second.value);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Value value;
        long lastUsed;
    };
    Release release_;
    std::map<Key, Entry> entries_;
    long frame_ = 0;
};

}  // namespace platform::sdl
