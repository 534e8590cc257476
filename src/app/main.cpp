#include <iostream>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/options.h"

namespace {

// Options parsed now but served by a later version; the one place to lift.
std::string notAvailableYet(const AppOptions& o) {
    if (o.play) return "--play is not available yet";
    if (o.autoplay) return "--autoplay is not available yet";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!parseOptions(args, &options, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return 2;
    }
    if (options.help) {
        printUsage(std::cout);
        return 0;
    }
    if (std::string missing = notAvailableYet(options); !missing.empty()) {
        std::cerr << "rescue-tales: " << missing << "\n";
        return 2;
    }
    if (options.headless) return runHeadless(options);
    std::cerr << "rescue-tales: the window is not built yet; run with --headless\n";
    return 1;
}
