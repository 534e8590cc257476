#pragma once
// What the host reports about a running game: state, screen, world, level, coins.
#include <string>

struct GameReport {
    std::string state, screen, world;
    int level = 0;
    int coins = 0;
};

// The current scene's game, read without changing it.
GameReport reportGame();
