// The window module's one entry (see app/window_module.h).
#include "app/window_app.h"
#include "app/window_module.h"

extern "C" __attribute__((visibility("default"))) int rescue_tales_run_window(const AppOptions* options) {
    return options->screenshotFile.empty() ? runWindow(*options) : runScreenshot(*options);
}
