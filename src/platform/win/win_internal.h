// Inside the windowing layer only: the records behind HWND, HMENU and HICON, the
// one message queue, and the hooks by which the win_*.cpp parts reach each other.
//
// Geometry: an SDL window holds the drawn menu bar in a strip of kMenuBarHeight
// pixels at its top and the client area below it. All sizes are physical pixels.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/win.h"

constexpr int kMenuBarHeight = 26;  // pixels of the drawn menu strip above the client area

// ---- Menus ---------------------------------------------------------------------------
struct MenuItem {
    UINT id = 0;                       // command id (0 for a popup)
    std::string label;                 // UTF-8, without the '&' marker
    int mnemonicIndex = -1;            // byte index in `label` of the underlined letter, or -1
    char32_t mnemonic = 0;             // lower-case letter that chooses the item with Alt, or 0
    bool radioChecked = false;
    std::unique_ptr<MenuObject> popup; // set for a popup item
};

struct MenuObject {
    std::vector<MenuItem> items;
};

// Builds a menu from the text of a MENU resource; false on malformed text (the
// menu is then left empty).
bool ParseMenuText(const char* text, size_t size, MenuObject* menu);

// ---- Icons ----------------------------------------------------------------------------
struct IconImage {
    int size = 0;                      // pixels square
    std::vector<uint32_t> argb;        // 0xAARRGGBB, straight alpha, size * size
};
struct IconObject {
    std::vector<IconImage> images;     // every decoded size of the icon group, smallest first
};
// The window icon's image (the largest up to 128 pixels) as an SDL surface (caller frees), or null.
SDL_Surface* IconToSurface(HICON icon);

// ---- Windows ----------------------------------------------------------------------------
struct WindowObject {
    SDL_Window* sdl = nullptr;
    Uint32 sdlId = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    std::unique_ptr<MenuObject> menu;   // the window's menu bar (may be empty)
    bool visible = false;
    bool shownOnce = false;
    bool minimized = false;
    bool fullscreen = false;
    bool invalid = false;               // a WM_PAINT is due
    int lastClientWidth = -1;           // the size last reported by WM_SIZE
    int lastClientHeight = -1;
    int lastX = INT32_MIN;              // the position last reported by WM_MOVE
    int lastY = INT32_MIN;
    SDL_Surface* shadow = nullptr;      // XRGB8888 stand-in when the window surface has another format
    unsigned long xWindow = 0;          // the X window behind it (X11 driver only), for the X error handler
};

// Pixels above the client area: the menu strip, hidden in fullscreen (where an
// open menu is drawn over the top of the client area instead).
inline int StripHeight(const WindowObject* w) { return w->fullscreen ? 0 : kMenuBarHeight; }
// The live window behind a handle, or null for a stale or foreign handle.
WindowObject* LiveWindow(HWND window);
// The live window of an SDL window id, or null.
WindowObject* WindowOfSdlId(Uint32 id);
// The oldest live window (the main window), or null.
WindowObject* FirstWindow();
// The live window whose menu bar holds `menu` (the bar itself or one of its popups), or null.
WindowObject* WindowOwningMenu(const MenuObject* menu);
// F11: borderless fullscreen on and off.
void ToggleFullscreen(WindowObject* w);
// Physical pixels per SDL window coordinate (1 except on scaled Wayland outputs).
float PixelScale(const WindowObject* w);
// Full window size in pixels (menu strip included).
void WindowPixelSize(const WindowObject* w, int* width, int* height);
// Redraws the menu strip (and an open popup) into the window surface and shows it.
void RefreshMenuStrip(WindowObject* w);
// Writes why the platform could not start (for PlatformStartupError).
void SetStartupError(const std::string& reason);
// Initialises SDL video once; false (with the startup error set) when there is no display.
bool EnsureVideo();
// Called once the X11 video driver is up: a protocol error (a request about a
// window that has just gone away, as when SDL's wake-up message races a closed
// message box) is logged instead of ending the program, as Xlib would by default.
void SurviveXErrors();
// Once SDL's events are up (its SIGTERM and SIGINT handlers installed): a quit
// signal caught on any other thread is passed on to the calling (game) thread.
void ForwardQuitSignalsToGameThread();
// Whether an X window id is one of the live game windows (for the X error handler).
bool IsGameXWindow(unsigned long xWindow);
// The X window behind an SDL window, or 0 (another video driver).
unsigned long XWindowOf(SDL_Window* window);

// ---- Queue ------------------------------------------------------------------------------
// Appends a message in arrival order.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drops every queued message of a window that is going away.
void PurgeMessagesOf(HWND window);
// Translates pending SDL events, without waiting, until one of them queues a
// message (or `stop` becomes true).
void TranslatePendingEvents(const bool* stop);
// Takes the next message (posted, then paint, then timers); waits only when `wait`.
// Returns 1 for a message, 0 for WM_QUIT, -1 when `stop` became true while waiting.
int NextMessage(MSG* msg, bool wait, const bool* stop);

// ---- Events (SDL -> WM_*) ------------------------------------------------------------------
void TranslateSdlEvent(const SDL_Event& event);
// Forgets which keys and buttons are held (focus loss; tests).
void ResetKeyState();
// The MK_* flags of the mouse buttons held now.
WPARAM HeldButtonFlags();

// ---- Timers -----------------------------------------------------------------------------------
// Earliest due time of any timer (ns of MonotonicNanoseconds), or INT64_MAX.
int64_t NextTimerDue();
// Takes one due timer: fills msg and reschedules it; false when none is due.
bool TakeDueTimer(int64_t now, MSG* msg);
void KillTimersOf(HWND window);

// ---- Clock ------------------------------------------------------------------------------------
bool ClockReplaced();

// ---- Cursor ------------------------------------------------------------------------------------
// Relative mode is set while the cursor is clipped and no menu or box is open;
// call after any change of those, or after a button was released.
void ApplyRelativeMode();
bool RelativeModeActive();
// The menu or a box is open: the cursor must be free and visible.
void SetCursorSuspended(bool suspended);
// The class cursor of WM_SETCURSOR's default handling.
void ShowClassCursor();
// A window is going away: releases its capture (and clip).
void ForgetCursorOwner(HWND window);

// ---- Raw input -----------------------------------------------------------------------------------
bool RawMouseRegistered(HWND window);
// Queues WM_INPUT with a mouse packet for the registered window.
void QueueRawMouse(HWND window, USHORT flags, USHORT buttonFlags, USHORT buttonData, LONG x, LONG y);
void ForgetRawInput(HWND window);

// ---- Menu bar ------------------------------------------------------------------------------------
// Consumes input while the window's menu is open (true when consumed).
bool MenuHandleEvent(WindowObject* w, const SDL_Event& event);
bool MenuIsOpen();
// DefWindowProcW's keyboard access (WM_SYSKEYDOWN): F10, Alt+mnemonic. True when handled.
bool MenuOnSysKey(WindowObject* w, WPARAM vk, LPARAM keyData);
// DefWindowProcW's mouse access in the menu strip (x in pixels).
void MenuOnStripMouse(WindowObject* w, UINT message, int x);
// Mouse left the window: drop the hover highlight.
void MenuOnMouseLeave(WindowObject* w);
// Closes the menu without a command (focus lost, window minimised or destroyed).
void MenuCancel(WindowObject* w);
// Writes the bar items' positions to the dialog trace.
void MenuTraceLayout(WindowObject* w);
// Paints the strip (and the open popup) into the window surface.
void MenuPaint(WindowObject* w, SDL_Surface* surface);

// ---- Message box -------------------------------------------------------------------------------------
// Consumes events of an open box, and input meant for its owner (true when consumed).
bool BoxHandleEvent(const SDL_Event& event);
bool BoxIsOpen();

// ---- Tracing ---------------------------------------------------------------------------------------------
// KZ_TRACE_DIALOGS=1: one line on stderr per menu and box event, for end-to-end tests.
bool DialogTraceOn();
void DialogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));


// ---- Seams for the testing library (platform/testing) ---------------------------------------------------------
// Only tests and tools set these; the game never does, so they stay at their defaults.
// Replaces the clock behind MonotonicNanoseconds when not null.
extern std::atomic<int64_t (*)()> g_clockSource;
// The next this many SetTimer calls fail.
extern int g_failNextSetTimer;
// Only every this many paint requests is painted (the window-procedure fuzzer paints less); 1: all.
extern int g_paintEvery;
extern int g_paintsSkipped;
// A raw-input handle made by a test, which GetRawInputData reads like its own (null: none).
struct RawInputObject {
    std::vector<unsigned char> bytes;
};
extern HRAWINPUT g_injectedRawInput;
// What the cursor code holds: the clip the game asked for (true when clipped) and whether it hid the cursor.
bool CursorClip(RECT* clip);
bool CursorHidden();
// The open menu's highlighted bar item, whether its drop-down shows, and its highlighted item.
void MenuSelection(int* barIndex, bool* dropped, int* popupIndex);
