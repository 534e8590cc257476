#pragma once
// A beam of light bounced off a mirror: it turns to where the mirror sends the
// light that falls on it, however the mirror is turned, so a player sees
// where the light will go before it gets there. It only draws; it decides
// nothing. The beam and its mirror share a parent, the mirror's glass lies
// along its local x axis, and the beam grows along its own.
#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"

class ReflectedBeam : public engine::Behaviour {
public:
    engine::Node* mirror = nullptr;
    float incoming = 0;  // the direction the light travels as it reaches the mirror, degrees

    static void describe(engine::TypeBuilder<ReflectedBeam>& t);
    // Where light travelling at `incoming` degrees goes off a mirror turned `mirrorAngle` degrees, in [0, 360).
    static float bounce(float mirrorAngle, float incoming);

protected:
    void onLateFrame() override;
};
