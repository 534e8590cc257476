/*
 * Looks up the label once, when the component is created; changing the key later does not change
 * the text.
 */
#include "ui/label_key.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "services/ui_labels.h"

ENGINE_REGISTER(LabelKey);

void LabelKey::describe(engine::TypeBuilder<LabelKey>& t) { t.field("key", &LabelKey::key); }

void LabelKey::onCreated() {
    if (engine::Text* text = node().text()) text->text = UiLabels::Text(key);
    else engine::logError(node().path() + ": LabelKey needs a text label on its node");
}
