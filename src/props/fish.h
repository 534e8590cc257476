#pragma once
// A fish that darts to one of four spots when tapped, picked by chance, with
// a bubble on some of them. It cannot be tapped again until it arrives.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"

class Fish : public engine::Behaviour {
public:
    std::vector<engine::Node*> fishMovePosS;  // the four spots, in the fish's parent

    static void describe(engine::TypeBuilder<Fish>& t);

protected:
    void onCreated() override;

private:
    void Dart();
    void MoveTo(int spot);

    engine::Button* fishBtn = nullptr;
    engine::Node* fish = nullptr;
    engine::Image* oxygen = nullptr;  // the bubble
};
