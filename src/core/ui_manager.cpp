/*
 * Finds the four screens under its own node once, on creation, then switches between them by
 * active flag. The public show methods share one loop, so showing a screen also hides the others.
 */
#include "core/ui_manager.h"

ENGINE_REGISTER(UIManager);

void UIManager::describe(engine::TypeBuilder<UIManager>&) {}

void UIManager::onCreated() {
    auto screen = [this](const char* name) {
        engine::Node* n = node().find(name);
        // A missing screen stays an empty reference, which switching and the name lookup skip.
        if (!n) engine::logError(node().path() + ": no screen " + name);
        return engine::Ref<engine::Node>(n);
    };
    startUI = screen("StartUI");
    gameUI = screen("GameUI");
    levelsUI = screen("LevelsUI");
    nextUI = screen("NextUI");
}

// Compares node pointers: an empty reference matches no screen, so the found ones all go inactive.
void UIManager::Show(const engine::Ref<engine::Node>& shown) {
    // Always in this order; each change runs the screen's enable or disable
    // steps before the next screen is touched.
    for (const auto* screen : {&startUI, &gameUI, &levelsUI, &nextUI})
        if (engine::Node* n = screen->get()) n->setActive(n == shown.get());
}

void UIManager::ShowStartUI() { Show(startUI); }
void UIManager::ShowGameIU() { Show(gameUI); }
void UIManager::ShowLevelsUI() { Show(levelsUI); }
void UIManager::ShowNextUI() { Show(nextUI); }

std::string UIManager::ActiveScreenName() const {
    for (const auto* screen : {&startUI, &gameUI, &levelsUI, &nextUI})
        if (engine::Node* n = screen->get(); n && n->activeSelf()) return n->name();
    return "None";
}
