/*
 * Toggles between a closed picture and an open node on each tap, using the closed picture's
 * enabled flag as the only record of the state.
 */
#include "props/click_shell.h"

ENGINE_REGISTER(ClickShell);

namespace {

// A node's picture and its first child's, if it has one with a picture.
void show(engine::Node& n, bool on) {
    // Uses the node's picture without a test, which is why describe() demands an Image on tag and,
    // when set, on pearl.
    n.image()->setEnabled(on);
    if (engine::Node* inside = n.child(0); inside && inside->image()) inside->image()->setEnabled(on);
}

}  // namespace

void ClickShell::describe(engine::TypeBuilder<ClickShell>& t) {
    using K = engine::ComponentKind;
    t.field("pearl", &ClickShell::pearl).needsWhenSet(K::Image);
    t.find("", &ClickShell::button);
    t.find("#1", &ClickShell::img1);
    t.find("#2", &ClickShell::tag).needs(K::Image);
}

void ClickShell::onCreated() {
    button->onClick.removeAll();
    button->onClick.add(this, [this] { Toggle(); });
}

void ClickShell::onStarted() {
    img1->setEnabled(true);
    show(*tag, false);
}

void ClickShell::Toggle() {
    if (img1->enabled()) {
        img1->setEnabled(false);
        show(*tag, true);
        // The closing branch has no counterpart to this line, so the pearl stays.
        if (pearl) show(*pearl, true);
    } else {
        img1->setEnabled(true);
        show(*tag, false);
    }
}
