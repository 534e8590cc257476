#pragma once
// Sizes the level grid to the level count of the current world, so its
// scroll view scrolls as far as the rows go.
#include "engine/components.h"
#include "engine/object.h"
#include "engine/registry.h"

class Test : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Test>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onEnabled() override;

private:
    void FitHeight();

    engine::GridLayout* _gridLayoutGroup = nullptr;  // on this node: lives as long as this behaviour
    float iconHight = 0;  // one row: cell height plus vertical spacing; known from the first start on
    engine::Node* _rect = nullptr;
};
