/*
 * Draws one numbered item of the level grid and plays its level when pressed. onCreated finds the
 * icons and the number label, onStarted compares thisLevels with the progress in Data to choose a
 * look, and Show applies that look. The number must therefore be set before onStarted runs, and
 * the look is not updated afterwards.
 */
#include "ui/item_levels.h"

#include <algorithm>
#include <string>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(ItemLevels);

namespace {

constexpr engine::Color kReachable = engine::Color::rgba8(63, 123, 215, 255);
constexpr engine::Color kAhead = engine::Color::rgba8(125, 125, 125, 255);

}  // namespace

void ItemLevels::describe(engine::TypeBuilder<ItemLevels>& t) {
    t.field("thisLevels", &ItemLevels::thisLevels);
    t.method("_OnLevelBtn", &ItemLevels::_OnLevelBtn);
}

void ItemLevels::onCreated() {
    unLockIcon = node().find("UnLockIcon");
    LockIcon = node().find("LockIcon");
    number = node().find("number");
    for (auto [ref, name] : {std::pair{&unLockIcon, "UnLockIcon"}, {&LockIcon, "LockIcon"}, {&number, "number"}})
        if (!ref->get()) engine::logError(node().path() + ": no child " + name);
    engine::Node* reachable = LockIcon.get();
    engine::Node* mark = reachable ? reachable->child(0) : nullptr;
    if (reachable && !(mark && mark->image())) engine::logError(node().path() + ": LockIcon has no passed picture");
}

void ItemLevels::onStarted() {
    LevelType world = Data::GetCurType();
    int passed = Data::GetMaxPassLevel(world);
    int count = Data::GetMaxLevel(world);
    int current = Data::GetCurLevel(world);
    engine::logInfo("最大解锁关卡" + std::to_string(passed));
    engine::logInfo("最大关卡" + std::to_string(count));
    engine::logInfo("当前关卡" + std::to_string(current));

    // With 20 levels, 5 passed and level 6 current, item 6 is next to play, item 7 is ahead and
    // item 5 is passed. The finished world is tested first because otherwise its last item would
    // match the maximum and show as next to play.
    if (passed == count)
        Show(Look::Passed);
    else if (thisLevels == std::max(passed, current))
        Show(Look::NextToPlay);
    else if (passed < thisLevels)
        Show(Look::Ahead);
    else
        Show(Look::Passed);
    if (engine::Node* n = number.get(); n && n->text()) n->text()->text = std::to_string(thisLevels);
}

void ItemLevels::Show(Look look) {
    engine::Node* ahead = unLockIcon.get();
    engine::Node* reachable = LockIcon.get();
    engine::Node* label = number.get();
    // Nothing is changed unless all three parts exist; the passed mark is optional and has its own
    // test below.
    if (!ahead || !reachable || !label || !label->text()) return;
    ahead->setActive(look == Look::Ahead);
    reachable->setActive(look != Look::Ahead);
    if (engine::Node* mark = reachable->child(0); mark && mark->image())
        mark->image()->setEnabled(look == Look::Passed);
    label->text()->color = look == Look::Ahead ? kAhead : kReachable;
}

void ItemLevels::_OnLevelBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // The level must be stored before the state changes, because GameLoad is given no level
    // number.
    Data::SetCurLevel(thisLevels, Data::GetCurType());
    GameState::GameLoad();
    engine::logInfo("加载关卡！" + std::to_string(thisLevels));
}
