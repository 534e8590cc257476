#include "ui/levels_group.h"

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "ui/item_levels.h"
#include "ui/scroll_center_on_item.h"

ENGINE_REGISTER(LevelsGroup);

void LevelsGroup::describe(engine::TypeBuilder<LevelsGroup>& t) {
    t.field("LevelItem", &LevelsGroup::LevelItem);
    t.field("onItem", &LevelsGroup::onItem);
}

void LevelsGroup::onEnabled() { ShowCurrentLevel(); }

// Once more at the first start: by then the first showing's items have been
// laid out, so the item to centre has its place.
void LevelsGroup::onStarted() { ShowCurrentLevel(); }

void LevelsGroup::ShowCurrentLevel() {
    CreateAllLevels();
    // The items replaced just now stay children until the end of the frame,
    // in their laid-out places: the item at this index is where the new one will be.
    _crrtem = node().child(currLevel - 1);
    if (!_crrtem) {
        engine::logError(node().path() + ": no item for level " + std::to_string(currLevel));
        return;
    }
    if (!onItem) {
        engine::logError(node().path() + ": LevelsGroup.onItem is not set");
        return;
    }
    onItem->CenterOnItem(_crrtem.get());
}

void LevelsGroup::CreateAllLevels() {
    DestroyAllLevels();
    LevelType world = Data::GetCurType();
    MaxLevels = Data::GetMaxLevel(world);
    currLevel = Data::GetCurLevel(world);
    if (!LevelItem) {
        engine::logError(node().path() + ": LevelsGroup.LevelItem is not set");
        return;
    }
    for (int i = 1; i <= MaxLevels; ++i) {
        engine::Node* item = engine::instantiate(*LevelItem.get(), node(), "ItemLevels" + std::to_string(i));
        if (!item) continue;
        if (auto* levels = item->behaviour<ItemLevels>()) levels->thisLevels = i;
        item->setActive(true);
    }
}

void LevelsGroup::DestroyAllLevels() {
    for (int i = 0; i < node().childCount(); ++i) engine::destroy(node().child(i));
}
