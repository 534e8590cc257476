#pragma once
// An arrow from one node (the tail) towards another that it always points at
// and stretches to reach, stopping 30 units short of it.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"

class Pen : public engine::Behaviour {
public:
    engine::Image* arrow = nullptr;
    engine::Node* pa = nullptr;  // the tail
    engine::Node* pb = nullptr;  // the point aimed at

    static constexpr float kWidth = 10, kShortOf = 30;
    static void describe(engine::TypeBuilder<Pen>& t);
    // The signed angle in degrees from pb - pa to straight down, counter-clockwise positive.
    float GetAngle() const;

protected:
    void onStarted() override;
    void onFrame() override;
};
