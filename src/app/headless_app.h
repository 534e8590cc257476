#pragma once
// The game without a window, for automation and tests.
#include "app/options.h"

inline constexpr int kHeadlessFrames = 60;

// Exit codes: 0 done, 1 could not run, 2 bad option value, 3 a script step failed.
int runHeadless(const AppOptions& options);
