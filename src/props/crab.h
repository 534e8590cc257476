#pragma once
// A crab for a scene to place; it has no rules of its own (a level reads it
// by position, or it is just there).
#include "engine/behaviour.h"
#include "engine/registry.h"

class crab : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<crab>& t);
};
