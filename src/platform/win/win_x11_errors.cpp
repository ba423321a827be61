// X protocol errors. Xlib's default handler prints the error and ends the
// process, and that stays the rule with one exception: SDL wakes a waiting
// event loop by sending a message to a window, and when that window is a
// message box the main thread destroyed a moment before, the server answers
// BadWindow to the SendEvent. That race is harmless and only logged.
//
// Any other error ends the game at once with a message and exit code 1; an
// error about the game's own window means another client destroyed it, and
// going on would only leave a process without a window that hangs in SDL
// waiting for events about it. The process ends with _exit: nothing may touch
// the display (or wait for it) any more.
//
// Xlib is reached through the library SDL's X11 driver has already loaded, so
// the game does not link the X library itself: a Wayland session needs none.
#include "platform/win/win_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kErrorsReported = 8;  // enough to diagnose; a storm must not flood the log
constexpr char kXlibName[] = "libX11.so.6";
constexpr unsigned char kXSendEventRequest = 25;  // X_SendEvent (its header clashes with the layer's types)

using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);

// SDL's wake-up message to a window that is no longer there (and not one of the game's).
bool IsWakeUpRace(const XErrorEvent& error) {
    return error.request_code == kXSendEventRequest && error.error_code == BadWindow &&
           !IsGameXWindow(static_cast<unsigned long>(error.resourceid));
}

int OnXError(Display*, XErrorEvent* error) {
    if (IsWakeUpRace(*error)) {
        static int reported = 0;
        if (reported < kErrorsReported) {
            ++reported;
            std::fprintf(stderr, "kesselzorn: X error %d on request %d (resource 0x%lx) ignored\n",
                         error->error_code, error->request_code, static_cast<unsigned long>(error->resourceid));
        }
        return 0;
    }
    if (IsGameXWindow(static_cast<unsigned long>(error->resourceid))) {
        std::fprintf(stderr,
                     "kesselzorn: the game's window was closed by another program (X error %d on request %d); "
                     "the game ends\n",
                     error->error_code, error->request_code);
    } else {
        std::fprintf(stderr,
                     "kesselzorn: the display reported an error the game cannot go on after (X error %d on "
                     "request %d, resource 0x%lx); the game ends\n",
                     error->error_code, error->request_code, static_cast<unsigned long>(error->resourceid));
    }
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

void SurviveXErrors() {
    // Already loaded by SDL's X11 driver: this only takes another reference.
    void* xlib = SDL_LoadObject(kXlibName);
    if (!xlib) return;  // Xlib's own handling stays
    const auto setHandler = reinterpret_cast<SetErrorHandlerFn>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
    if (setHandler) setHandler(OnXError);
}

unsigned long XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}
