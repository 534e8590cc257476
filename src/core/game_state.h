#pragma once
// The one global game state. Screens and levels set it; GameManager turns
// it into actions once per frame.
#include <cstdint>

class GameState {
public:
    enum class StateList : int32_t { None = 0, Start = 1, Pass = 2, Idle = 3, Load = 4 };

    static StateList CurrentState() { return currentState_; }
    static void GameNone() { currentState_ = StateList::None; }
    static void GameLoad() { currentState_ = StateList::Load; }
    static void GameStart() { currentState_ = StateList::Start; }
    static void GamePass() { currentState_ = StateList::Pass; }
    static void Idle() { currentState_ = StateList::Idle; }

    static const char* Name(StateList s);
    static void Reset() { currentState_ = StateList::None; }

private:
    static inline StateList currentState_ = StateList::None;
};
