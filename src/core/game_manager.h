#pragma once
// The main loop: once per frame, turns the game state into actions.
#include "core/mono_singleton.h"
#include "engine/registry.h"

class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr int kFrameRate = 60;

    static void describe(engine::TypeBuilder<GameManager>& t);

protected:
    void onCreated() override;
    void onFrame() override;
};
