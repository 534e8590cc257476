/*
 * Finds the window module beside the program, loads it and runs its single entry with the caller's
 * options, passing the entry's exit code back.
 */
#include "app/window_module.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

#include "app/autopilot.h"
#include "platform/host/program_folder.h"

int runWindowModule(const AppOptions& options) {
    std::string path = platform::programFolder() + "/" + kWindowModuleFile;
    // Never closed: the scene's objects may hold the module's code until exit.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "rescue-tales: cannot load the window module: " << dlerror() << "\n";
        return Autopilot::kCannotRun;
    }
    // The plain name is enough for dlsym because the module exports its entry as extern "C",
    // without C++ name mangling.
    auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    if (!entry) {
        std::cerr << "rescue-tales: " << path << " is no window module: " << dlerror() << "\n";
        return Autopilot::kCannotRun;
    }
    return entry(&options);
}
