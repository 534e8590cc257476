#pragma once
// One list of listeners per component event. Template bindings and listeners
// added in code share it, so removeAll() removes both. A listener owned by a
// behaviour is skipped once that behaviour is gone or its node is being
// destroyed.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/value.h"

namespace engine {

class Behaviour;
struct MethodDesc;
bool isLive(const Behaviour* b);  // alive and not marked for destruction

class Event {
public:
    using Fn = std::function<void(const Value&)>;

    // owner may be nullptr: the listener then belongs to nobody and always runs.
    void add(const Behaviour* owner, Fn fn);
    void add(const Behaviour* owner, std::function<void()> fn);
    // A template binding: the target's registered handler, owned by the target.
    // Unlike a listener added in code it can be described, so a live copy can copy it.
    void bind(Behaviour& target, const MethodDesc& method);
    struct Binding {
        Behaviour* target;
        const MethodDesc* method;
    };
    // The bindings whose target still exists, in listener order.
    std::vector<Binding> bindings() const;
    void removeAll() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    size_t size() const { return listeners_.size(); }
    void invoke(const Value& arg = {}) const;

private:
    struct Listener {
        bool owned = false;
        Ref<const Behaviour> owner;
        Fn fn;
        Behaviour* target = nullptr;         // bindings only: the owner, whose handler it calls
        const MethodDesc* method = nullptr;  // bindings only
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
