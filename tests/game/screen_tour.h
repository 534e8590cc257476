#pragma once
// Takes the real game through every screen and dialog a player can see, as a
// player gets there, and hands each state to a check: the start screen, its
// settings (with the haptics row), a closed world's note, the HUD, its notes,
// both forms of the tips dialog, both verdicts, the level grid and the
// level-passed panel.
#include <functional>
#include <map>
#include <string>

#include "support/game_harness.h"

namespace screen_tour {

// A store that shows every optional part: haptics off, so their row shows.
std::map<std::string, int32_t> tourStore();

using Visit = std::function<void(const std::string& state)>;
// Boots h (set up by the caller) and visits each state once it has settled;
// a step of the tour that cannot be taken fails the test.
void tour(testing_support::GameHarness& h, const Visit& visit);

// Visits every active node below `root` with a non-empty label.
void eachLabel(const engine::Node& root, const std::function<void(const engine::Node&)>& visit);

}  // namespace screen_tour
