#pragma once
// Glides a scroll view so that a chosen item sits in the middle of its
// viewport. The world carousel and the level-select grid both use it.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/tween.h"

class ScrollCenterOnItem : public engine::Behaviour {
public:
    void CenterOnItem(engine::Node* target);

    static void describe(engine::TypeBuilder<ScrollCenterOnItem>& t);

protected:
    void onCreated() override;

private:
    float duration = 0.3f;                         // seconds of the glide
    engine::ScrollView* scrollRect = nullptr;      // on this node
    engine::Ref<engine::Node> contentTransform;    // the scroll view's content
    engine::Ref<engine::Node> viewPointTransform;  // and its viewport
    engine::TweenRef glide_;                       // a new glide replaces the one under way
};
