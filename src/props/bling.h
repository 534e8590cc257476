#pragma once
// Blinking lights: every `timer2` seconds each of the node's five pictures
// flips between shown and hidden.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"

class Bling : public engine::Behaviour {
public:
    static constexpr int kLights = 5;
    float timer = 0.2f;   // seconds to the next flip
    float timer2 = 0.2f;  // the blink interval

    static void describe(engine::TypeBuilder<Bling>& t);

protected:
    void onCreated() override;
    void onFrame() override;

private:
    std::vector<engine::Image*> blingImg;
};
