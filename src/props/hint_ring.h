#pragma once
// A ring that pulses round something a player can touch (its parent), so a
// new player sees where to start. It is hidden while every handle and button
// of that thing is switched off, and goes once the level's verdict shows (or,
// with `untilMoved`, once that thing has left the place it started from, and
// with `untilTouched`, once it has been clicked, tapped, dragged or swiped).
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/registry.h"

class HintRing : public engine::Behaviour {
public:
    float period = 1.2f;  // seconds from one pulse to the next
    float grow = 1.1f;    // the ring's scale at the height of a pulse
    bool untilMoved = false;
    bool untilTouched = false;

    static void describe(engine::TypeBuilder<HintRing>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    float clock_ = 0;
    engine::Vec2 ringedStart_;
    bool touched_ = false;
};
