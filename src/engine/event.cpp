/*
 * Stores listeners in the order they were added and calls them in that order, each with a weak
 * reference to its owner that is looked up at call time.
 */
#include "engine/event.h"

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"

namespace engine {

bool isLive(const Behaviour* b) {
    if (!b) return false;
    return !b->node().markedForDestroy();
}

void Event::add(const Behaviour* owner, Fn fn) {
    // The flag records that an owner was given, since the reference to an owner now gone reads
    // null, just like no owner.
    listeners_.push_back({owner != nullptr, Ref<const Behaviour>(owner), std::move(fn), nullptr, nullptr});
}

void Event::add(const Behaviour* owner, std::function<void()> fn) {
    add(owner, Fn([fn = std::move(fn)](const Value&) { fn(); }));
}

void Event::bind(Behaviour& target, const MethodDesc& method) {
    Behaviour* t = &target;
    const MethodDesc* m = &method;
    listeners_.push_back({true, Ref<const Behaviour>(t), [t, m](const Value& arg) { callMethod(*t, *m, arg); }, t, m});
}

std::vector<Event::Binding> Event::bindings() const {
    std::vector<Binding> out;
    for (auto& l : listeners_)
        if (l.method && l.owner) out.push_back({l.target, l.method});
    return out;
}

void Event::invoke(const Value& arg) const {
    // A listener may add or remove listeners of this very event.
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
        // Checked right before each call, as an earlier listener may have destroyed this one's
        // owner.
        if (l.owned && !isLive(l.owner.get())) continue;
        l.fn(arg);
    }
}

}  // namespace engine
