#pragma once
// A picture to drag that jumps back to where it started whenever the finger
// comes within 250 pixels of the bottom of the screen; the drag goes on from
// there.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class DragLimit : public engine::Behaviour {
public:
    static constexpr float kBottomPixels = 250;

    static void describe(engine::TypeBuilder<DragLimit>& t);

protected:
    void onStarted() override;

private:
    void OnDrag();

    engine::Image* _img = nullptr;
    engine::DragHandle* _qd = nullptr;
    engine::Node* _rect = nullptr;
    engine::Vec2 _initPos;
};
