#pragma once
// A draggable photo piece in a seat-arranging level. It owns no rules: it
// reports its drag upwards by named messages ("GetName", "GetCurrPos",
// "GetRelease", "CheckUp") and glides to the seat the level broadcasts back
// ("GetOldPos"), so it works under any node that answers those messages.
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

class DragPhoto : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<DragPhoto>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void OnDragStart();
    void OnDrag();
    void OnDragEnd();
    void GetOldPos(engine::Vec2 pos);

    engine::DragHandle* _qd = nullptr;
    engine::Node* _rect = nullptr;
    std::string name;      // the node's name, read at first start
    engine::Vec2 currPos;  // the anchored position at first start
    bool isMove = false;   // from drag start until a return position is accepted
};
