/*
 * Tests each new press against the node's rectangle in local coordinates and broadcasts the
 * result, so a press outside turns drawing off as well.
 */
#include "props/draw_area.h"

#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(DrawArea);

void DrawArea::describe(engine::TypeBuilder<DrawArea>& t) { t.broadcasts("SetDrawStatus"); }

void DrawArea::onFrame() {
    const engine::Input& in = scene().input();
    if (!in.pointerDownThisFrame()) return;
    engine::Vec2 p = node().screenToLocal(in.pointerPosition()), min = node().rectMin(), max = min + node().size();
    // The edges count as on the board.
    bool onBoard = p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    node().broadcast("SetDrawStatus", onBoard);
}
