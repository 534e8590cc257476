#pragma once
// The game without a window, for automation and tests.
#include "app/options.h"

inline constexpr int kHeadlessFrames = 60;

// Exit codes (Autopilot's): 0 done, 1 could not run, 2 bad option value,
// 3 a script or walkthrough step failed, 4 a walkthrough missed its outcome.
int runHeadless(const AppOptions& options);
