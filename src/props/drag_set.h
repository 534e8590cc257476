#pragma once
// A picture to drag that glides back to where it started when let go; it
// cannot be picked up again until it is back.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class DragSet : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<DragSet>& t);

protected:
    void onStarted() override;

private:
    void OnDrag();
    void OnRelease();

    engine::Image* _img = nullptr;
    engine::DragHandle* _qd = nullptr;
    engine::Node* _rect = nullptr;
    engine::Vec3 _initPos;  // z 0
    engine::Vec2 oldPos;    // where it glides back to
};
