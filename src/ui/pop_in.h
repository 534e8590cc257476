#pragma once
// A panel that enters each time it is shown: it slides in from `offset` and
// grows from `scale` to where the template places it.
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/tween.h"

class PopIn : public engine::Behaviour {
public:
    engine::Vec2 offset;  // where it starts, from its place
    float scale = 1;      // how large it starts, of its size
    float seconds = 0.25f;

    static void describe(engine::TypeBuilder<PopIn>& t);

protected:
    void onCreated() override;
    void onEnabled() override;

private:
    engine::Vec2 restPosition_;
    engine::Vec3 restScale_{1, 1, 1};
    engine::TweenRef slide_, grow_;
};
