/*
 * Places the current level under the sibling node readLevel and steps the store in Data from level
 * to level and world to world. Creation publishes the list sizes to Data, and these later decide
 * when a world ends. LoadLevel reads the current world and number from Data and fills the holder.
 * LoadNextLevel clears the holder and moves those numbers on but instantiates nothing itself, so
 * the next level appears when LoadLevel runs after it.
 */
#include "core/level_manger.h"

#include <string>

#include "engine/template.h"
#include "ui/game_ui.h"

ENGINE_REGISTER(LevelManger);

void LevelManger::describe(engine::TypeBuilder<LevelManger>& t) {
    t.field("Saralevels", &LevelManger::Saralevels);
    t.field("UndergroundLevels", &LevelManger::UndergroundLevels);
    t.field("UnderseaLevels", &LevelManger::UnderseaLevels);
}

void LevelManger::onCreated() { Init(); }

void LevelManger::Init() {
    const std::pair<LevelType, const std::vector<engine::TemplateRef>*> worlds[] = {
        {LevelType::Sara, &Saralevels}, {LevelType::Underground, &UndergroundLevels}, {LevelType::UnderSea, &UnderseaLevels}};
    size_t slots = 0, empty = 0;
    // An empty list leaves its world's maximum in Data as it was.
    for (auto [world, list] : worlds) {
        // The count of slots, filled or not: a slot names the file its level will have.
        if (!list->empty()) Data::SetMaxLevel(static_cast<int>(list->size()), world);
        slots += list->size();
        for (const auto& level : *list)
            if (!level) ++empty;
    }
    if (empty > 0) engine::logInfo("empty level slots: " + std::to_string(empty) + " of " + std::to_string(slots));

    engine::Node* parent = node().parent();
    readLevel = parent ? parent->find("readLevel") : nullptr;
    if (!readLevel) engine::logError(node().path() + ": no sibling node readLevel");

    Data::SetLockType(LevelType::Sara, true);
}

std::vector<engine::TemplateRef>* LevelManger::ListOf(LevelType world) {
    switch (world) {
        case LevelType::Sara: return &Saralevels;
        case LevelType::Underground: return &UndergroundLevels;
        case LevelType::UnderSea: return &UnderseaLevels;
        case LevelType::None: return &Saralevels;  // with the None world's own counter
    }
    return nullptr;
}

bool LevelManger::LoadLevel() {
    LevelType world = Data::GetCurType();
    int level = Data::GetCurLevel(world);
    engine::logInfo("加载" + LevelTypeName(world) + "类型的level" + std::to_string(level));
    // The old level goes before the checks below, so a failed load leaves no level behind.
    DestoryReadLevel();
    auto* list = ListOf(world);
    if (!list) return false;
    // Levels count from 1, list indices from 0: with 10 slots, levels 1 to 10 pass and level 10
    // reads index 9.
    if (level < 1 || level > static_cast<int>(list->size())) {
        engine::logError("level " + std::to_string(level) + " lies outside the " + std::to_string(list->size()) +
                         " levels of " + LevelTypeName(world));
        return false;
    }
    InstanceLevel((*list)[static_cast<size_t>(level - 1)]);
    return true;
}

void LevelManger::InstanceLevel(const engine::TemplateRef& level) {
    // An unfilled slot places nothing, yet LoadLevel still returns true for it.
    if (!level) return;
    engine::Node* holder = readLevel.get();
    if (!holder) {
        engine::logError(node().path() + ": no readLevel to load " + level.path + " into");
        return;
    }
    if (engine::Node* copy = engine::instantiate(*level.get(), *holder)) copy->setActive(true);
}

void LevelManger::DestoryReadLevel() {
    engine::Node* holder = readLevel.get();
    if (!holder) return;
    // Destruction waits for the end of the frame: the children stay in place.
    for (int i = 0; i < holder->childCount(); ++i) engine::destroy(holder->child(i));
}

void LevelManger::LoadNextLevel() {
    DestoryReadLevel();
    LevelType world = Data::GetCurType();
    // Runs before the world can change, so the pass is credited to the world being left.
    Data::UpMaxPassLevel(world);
    int cur = Data::GetCurLevel(world);
    // The level being left decides the branch: with a Sara maximum of 10, leaving level 10 opens
    // Underground and starts it at 1, while leaving 9 takes the last branch. World None has no
    // successor and takes that branch too.
    if (world == LevelType::Sara && cur == Data::GetMaxLevel(LevelType::Sara)) {
        Data::SetLockType(LevelType::Underground, true);
        world = LevelType::Underground;
        Data::SetCurType(world);
        Data::SetCurLevel(1, world);
    } else if (world == LevelType::Underground && cur == Data::GetMaxLevel(LevelType::Underground)) {
        Data::SetLockType(LevelType::UnderSea, true);
        world = LevelType::UnderSea;
        Data::SetCurType(world);
        Data::SetCurLevel(1, world);
    } else if (world == LevelType::UnderSea && cur == Data::GetMaxLevel(LevelType::UnderSea)) {
        // Back to the first world; what was opened stays open.
        world = LevelType::Sara;
        Data::SetCurType(world);
        Data::SetCurLevel(1, world);
    } else {
        Data::UpCurLevel(world);
    }
    // The world may have been reassigned above, so both numbers belong to the world moved to.
    engine::logInfo("这是当前最大解锁关卡" + std::to_string(Data::GetMaxPassLevel(world)) + "这是当前关卡" +
                    std::to_string(Data::GetCurLevel(world)));
    if (GameUI* hud = GameUI::Instance()) hud->RefreshHud();
}

void LevelManger::SetReadLevelEnable(bool open) {
    if (engine::Node* holder = readLevel.get()) holder->setActive(open);
}
