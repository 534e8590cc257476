/*
 * Collects the pictures of the node's direct children once, then counts down and flips them
 * together. A wrong number of children or pictures is logged, but those found still blink.
 */
#include "props/bling.h"

#include <string>

#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(Bling);

void Bling::describe(engine::TypeBuilder<Bling>& t) {
    t.field("timer", &Bling::timer);
    t.field("timer2", &Bling::timer2);
}

void Bling::onCreated() {
    for (int i = 0; i < node().childCount(); ++i)
        if (engine::Image* img = node().child(i)->image()) blingImg.push_back(img);
    if (node().childCount() != kLights || blingImg.size() != static_cast<size_t>(kLights))
        engine::logError(node().path() + ": Bling: needs exactly 5 children with pictures, has " +
                         std::to_string(blingImg.size()) + " of " + std::to_string(node().childCount()));
}

void Bling::onFrame() {
    timer -= scene().deltaTime();
    if (timer > 0) return;
    // Each picture flips from its own state, so lights that start opposite keep alternating.
    for (engine::Image* img : blingImg) img->setEnabled(!img->enabled());
    // Restarts from the full interval and drops any overshoot, so a long frame causes one flip,
    // not several.
    timer = timer2;
}
