#pragma once
// A seat that lights up while its own piece sits in it (the piece's centre
// within `reach` of the seat's), so a player sees each piece find its place.
// It only switches pictures; the level still judges the seats.
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"

class SeatLamp : public engine::Behaviour {
public:
    engine::Node* piece = nullptr;
    float reach = 40;                  // units of the seat's own space
    std::vector<engine::Node*> lit;    // the pictures of a seated piece: shown while it sits here
    std::vector<engine::Node*> unlit;  // the pictures of an empty seat: shown while it does not

    static void describe(engine::TypeBuilder<SeatLamp>& t);

protected:
    // After the frame's tweens, so a piece gliding home lights its seat the frame it arrives.
    void onLateFrame() override;
};
