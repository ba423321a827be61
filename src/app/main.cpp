// Process entry: hands over to WinMain with this executable's module.
#include <fcntl.h>
#include <unistd.h>

#include "app/win_main.h"
#include "platform/res.h"
#include "platform/win.h"

// Started with a standard stream closed, the first file or socket opened (the
// display's) would take its number, and log lines would go into it: each one
// closed is opened on /dev/null before anything else.
static void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);  // takes the lowest free number
        if (opened > STDERR_FILENO) close(opened);
    }
}

int main() {
    OpenClosedStandardStreams();
    return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
}
