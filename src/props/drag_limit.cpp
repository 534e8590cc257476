/*
 * Remembers the node's starting anchored position and restores it from the drag event.
 */
#include "props/drag_limit.h"

#include "engine/scene.h"

ENGINE_REGISTER(DragLimit);

void DragLimit::describe(engine::TypeBuilder<DragLimit>& t) {
    t.find("", &DragLimit::_img);
    t.find("", &DragLimit::_qd);
}

void DragLimit::onStarted() {
    _rect = &node();
    _initPos = _rect->anchoredPosition();
    _qd->onDrag.add(this, [this] { OnDrag(); });
}

void DragLimit::OnDrag() {
    // Compares the pointer, not the picture, with the limit; exactly 250 already counts.
    if (scene().input().pointerPosition().y <= kBottomPixels) _rect->setAnchoredPosition(_initPos);
}
