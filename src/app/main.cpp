/*
 * Turns the command line into options, picks one of three ways to run (checking the levels,
 * headless or in a window) and returns that run's code to the shell. The timings, if asked for,
 * are printed whatever the code was.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/options.h"
#include "app/timings.h"
#include "app/verify_levels.h"
#include "app/window_module.h"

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
    if (options.autoplay && !options.play) {
        std::cerr << "rescue-tales: --autoplay needs --play WORLD:LEVEL\n";
        return 2;
    }
    // Checking the levels goes first, so it wins when headless is set too.
    int code = options.verifyLevels ? runVerifyLevels(options)
               : options.headless   ? runHeadless(options)
                                    : runWindowModule(options);
    if (options.timings) timings().print(std::cerr);
    return code;
}
