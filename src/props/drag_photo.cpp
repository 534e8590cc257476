/*
 * Turns drag events into upward messages and waits for a position to come back. A drag start sends
 * the name and arms isMove, each drag event sends the starting position, and the end sends the
 * name again. GetOldPos then glides the node to the position it is given and reports CheckUp on
 * arrival.
 */
#include "props/drag_photo.h"

#include <cstdio>

#include "engine/scene.h"
#include "engine/tween.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(DragPhoto);

namespace {

constexpr float kGlideSeconds = 0.2f;

std::string pointText(engine::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

}  // namespace

void DragPhoto::describe(engine::TypeBuilder<DragPhoto>& t) {
    t.method("GetOldPos", &DragPhoto::GetOldPos);
    t.sendsUpwards("GetName").sendsUpwards("GetCurrPos").sendsUpwards("GetRelease").sendsUpwards("CheckUp");
}

void DragPhoto::onCreated() {
    _rect = &node();
    _qd = _rect->drag();
    // Without a handle no listeners are added, and GetOldPos() tests _qd again before using it.
    if (!_qd) {
        engine::logError(_rect->path() + ": DragPhoto needs a drag handle on its node");
        return;
    }
    // Exactly one listener per event, whatever the template bound.
    _qd->onDragStart.removeAll();
    _qd->onDrag.removeAll();
    _qd->onDragEnd.removeAll();
    _qd->onDragStart.add(this, [this] { OnDragStart(); });
    _qd->onDrag.add(this, [this] { OnDrag(); });
    _qd->onDragEnd.add(this, [this] { OnDragEnd(); });
}

void DragPhoto::onStarted() {
    name = _rect->name();
    currPos = _rect->anchoredPosition();
}

void DragPhoto::OnDragStart() {
    engine::logInfo("开始拖拽！" + name);
    isMove = true;
    _rect->sendUpwards("GetName", name);
    VibratorManager::Trigger(HapticTypes::LightImpact);
}

// currPos is set in onStarted() and not updated while dragging, so the receiver gets the piece's
// starting place, not where the finger is.
void DragPhoto::OnDrag() { _rect->sendUpwards("GetCurrPos", currPos); }

void DragPhoto::OnDragEnd() {
    engine::logInfo("结束拖拽！" + name);
    _rect->sendUpwards("GetRelease", name);
}

void DragPhoto::GetOldPos(engine::Vec2 pos) {
    // A broadcast reaches pieces that were not dragged too; isMove lets only the one that was
    // picked up answer, and only once per drag.
    if (!isMove || !_qd) return;
    isMove = false;
    engine::logInfo("接收位置成功！当前回归位置为。。。" + pointText(pos));
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // Off while it glides: it cannot be picked up again before it arrives.
    _qd->setEnabled(false);
    engine::tween::anchoredPos(*_rect, pos, kGlideSeconds).onComplete(this, [this] {
        // CheckUp goes out while the handle is still off, so the receiver checks a piece that has
        // arrived and cannot be moving.
        _rect->sendUpwards("CheckUp");
        _qd->setEnabled(true);
    });
}
