#pragma once
// Delayed calls on game time. Each call has an owner behaviour, or nullptr
// for "owned by nobody"; a call whose owner is gone is skipped.
#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine {

class Behaviour;

class Timers {
public:
    void add(double gameTimeDue, const Behaviour* owner, std::function<void()> fn);
    // Runs, in due order, every call due at or before gameTime. Calls added
    // while running wait for the next update.
    void update(double gameTime);
    void clear() { calls_.clear(); }
    size_t count() const { return calls_.size(); }

private:
    struct Call {
        double due;
        unsigned long seq;
        bool owned;
        Ref<const Behaviour> owner;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    unsigned long nextSeq_ = 0;
};

// Run fn after `seconds` of game time in the current scene.
void delayedCall(float seconds, const Behaviour* owner, std::function<void()> fn);

}  // namespace engine
