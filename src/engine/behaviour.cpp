/*
 * Passes a behaviour's enable changes, type lookup and delayed calls on to the engine.
 */
#include "engine/behaviour.h"

#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace engine {

Scene& Behaviour::scene() const { return node_->scene(); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment there is no scene to tell; the flag alone is kept.
    if (node_) scene().behaviourEnableChanged(*this);
}


const TypeInfo* Behaviour::typeInfo() const { return Registry::instance().find(typeid(*this)); }

void Behaviour::after(float seconds, std::function<void()> fn) const { delayedCall(seconds, this, std::move(fn)); }

}  // namespace engine
