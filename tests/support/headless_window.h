// The one way tests open a window on the headless platform: a class registered
// once per process with the game's menu, and a window whose client area (below
// the menu strip) has the size asked for.
#pragma once

#include "platform/win.h"

namespace kztest {

struct HeadlessClass {
    const wchar_t* name;
    WNDPROC proc;
    int menuId;                // the MENU resource of the bar
    bool icon = false;         // the game's icon (group 1)
    bool arrowCursor = false;  // the arrow as the class cursor
};

// Registers the class unless it already is; false when registering fails (PlatformStartupError says why).
bool RegisterHeadlessClass(const HeadlessClass& windowClass);
// A window of a registered class; null when it cannot be created.
HWND CreateHeadlessWindow(const wchar_t* className, const wchar_t* title, int clientWidth = 1280,
                          int clientHeight = 720);
// Both, on the headless layer (SDL's offscreen video and dummy audio).
HWND OpenHeadlessWindow(const HeadlessClass& windowClass, const wchar_t* title, int clientWidth = 1280,
                        int clientHeight = 720);

}  // namespace kztest
