#pragma once
// One world card of the carousel: title, progress as passed\total, a lock
// while the world is closed, and a tap that starts the world's current level.
#include <string>

#include "core/data.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"
#include "engine/registry.h"

class RItem : public engine::Behaviour {
public:
    LevelType type = LevelType::Sara;  // scene data from here on
    bool IsNoOpen = false;             // the "Coming Soon" card of a world not made yet
    bool isLock = false;               // the world is closed
    engine::Node* mask = nullptr;      // the regular face
    engine::Node* img = nullptr;       // shown on an open card away from the middle
    engine::Node* LockLevel = nullptr;

    void _OnClick();

    static void describe(engine::TypeBuilder<RItem>& t);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    void ShowState();  // the steps run when the card is enabled
    void SetTitle(const std::string& text);
    void SetProgress(const std::string& text);
    // A closed world's card answers a tap with a wobble and a note saying
    // what opens it.
    void Refuse();

    engine::Ref<engine::Node> typeLevelTxt;  // carries the title's label
    engine::Ref<engine::Node> levelLockTxt;  // carries the progress's label
    engine::Ref<engine::Node> wenhao;        // the question mark
    engine::Node* Scroll = nullptr;          // the scroll view, three parents up
    engine::GridLayout* group = nullptr;     // the card row's layout
    float width_RItem = 0;
    float chushu = 2;                        // divisor of the centre band
    bool isInCenter = false;
};
