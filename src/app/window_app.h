#pragma once
// The game in a window, and offscreen pictures of it.
#include "app/options.h"

int runWindow(const AppOptions& options);
int runScreenshot(const AppOptions& options);
