// A small program over the windowing layer alone, for checking the layer under a
// real X server before (and independently of) the game: it opens the window with
// the game's class menu and icon, paints a test pattern, answers the menu's
// commands with message boxes and logs every message it gets to stdout.
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/res.h"
#include "platform/win.h"
#include "platform/draw/window_surface.h"
#include "shared/resource_ids.h"

namespace {
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 720;
constexpr UINT kHelpCommand = 41010;
constexpr UINT kTimerId = 1;
// 16 ms gives roughly 60 repaints a second while the window has focus.
constexpr UINT kTimerMs = 16;

// Fills the client area with a gradient: red grows to the right, green grows downwards, blue stays
// at 70. In a 1280x720 client the pixel at (640, 360) gets r = 40 + 40 = 80 and g = 30 + 30 = 60,
// so 0x503C46.
void PaintPattern(HWND window) {
    ClientPixels client;
    if (!LockClientPixels(window, &client)) return;
    for (int y = 0; y < client.height; ++y) {
        // The stride counts bytes, not pixels, so the row offset is added to a byte pointer before
        // the cast back.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(client.pixels) + y * client.stride);
        for (int x = 0; x < client.width; ++x) {
            // Multiplying before dividing keeps the integer ramp smooth; x / client.width alone
            // would be 0 for every column. Red ends at 119 in a 1280-pixel row, so it never spills
            // out of its byte.
            const uint32_t r = static_cast<uint32_t>(40 + 80 * x / client.width);
            const uint32_t g = static_cast<uint32_t>(30 + 60 * y / client.height);
            row[x] = (r << 16) | (g << 8) | 70;
        }
    }
    PresentWindow(window);
}

// Sends an event to a window that no longer exists, the way a wake-up message
// racing a closed box does; the layer must log the error and keep the program.
void ProvokeXError() {
    // A connection of its own keeps the requests apart from the layer's, yet the error still
    // reaches the layer, because Xlib's error handler is set for the whole process.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &event);
    // Xlib requests are buffered and their errors come back later. Waiting for the server here
    // makes the BadWindow error arrive before the connection closes, and the line below is printed
    // only if the handler returns.
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("probe: provoked an X error\n");
    std::fflush(stdout);
}

LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come in floods stay out of the log; WM_INPUT prints its own decoded line
    // below.
    if (message != WM_PAINT && message != WM_TIMER && message != WM_SETCURSOR && message != WM_NCMOUSEMOVE &&
        message != WM_INPUT)
        std::printf("probe: message 0x%04x wParam %lu lParam %ld\n", message, static_cast<unsigned long>(wParam),
                    static_cast<long>(lParam));
    std::fflush(stdout);
    switch (message) {
        case WM_INPUT: {
            RAWINPUT packet = {};
            // Passes the buffer's capacity in; only a read that fills the whole RAWINPUT is
            // printed.
            UINT size = sizeof packet;
            if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &packet, &size,
                                sizeof(RAWINPUTHEADER)) == sizeof packet) {
                std::printf("probe: raw flags=%u buttons=%u x=%d y=%d\n", packet.mouse.usFlags,
                            packet.mouse.usButtonFlags, packet.mouse.lLastX, packet.mouse.lLastY);
                std::fflush(stdout);
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_CREATE: {
            // Usage page 1, usage 2 is the HID mouse; flags of 0 leave the ordinary mouse messages
            // on.
            RAWINPUTDEVICE mouse = {1, 2, 0, window};
            RegisterRawInputDevices(&mouse, 1, sizeof mouse);
            CheckMenuRadioItem(GetSubMenu(GetMenu(window), 0), 41001, 41005, 41003, MF_BYCOMMAND);
            return 0;
        }
        case WM_PAINT:
            PaintPattern(window);
            return 0;
        case WM_ERASEBKGND:
            // Nonzero claims the background is erased, which avoids flicker, as PaintPattern
            // covers every client pixel.
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == kHelpCommand) {
                // The box runs its own message loop, so ProbeProc can be entered again before this
                // call returns.
                MessageBoxW(window, L"Erste Zeile mit Umlauten: äöü ß\n\nDritte Zeile.", L"Probe  |  Box",
                            MB_OK | MB_ICONINFORMATION);
            } else if (LOWORD(wParam) >= 41001 && LOWORD(wParam) <= 41005) {
                CheckMenuRadioItem(GetSubMenu(GetMenu(window), 0), 41001, 41005, LOWORD(wParam), MF_BYCOMMAND);
            }
            return 0;
        case WM_KEYDOWN:
            // The repeat bit is set on auto-repeated presses, so a held key acts once.
            if (wParam == 'X' && !(lParam & KEY_REPEAT_BIT)) ProvokeXError();
            if (wParam == 'C' && !(lParam & KEY_REPEAT_BIT)) {  // toggles the cursor clip
                static bool clipped = false;
                clipped = !clipped;
                RECT r = {0, 0, 0, 0};
                POINT a = {0, 0}, b = {kClientWidth, kClientHeight};
                // ClipCursor wants screen coordinates: with the client origin at (100, 50) the
                // rectangle becomes {100, 50, 1380, 770}.
                ClientToScreen(window, &a);
                ClientToScreen(window, &b);
                r = {a.x, a.y, b.x, b.y};
                ClipCursor(clipped ? &r : nullptr);
                std::printf("probe: clip %s\n", clipped ? "on" : "off");
                std::fflush(stdout);
            }
            return 0;
        case WM_SETFOCUS:
            SetTimer(window, kTimerId, kTimerMs, nullptr);
            return 0;
        case WM_KILLFOCUS:
            KillTimer(window, kTimerId);
            return 0;
        case WM_TIMER:
            // Each tick only marks the window dirty; the painting follows in WM_PAINT.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
}  // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kResIconGroup));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW());
    // The window is created with a null menu and so takes this one, which WM_CREATE already relies
    // on through GetMenu.
    wc.lpszMenuName = MAKEINTRESOURCEW(kResMenu);
    wc.lpszClassName = L"KesselzornProbe";
    if (!RegisterClassExW(&wc)) {
        std::fprintf(stderr, "probe: %s\n", PlatformStartupError());
        return 1;
    }
    RECT outer = {0, 0, kClientWidth, kClientHeight};
    // TRUE adds room for the menu bar, so the client area itself comes out at 1280x720.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    HWND window = CreateWindowExW(0, L"KesselzornProbe", L"Kesselzorn Probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) {
        std::fprintf(stderr, "probe: %s\n", PlatformStartupError());
        return 1;
    }
    ShowWindow(window, SW_SHOWDEFAULT);
    MSG msg;
    BOOL got;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, so testing for nonzero would loop on
    // errors.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}
