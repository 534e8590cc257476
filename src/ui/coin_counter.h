#pragma once
// Shows a coin balance on a label; a new balance counts there from the one
// shown instead of jumping, so the player sees coins come and go.
#include <memory>

#include "engine/components.h"
#include "engine/tween.h"

class CoinCounter {
public:
    static constexpr float kCountSeconds = 0.5f;

    // The first balance shows at once; a changed one starts a count towards it.
    void Show(engine::Text* label, int balance);

private:
    struct Count {
        double shown = 0;
        int target = 0;
    };
    // Shared with the tween, which lives as long as the label's node.
    std::shared_ptr<Count> count_;
    engine::TweenRef tween_;
};
