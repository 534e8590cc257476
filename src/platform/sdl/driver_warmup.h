#pragma once
// The GL driver loaded on a thread of its own while SDL's video starts.
//
// Loading Mesa's driver (llvmpipe brings LLVM) and relocating it takes
// 40 ms and more, about as long as SDL takes to open its connection to the
// X server. A surfaceless EGL display needs no window and loads the same
// driver libraries, so a thread opens one meanwhile and SDL's GL then finds
// them in memory. Where EGL or its surfaceless platform is missing the
// thread does nothing and SDL loads the driver itself, as it would anyway.
//
// A library is loaded under the loader's one lock, and new threads wait
// for it too: what starts threads or loads a library goes before or after.
#include <thread>

namespace platform::sdl {

class DriverWarmup {
public:
    // Whether a window's renderer would use the GL driver: unless
    // SDL_RENDER_DRIVER (the hint or the variable) asks for the software one.
    static bool wanted(const char* renderDriver);

    DriverWarmup();  // starts the thread
    ~DriverWarmup();
    DriverWarmup(const DriverWarmup&) = delete;
    DriverWarmup& operator=(const DriverWarmup&) = delete;

    // Until the driver is loaded, or could not be; true when it was.
    bool wait();

private:
    void load();

    bool waited_ = false, loaded_ = false;
    void* library_ = nullptr;  // libEGL
    void* display_ = nullptr;  // the EGLDisplay that holds the driver, ended with the warm-up
    std::thread thread_;       // last: it starts once the rest is set
};

}  // namespace platform::sdl
