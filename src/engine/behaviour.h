#pragma once
// Game logic attached to a node. The scene calls the callbacks in the frame
// order of the engine; a behaviour exists (fields settable, findable) from
// the moment its node is made, its callbacks wait for activation.
#include <functional>
#include <string_view>

#include "engine/object.h"

namespace engine {

class Node;
class Scene;
struct TypeInfo;

class Behaviour : public Object {
public:
    ~Behaviour() override = default;

    Node& node() const { return *node_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // The registered type, if the type was registered (templates need it).
    const TypeInfo* typeInfo() const;

    // Run fn once after `seconds` of game time, owned by this behaviour:
    // skipped when the behaviour is gone by then.
    void after(float seconds, std::function<void()> fn) const;

protected:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onStarted() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onFocus(bool /*focused*/) {}

private:
    friend class Scene;
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // onEnabled delivered and not yet undone
    bool startQueued_ = false;
};

}  // namespace engine
