/*
 * Sets up a test window in two stages, first a window class and then a window of it, and
 * OpenHeadlessWindow runs both after switching the platform to headless. A failure at either stage
 * comes back as null.
 */
#include "support/headless_window.h"

#include <set>
#include <string>

#include "platform/res.h"
#include "platform/testing/headless.h"
#include "shared/resource_ids.h"

namespace kztest {

bool RegisterHeadlessClass(const HeadlessClass& windowClass) {
    static std::set<std::wstring> registered;
    // The name alone decides: a second call with the same name and another proc, icon or menu
    // returns true and keeps the first registration.
    if (registered.count(windowClass.name)) return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowClass.proc;
    wc.hInstance = instance;
    if (windowClass.icon) wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kResIconGroup));
    if (windowClass.arrowCursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW());
    wc.lpszMenuName = MAKEINTRESOURCEW(windowClass.menuId);
    wc.lpszClassName = windowClass.name;
    if (!RegisterClassExW(&wc)) return false;
    registered.insert(windowClass.name);
    return true;
}

HWND CreateHeadlessWindow(const wchar_t* className, const wchar_t* title, int clientWidth, int clientHeight) {
    RECT outer = {0, 0, clientWidth, clientHeight};
    // The last argument counts the menu strip, so the outer size leaves the full client area below
    // it.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HWND OpenHeadlessWindow(const HeadlessClass& windowClass, const wchar_t* title, int clientWidth, int clientHeight) {
    PlatformUseHeadless();
    if (!RegisterHeadlessClass(windowClass)) return nullptr;
    return CreateHeadlessWindow(windowClass.name, title, clientWidth, clientHeight);
}

}  // namespace kztest
