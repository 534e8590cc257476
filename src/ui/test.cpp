/*
 * Sets its node's height from the current world's level count at each enabling, and again at the
 * start, once the row height is known.
 */
#include "ui/test.h"

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(Test);

void Test::describe(engine::TypeBuilder<Test>&) {}

void Test::onCreated() {
    _gridLayoutGroup = node().grid();
    _rect = &node();
    if (!_gridLayoutGroup) engine::logError(node().path() + ": Test needs a grid layout on its node");
}

void Test::onStarted() {
    if (!_gridLayoutGroup) return;
    iconHight = _gridLayoutGroup->cellSize.y + _gridLayoutGroup->spacing.y;
    FitHeight();
}

// The first enabling comes before the first start: the height is 0 until then.
void Test::onEnabled() { FitHeight(); }

void Test::FitHeight() {
    int levels = Data::GetMaxLevel(Data::GetCurType());
    if (levels <= 0) return;
    // Two levels share a row: 30 levels with rows of 200 give 3000.
    _rect->setSize({_rect->size().x, iconHight * static_cast<float>(levels / 2)});
}
