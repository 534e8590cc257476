#pragma once
// A picture that swaps between its two children's pictures on each tap.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"

class ClickChangeImg : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<ClickChangeImg>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Swap();

    engine::Button* button = nullptr;
    engine::Image* img1 = nullptr;  // child 0
    engine::Image* img2 = nullptr;  // child 1
};
