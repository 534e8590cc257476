#pragma once
// The screen switcher: exactly one of its four screens is active at a time.
#include <string>

#include "core/mono_singleton.h"
#include "engine/registry.h"

class UIManager : public MonoSingleton<UIManager> {
public:
    void ShowStartUI();
    void ShowGameIU();
    void ShowLevelsUI();
    void ShowNextUI();

    // The name of the screen shown, or "None".
    std::string ActiveScreenName() const;

    static void describe(engine::TypeBuilder<UIManager>& t);

protected:
    void onCreated() override;

private:
    void Show(const engine::Ref<engine::Node>& screen);

    // Direct children of this node, found by name when created.
    engine::Ref<engine::Node> startUI, gameUI, levelsUI, nextUI;
};
