#pragma once
// A spider on its thread, lowered to a marker and raised again by taps; the
// thread stretches with it every frame. A tap during a glide does nothing.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class Spider : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Spider>& t);

protected:
    void onCreated() override;
    // After the frame's tweens, so the thread reaches the spider as it is drawn.
    void onLateFrame() override;

private:
    void Tap();

    engine::Node* spider = nullptr;     // child 1
    engine::Node* line = nullptr;       // child 0: the thread
    engine::Node* spiderPos = nullptr;  // child 2: its height is the lower stop
    engine::Button* spiderBtn = nullptr;
    float oldLenth = 0;  // the thread's height at creation
    engine::Vec2 oldPos;
    bool isDown = false;
};
