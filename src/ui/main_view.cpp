/*
 * Lays out a row of cards for the screen's aspect and tells the scroll view's ScrollCenterOnItem
 * which card to glide to. Creation records the template's cell size and spacing before the first
 * fit, because a fit may overwrite them and a later one has to restore them. Enabling picks the
 * card of the current world; the start and each release pick the card nearest the middle. Each
 * frame compares the screen's aspect with the one last fitted.
 */
#include "ui/main_view.h"

#include <limits>

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/r_item.h"

ENGINE_REGISTER(MainView);

namespace {

// Height over width, both bounds excluded: 1536 wide by 2048 high gives 1.33 and passes, 1080 by
// 1920 gives 1.78 and fails.
bool tabletAspect(engine::Vec2 screen) {
    float r = screen.y / screen.x;
    return r > 1.3f && r < 1.4f;
}

}  // namespace

void MainView::describe(engine::TypeBuilder<MainView>& t) { t.field("onItem", &MainView::onItem); }

void MainView::onCreated() {
    if (onItem) scroll = &onItem->node();
    else engine::logError(node().path() + ": MainView.onItem is not set");
    group = node().grid();
    if (!group) engine::logError(node().path() + ": MainView needs a grid layout on its node");

    if (Data::GetCurType() == LevelType::None) Data::SetCurType(LevelType::Sara);

    if (!group) return;
    templateCell = group->cellSize;
    templateSpacing = group->spacing;
    FitToScreen();
}

void MainView::FitToScreen() {
    fittedTo = node().scene().screenSize();
    if (tabletAspect(fittedTo)) {
        InitGrid();
    } else {
        group->paddingLeft = -80;
        group->cellSize = templateCell;
        group->spacing = templateSpacing;
    }
}

void MainView::InitGrid() {
    // Tablets of aspect 4:3 fit smaller cards closer together.
    group->paddingLeft = 150;
    group->cellSize = {600, 656};
    group->spacing = {-100, 0};
}

void MainView::onStarted() {
    if (onItem) onItem->CenterOnItem(GetCenterRItem());
}

// The first card with the matching type wins; without a match the scroll position is left alone.
void MainView::onEnabled() {
    if (!onItem) return;
    LevelType world = Data::GetCurType();
    for (int i = 0; i < node().childCount(); ++i) {
        engine::Node* card = node().child(i);
        if (const RItem* item = card->behaviour<RItem>(); item && item->type == world) {
            onItem->CenterOnItem(card);
            return;
        }
    }
}

void MainView::onFrame() {
    // A window resized across the band: the new layout places the cards
    // after this frame, then the card that was in the middle glides back.
    if (engine::Node* card = recentreOn.get(); card && onItem) onItem->CenterOnItem(card);
    // Cleared before the check below, so a card stored there is centred once, on the next frame.
    recentreOn.reset();
    // Compares bands, not sizes: going from 1.5 to 1.6 changes nothing.
    if (group && tabletAspect(node().scene().screenSize()) != tabletAspect(fittedTo)) {
        recentreOn = GetCenterRItem();
        FitToScreen();
    }

    const engine::Input& input = node().scene().input();
    if (input.pointerDownThisFrame() && !isDrag) isDrag = true;
    if (input.pointerUpThisFrame() && isDrag) {
        isDrag = false;
        if (onItem) onItem->CenterOnItem(GetCenterRItem());
    }
}

// Null when onItem was unset at creation or the row has no cards.
engine::Node* MainView::GetCenterRItem() const {
    if (!scroll) return nullptr;
    engine::Vec3 middle = scroll->worldPosition();
    engine::Node* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < node().childCount(); ++i) {
        engine::Node* card = node().child(i);
        float d = engine::distance(card->worldPosition(), middle);
        if (d <= best) {  // a tie goes to the later card
            best = d;
            nearest = card;
        }
    }
    return nearest;
}
