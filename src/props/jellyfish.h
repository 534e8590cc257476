#pragma once
// A jellyfish that bobs: every `timer` seconds it swaps between its two
// pictures and drifts up by 10 units or back down in a second.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class Jellyfish : public engine::Behaviour {
public:
    float timer = kPeriod;  // seconds to the next swap

    static constexpr float kPeriod = 1.2f;
    static void describe(engine::TypeBuilder<Jellyfish>& t);

protected:
    void onCreated() override;
    void onFrame() override;

private:
    engine::Image* jellyfishDown = nullptr;  // child 0
    engine::Image* jellyfishUp = nullptr;    // child 1
    engine::Node* _rect = nullptr;
    engine::Vec2 _oldPos;
};
