/*
 * Keeps one card's look in step with the stored progress and turns a tap into a level load.
 * Creation finds the card's parts and the grid and scroll view around it, enabling sets the face
 * and the lock, and each frame rewrites the title and the progress. A tap on an open world stores
 * the world and its level as current before GameLoad runs.
 */
#include "ui/r_item.h"

#include <string>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/ui_labels.h"
#include "services/vibrator_manager.h"
#include "ui/feedback.h"

ENGINE_REGISTER(RItem);

namespace {

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

// The card's title: the world's title in the game's language.
std::string worldTitle(LevelType world) { return UiLabels::Text("world." + LevelTypeName(world)); }

// Null when there are fewer than `steps` parents.
engine::Node* nthParent(engine::Node& n, int steps) {
    engine::Node* p = &n;
    for (int i = 0; i < steps && p; ++i) p = p->parent();
    return p;
}

}  // namespace

void RItem::describe(engine::TypeBuilder<RItem>& t) {
    t.field("type", &RItem::type);
    t.field("IsNoOpen", &RItem::IsNoOpen);
    t.field("mask", &RItem::mask);
    t.field("img", &RItem::img);
    t.field("LockLevel", &RItem::LockLevel);
    t.method("_OnClick", &RItem::_OnClick);
}

void RItem::onCreated() {
    wenhao = node().find("wenhao");
    typeLevelTxt = node().find("typeLevelTxt");
    levelLockTxt = node().find("levelLockTxt");
    Scroll = nthParent(node(), 3);
    group = node().parent() ? node().parent()->grid() : nullptr;
    if (!Scroll || !group) engine::logError(node().path() + ": a card belongs in a grid row inside a scroll view");

    if (group) width_RItem = group->cellSize.x - group->spacing.x;
    // The divisor goes from 2 to 4, so a card counts as centred within a quarter of width_RItem: a
    // width of 700 gives 175.
    chushu *= 2;
    ShowState();
}

void RItem::onEnabled() { ShowState(); }

void RItem::ShowState() {
    if (IsNoOpen) {
        show(mask, false);
        show(wenhao.get(), true);
        SetTitle(worldTitle(LevelType::None));
        SetProgress("?\\?");
    } else {
        show(mask, true);
        show(wenhao.get(), false);
    }

    // Data::IsLockType answers true for an open world, hence the negation.
    isLock = !Data::IsLockType(type);
    if (isLock) {
        show(LockLevel, true);
        return;
    }
    show(LockLevel, false);
    SetTitle(worldTitle(type));
}

void RItem::onFrame() {
    SetTitle(worldTitle(type));
    SetProgress(std::to_string(Data::GetMaxPassLevel(type)) + "\\" + std::to_string(Data::GetMaxLevel(type)));
    if (Data::IsLockType(type)) {
        show(LockLevel, false);
        // Hidden first; onLateFrame shows it again in the same frame if isLock is false and the
        // card is off the middle.
        show(img, false);
    }
}

void RItem::onLateFrame() {
    if (!Scroll) return;
    float dist = engine::distance(Scroll->worldPosition(), node().worldPosition());
    isInCenter = dist <= width_RItem / chushu;
    if (isLock || !img) return;
    bool away = !isInCenter;
    if (img->activeSelf() != away) img->setActive(away);
}

void RItem::_OnClick() {
    // Asked afresh, since isLock otherwise dates from the last ShowState.
    isLock = !Data::IsLockType(type);
    if (isLock) {
        Refuse();  // no pulse: a closed world ignores the tap
        return;
    }
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::logInfo("当前关卡类型！" + LevelTypeName(type));
    Data::SetCurType(type);
    Data::SetCurLevel(Data::GetCurLevel(type), type);
    GameState::GameLoad();
}

void RItem::SetTitle(const std::string& text) {
    if (engine::Node* n = typeLevelTxt.get(); n && n->text()) n->text()->text = text;
}

void RItem::SetProgress(const std::string& text) {
    if (engine::Node* n = levelLockTxt.get(); n && n->text()) n->text()->text = text;
}

void RItem::Refuse() {
    feedback::wobbleNo(node());
    // Addressed by method name; StartUI registers a ShowNote that takes the text.
    node().sendUpwards("ShowNote", UiLabels::Text("note.locked." + LevelTypeName(type)));
}
