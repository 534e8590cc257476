#pragma once
// --headless --verify-levels: every level's walkthrough lines (winning and,
// where the level can be lost, losing), each played by the Autopilot in the
// headless game from a fresh store, in one process. One line per level on
// stdout, with each line's outcome, game seconds and wall milliseconds, then
// a total; the exit code is the first failed line's (0 when all passed).
#include "app/options.h"

int runVerifyLevels(const AppOptions& options);
