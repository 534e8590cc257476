/*
 * Runs load() on a thread that the constructor starts, which opens libEGL and initialises a
 * surfaceless display. load() writes its results to members without a lock, so another thread may
 * rely on them only after wait() has joined. The destructor waits too, then ends the display if
 * there is one.
 */
#include "platform/sdl/driver_warmup.h"

#include <SDL_egl.h>
#include <SDL_stdinc.h>
#include <dlfcn.h>

#include <cstring>

namespace platform::sdl {

namespace {

bool hasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    // Only a whole word in the space-separated list counts; a longer name that contains it is
    // stepped over and the search goes on. A null list gives false.
    for (const char* at = list; at && (at = std::strstr(at, name)); at += n)
        if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

template <typename F>
F function(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

bool DriverWarmup::wanted(const char* renderDriver) { return !renderDriver || SDL_strcasecmp(renderDriver, "software") != 0; }

DriverWarmup::DriverWarmup() : thread_([this] { load(); }) {}

DriverWarmup::~DriverWarmup() {
    wait();
    if (display_) function<PFNEGLTERMINATEPROC>(library_, "eglTerminate")(display_);
    // libEGL stays loaded: not every driver unloads cleanly, and SDL's GL may be using this one.
}

bool DriverWarmup::wait() {
    // Joining a thread twice throws, so later calls skip it and return the stored result.
    if (!waited_) thread_.join();
    waited_ = true;
    return loaded_;
}

void DriverWarmup::load() {
    library_ = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    auto query = function<PFNEGLQUERYSTRINGPROC>(library_, "eglQueryString");
    auto procAddress = function<PFNEGLGETPROCADDRESSPROC>(library_, "eglGetProcAddress");
    auto initialize = function<PFNEGLINITIALIZEPROC>(library_, "eglInitialize");
    // eglTerminate is checked here because the destructor calls it without a check.
    if (!query || !procAddress || !initialize || !dlsym(library_, "eglTerminate")) return;
    const char* client = query(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(client, "EGL_EXT_platform_base") || !hasExtension(client, "EGL_MESA_platform_surfaceless")) return;
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(procAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) return;
    EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !initialize(display, &major, &minor)) return;
    // Set only once initialisation has succeeded, so the destructor ends no display that failed to
    // start.
    display_ = display;
    loaded_ = true;
}

}  // namespace platform::sdl
