#pragma once
// The window and the screenshots live in a module of their own
// (rescue-tales-window.so beside the program), so that the headless game
// never loads SDL, its audio, fonts and renderer libraries. The program
// opens the module only to run one of them.
#include "app/options.h"

// The entry the module exports: the window, or a screenshot with --screenshot.
inline constexpr const char* kWindowModuleFile = "rescue-tales-window.so";
inline constexpr const char* kWindowModuleEntry = "rescue_tales_run_window";
extern "C" {
using WindowModuleEntry = int (*)(const AppOptions* options);
}

// Loads the module and runs it; exit code 1 with one line on stderr when it
// cannot be loaded.
int runWindowModule(const AppOptions& options);
