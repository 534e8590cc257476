/*
 * Copies the enabled state of the parent's picture onto this node's own, late in each frame, when
 * both pictures exist.
 */
#include "props/shown_with_parent.h"

#include "engine/components.h"
#include "engine/node.h"

ENGINE_REGISTER(ShownWithParent);

void ShownWithParent::describe(engine::TypeBuilder<ShownWithParent>&) {}

void ShownWithParent::onLateFrame() {
    engine::Image* own = node().image();
    engine::Image* parent = node().parent() ? node().parent()->image() : nullptr;
    if (own && parent) own->setEnabled(parent->enabled());
}
