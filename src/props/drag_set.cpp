/*
 * Records the starting anchored position, and on release tweens the node back to it with the drag
 * handle switched off until the tween completes.
 */
#include "props/drag_set.h"

#include "engine/scene.h"
#include "engine/tween.h"

ENGINE_REGISTER(DragSet);

namespace {
constexpr float kGlideSeconds = 0.2f;
}

void DragSet::describe(engine::TypeBuilder<DragSet>& t) {
    t.find("", &DragSet::_img);
    t.find("", &DragSet::_qd);
}

void DragSet::onStarted() {
    _rect = &node();
    _initPos = engine::Vec3(_rect->anchoredPosition());
    oldPos = _rect->anchoredPosition();
    _qd->onDrag.add(this, [this] { OnDrag(); });
    _qd->onDragEnd.add(this, [this] { OnRelease(); });
}

void DragSet::OnDrag() { engine::logInfo("正在拖拽中！"); }

void DragSet::OnRelease() {
    // A disabled handle doubles as the sign that a glide is running, so a second release does not
    // start another tween.
    if (!_qd->enabled()) return;  // already gliding home
    _qd->setEnabled(false);
    engine::tween::anchoredPos(*_rect, oldPos, kGlideSeconds).onComplete(this, [this] { _qd->setEnabled(true); });
}
