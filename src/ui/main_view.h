#pragma once
// The row of world cards in the carousel: picks the layout for the screen
// (again when a window is resized across the 4:3 band), makes Desert Island
// the world of a fresh install, and centres the card nearest the middle
// whenever the finger is lifted.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"
#include "ui/scroll_center_on_item.h"

class MainView : public engine::Behaviour {
public:
    ScrollCenterOnItem* onItem = nullptr;  // the scroll view's centring, scene data

    static void describe(engine::TypeBuilder<MainView>& t);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onFrame() override;

private:
    engine::Node* GetCenterRItem() const;
    void InitGrid();
    void FitToScreen();

    bool isDrag = false;                   // a press is in progress
    engine::Node* scroll = nullptr;        // the scroll view's node, an ancestor
    engine::GridLayout* group = nullptr;   // the card row's layout, on this node
    engine::Vec2 fittedTo;                 // the screen size the layout was picked for
    engine::Vec2 templateCell, templateSpacing;
    engine::Ref<engine::Node> recentreOn;  // the middle card before a new layout
};
