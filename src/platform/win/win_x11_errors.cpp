// X protocol errors: Xlib's default handler prints the error and ends the
// process. The errors a game window meets are about resources that have just
// gone away (SDL's wake-up message sent to a message box the main thread was
// destroying at that moment), and none of them is worth losing a duel over.
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/win/win_internal.h"

namespace {

constexpr int kErrorsReported = 8;  // enough to diagnose; a storm must not flood the log

int LogAndGoOn(Display*, XErrorEvent* error) {
    static int reported = 0;
    if (reported < kErrorsReported) {
        ++reported;
        std::fprintf(stderr, "kesselzorn: X error %d on request %d (resource 0x%lx) ignored\n", error->error_code,
                     error->request_code, static_cast<unsigned long>(error->resourceid));
    }
    return 0;
}

}  // namespace

void SurviveXErrors() { XSetErrorHandler(LogAndGoOn); }
