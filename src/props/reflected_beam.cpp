#include "props/reflected_beam.h"

#include <cmath>

ENGINE_REGISTER(ReflectedBeam);

void ReflectedBeam::describe(engine::TypeBuilder<ReflectedBeam>& t) {
    t.field("mirror", &ReflectedBeam::mirror).required();
    t.field("incoming", &ReflectedBeam::incoming);
}

float ReflectedBeam::bounce(float mirrorAngle, float incoming) {
    float out = std::fmod(2 * mirrorAngle - incoming, 360.0f);
    return out < 0 ? out + 360 : out;
}

// After the frame's tweens, so the beam never lags the mirror by a frame.
void ReflectedBeam::onLateFrame() {
    engine::Vec3 r = node().localRotation();
    node().setLocalRotation({r.x, r.y, bounce(mirror->localRotation().z, incoming)});
}
