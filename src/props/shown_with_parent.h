#pragma once
// A picture shown only while its parent's picture shows: a Zz over a sleeping
// animal, an anger mark over an angry one. Checked after every frame's tweens
// and delayed calls, so it follows the parent within the frame. A node or a
// parent without a picture is left alone.
#include "engine/behaviour.h"
#include "engine/registry.h"

class ShownWithParent : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<ShownWithParent>& t);

protected:
    void onLateFrame() override;
};
