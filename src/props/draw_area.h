#pragma once
// A board to draw on: a stroke draws only when it starts on the board's
// rectangle. As each press begins it tells the drawing behaviours on its
// node and below ("SetDrawStatus"), before their own per-frame calls see the
// press (it comes first on its node, or sits above them).
#include "engine/behaviour.h"
#include "engine/registry.h"

class DrawArea : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<DrawArea>& t);

protected:
    void onFrame() override;
};
