#pragma once
// A ring that pulses round something a player can touch, so a new player sees
// where to start; it goes once the level's verdict shows.
#include "engine/behaviour.h"
#include "engine/registry.h"

class HintRing : public engine::Behaviour {
public:
    float period = 1.2f;  // seconds from one pulse to the next
    float grow = 1.1f;    // the ring's scale at the height of a pulse

    static void describe(engine::TypeBuilder<HintRing>& t);

protected:
    void onFrame() override;

private:
    float clock_ = 0;
};
