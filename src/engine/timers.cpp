/*
 * Holds calls back until game time reaches them. delayedCall() turns a delay into a due time on
 * the current scene's clock; update() takes out what is due and runs it.
 */
#include "engine/timers.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/scene.h"

namespace engine {

void Timers::add(double gameTimeDue, const Behaviour* owner, std::function<void()> fn) {
    calls_.push_back({gameTimeDue, nextSeq_++, owner != nullptr, Ref<const Behaviour>(owner), std::move(fn)});
}

void Timers::update(double gameTime) {
    std::vector<Call> due;
    // Due calls leave calls_ before any runs, since a callback may add() and grow the vector.
    auto split = std::stable_partition(calls_.begin(), calls_.end(), [&](const Call& c) { return c.due > gameTime; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(calls_.end()));
    calls_.erase(split, calls_.end());
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& c : due) {
        // An unowned call always runs; `owned` tells it from one whose owner died.
        if (c.owned && !isLive(c.owner.get())) continue;
        c.fn();
    }
}

void delayedCall(float seconds, const Behaviour* owner, std::function<void()> fn) {
    Scene* s = Scene::current();
    if (!s) return;
    s->timers().add(s->preciseTime() + seconds, owner, std::move(fn));
}

}  // namespace engine
