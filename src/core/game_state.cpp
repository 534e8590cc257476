/*
 * Gives each state a printable name and registers the reset to None on boot; a value outside the
 * enum reads "None".
 */
#include "core/game_state.h"

#include "engine/scene.h"

ENGINE_RESET_ON_BOOT(&GameState::Reset);

const char* GameState::Name(StateList s) {
    switch (s) {
        case StateList::None: return "None";
        case StateList::Start: return "Start";
        case StateList::Pass: return "Pass";
        case StateList::Idle: return "Idle";
        case StateList::Load: return "Load";
    }
    return "None";
}
