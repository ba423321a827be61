// The cursor: ClipCursor confines it by grabbing the pointer in SDL's relative
// mode (hidden, kept in the window, raw motion keeps coming at the screen edges);
// SetCursor shows the arrow or hides it; SetCapture/ReleaseCapture track which
// window holds the mouse. Relative mode is switched on only once every button
// is up (a grab taken while a button is held can fail for good on X11), and
// switched off while the menu or a box is open.
#include <SDL.h>

#include "platform/win/win_internal.h"

struct CursorObject {
    SDL_SystemCursor shape;
};

namespace {
CursorObject g_arrow = {SDL_SYSTEM_CURSOR_ARROW};

bool g_clipped = false;     // the game asked for a clip
RECT g_clipRect = {};
bool g_suspended = false;   // a menu or box needs the cursor free
bool g_relative = false;    // relative mode is on (as far as the layer asked SDL)
HCURSOR g_cursor = &g_arrow;
HWND g_capture = nullptr;

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void ShowArrow() {
    if (!VideoUp()) return;
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
}
}  // namespace

void ApplyRelativeMode() {
    const bool want = g_clipped && !g_suspended && FirstWindow() != nullptr;
    if (want == g_relative) return;
    if (want && HeldButtonFlags() != 0) return;  // taken when the last button goes up
    g_relative = want;
    if (VideoUp()) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);  // unsupported drivers keep the bookkeeping
    if (!want && g_cursor) ShowArrow();
}

bool RelativeModeActive() { return g_relative; }

void SetCursorSuspended(bool suspended) {
    g_suspended = suspended;
    ApplyRelativeMode();
    if (suspended) ShowArrow();
}

void ShowClassCursor() { SetCursor(&g_arrow); }

void ForgetCursorOwner(HWND window) {
    if (g_capture == window) {
        g_capture = nullptr;
        if (VideoUp()) SDL_CaptureMouse(SDL_FALSE);
    }
    if (FirstWindow() == LiveWindow(window)) {
        g_clipped = false;
        g_suspended = false;
        ApplyRelativeMode();
    }
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    return !instance && name == IDC_ARROW() ? &g_arrow : nullptr;
}

BOOL ClipCursor(const RECT* rect) {
    if (rect) {
        if (rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
        g_clipRect = *rect;
        g_clipped = true;
    } else {
        g_clipped = false;
    }
    ApplyRelativeMode();
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_cursor;
    g_cursor = cursor;
    if (!VideoUp()) return previous;
    if (cursor) {
        ShowArrow();
    } else if (!g_suspended) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    return previous;
}

HWND GetCapture() { return g_capture; }

HWND SetCapture(HWND window) {
    if (!LiveWindow(window)) return nullptr;
    const HWND previous = g_capture;
    g_capture = window;
    if (VideoUp()) SDL_CaptureMouse(SDL_TRUE);
    if (previous && previous != window)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL ReleaseCapture() {
    const HWND previous = g_capture;
    g_capture = nullptr;
    if (VideoUp()) SDL_CaptureMouse(SDL_FALSE);
    if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

bool CursorClip(RECT* clip) {
    *clip = g_clipRect;
    return g_clipped;
}

bool CursorHidden() { return g_cursor == nullptr && !g_suspended; }
