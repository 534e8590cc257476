#include "props/shown_with_parent.h"

#include "engine/components.h"

ENGINE_REGISTER(ShownWithParent);

void ShownWithParent::describe(engine::TypeBuilder<ShownWithParent>&) {}

void ShownWithParent::onLateFrame() { props::showWithParent(node()); }

namespace props {

void showWithParent(engine::Node& node) {
    engine::Image* own = node.image();
    engine::Image* parent = node.parent() ? node.parent()->image() : nullptr;
    if (own && parent) own->setEnabled(parent->enabled());
}

}  // namespace props
