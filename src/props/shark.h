#pragma once
// A shark that patrols between where it starts and a marker (its parent's
// child 1), at a speed that jumps between once and twice its own each frame,
// turning round once it has crossed either end.
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class Shark : public engine::Behaviour {
public:
    float speed = 50;  // units a second, signed: > 0 swims right

    static void describe(engine::TypeBuilder<Shark>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    engine::Vec2 leftPos, rightPos;
    engine::Node* _rect = nullptr;
    float minX = 0, maxX = 0;
    bool isStartMove = false;
};
