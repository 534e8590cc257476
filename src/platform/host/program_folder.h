#pragma once
// The folder the running program lives in. A shipped folder keeps what the
// program needs beside it (the window module, assets, fonts); the build
// folder keeps the module and the fonts it makes there too.
#include <string>

namespace platform {

// Empty when the system does not say (no /proc).
std::string programFolder();

}  // namespace platform
