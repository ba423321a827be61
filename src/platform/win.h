// Windowing: the one main window, its message queue and loop, timers, focus and
// size events, keyboard and mouse messages, raw mouse input, the cursor clip,
// the drawn menu bar, modal message boxes and the clocks. Implemented over SDL2.
//
// Who calls what, and when:
// - The entry point (app) calls SetProcessDPIAware, RegisterClassExW,
//   AdjustWindowRect, CreateWindowExW, ShowWindow, then loops on GetMessageW /
//   TranslateMessage / DispatchMessageW until WM_QUIT.
// - CreateWindowExW sends WM_CREATE synchronously to the class's window
//   procedure; if that returns -1 the window is destroyed and null returned.
// - The window procedure calls everything else while it handles a message.
// - GetMessageW waits without spinning for the next SDL event or the next due
//   timer, whichever comes first; it turns SDL events into WM_* messages.
// - F11 (borderless fullscreen) and the close box are handled by the layer
//   before dispatch; the game only sees WM_SIZE and WM_CLOSE -> WM_DESTROY.
// - Messages the game does not handle go to DefWindowProcW, which closes the
//   window on WM_CLOSE (and Alt+F4) and opens the menu on F10, Alt+mnemonic and
//   clicks in the menu strip (WM_NCLBUTTONDOWN with HTMENU).
#pragma once

#include "platform/win_types.h"

// ---- Messages ----------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;    // mouse over the menu strip (wParam = hit-test code)
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_INPUT = 0x00FF;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SETCURSOR hit-test code (low word of lParam)
constexpr WORD HTCLIENT = 1;
constexpr WORD HTMENU = 5;

// WM_KEYDOWN: lParam bit 30 is set when the key was already down (auto-repeat).
// Keys pressed with Alt held, and F10, arrive as WM_SYSKEYDOWN (bit 29 set when
// Alt is held); DefWindowProcW turns them into menu access and Alt+F4 into WM_CLOSE.
constexpr LPARAM KEY_REPEAT_BIT = LPARAM(1) << 30;

// Virtual keys
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_MENU = 0x12;  // Alt
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_KEY_B = 0x42;
constexpr WPARAM VK_KEY_M = 0x4D;

// Mouse-button state bits in wParam of button messages
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_MBUTTON = 0x0010;

// ---- Window class and window -------------------------------------------------
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;  // MAKEINTRESOURCEW(id) of a MENU resource, or null
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_SHARED = 0x8000;
inline LPCWSTR IDC_ARROW() { return MAKEINTRESOURCEW(32512); }

BOOL SetProcessDPIAware();
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
// Grows *rect from a client rectangle to the outer window rectangle. The menu
// bar is drawn inside the window above the client area, so `menu` adds its height.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND window, int showCommand);
BOOL DestroyWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);  // physical pixels, origin 0,0
BOOL ClientToScreen(HWND window, POINT* point);
int GetSystemMetrics(int index);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// ---- Messages and the queue ----------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// Returns >0 for a message, 0 for WM_QUIT (msg->wParam holds the exit code), -1 on error.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Whether the session has asked the program to end (SIGTERM or SIGINT) since the
// window layer started. Only looks: removes nothing and pumps no events, so the
// request still arrives as WM_CLOSE later. For long work that runs before the
// message loop (loading at window creation) to stop early.
bool QuitRequestPending();
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Timers, painting requests -------------------------------------------------
// WM_TIMER (wParam = id) is queued every `periodMs` while the timer is set; like
// a desktop timer it never piles up: at most one is pending per timer.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, void* callback);
BOOL KillTimer(HWND window, UINT_PTR id);
// Marks the window for a WM_PAINT, which GetMessageW delivers when the queue is otherwise empty.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);

// ---- Cursor and capture ----------------------------------------------------------
// Confines the cursor to a screen rectangle (null releases it). While confined the
// pointer is grabbed in relative mode: hidden, kept inside and raw motion keeps
// coming at the edges.
BOOL ClipCursor(const RECT* rect);
HCURSOR SetCursor(HCURSOR cursor);  // null hides the cursor over the client area
HWND GetCapture();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();

// ---- Raw mouse input -------------------------------------------------------------
struct RAWINPUTDEVICE {
    USHORT usUsagePage;
    USHORT usUsage;
    DWORD dwFlags;
    HWND hwndTarget;
};

struct RAWINPUTHEADER {  // 24 bytes
    DWORD dwType;
    DWORD dwSize;
    void* hDevice;
    WPARAM wParam;
};

struct RAWMOUSE {  // 24 bytes
    USHORT usFlags;
    USHORT padding;
    USHORT usButtonFlags;
    USHORT usButtonData;
    ULONG ulRawButtons;
    LONG lLastX;
    LONG lLastY;
    ULONG ulExtraInformation;
};

struct RAWINPUT {  // 48 bytes
    RAWINPUTHEADER header;
    RAWMOUSE mouse;
};
static_assert(sizeof(RAWINPUTHEADER) == 24, "raw-input header is 24 bytes");
static_assert(sizeof(RAWINPUT) == 48, "raw mouse packet is 48 bytes");

constexpr DWORD RIM_TYPEMOUSE = 0;
constexpr UINT RID_INPUT = 0x10000003;
constexpr USHORT MOUSE_MOVE_RELATIVE = 0x00;
constexpr USHORT MOUSE_MOVE_ABSOLUTE = 0x01;
constexpr USHORT RI_MOUSE_LEFT_BUTTON_DOWN = 0x0001;
constexpr USHORT RI_MOUSE_LEFT_BUTTON_UP = 0x0002;
constexpr USHORT RI_MOUSE_RIGHT_BUTTON_DOWN = 0x0004;
constexpr USHORT RI_MOUSE_RIGHT_BUTTON_UP = 0x0008;
constexpr USHORT RI_MOUSE_MIDDLE_BUTTON_DOWN = 0x0010;
constexpr USHORT RI_MOUSE_MIDDLE_BUTTON_UP = 0x0020;
constexpr USHORT RI_MOUSE_WHEEL = 0x0400;

// Only the mouse (usage page 1, usage 2) can be registered. Its packets are
// always relative (MOUSE_MOVE_RELATIVE): motion as counts, whether the cursor is
// clipped (the pointer grabbed) or not; button changes (the middle button
// included) and wheel notches as button flags, in packets without motion.
BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size);
// Copies the packet of a WM_INPUT handle (lParam). With data null, writes the
// needed size to *size and returns 0. Returns bytes copied, or (UINT)-1 on error.
UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize);

// ---- Menu --------------------------------------------------------------------------
// The class menu (a MENU resource) is drawn by the layer in a strip above the
// client area. Opening it sends WM_ENTERMENULOOP, choosing an item WM_COMMAND
// (low word = id), closing WM_EXITMENULOOP. Alt+mnemonic and F10 open it.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
HMENU GetMenu(HWND window);
HMENU GetSubMenu(HMENU menu, int position);
constexpr UINT MF_CHECKED = 0x0008;
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// MF_CHECKED when the item carries the (radio) check, 0 when not, (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// ---- Message box -------------------------------------------------------------------
// Modal, owned by the window: information icon, caption, text lines and an OK
// button (Enter, Space, Esc or a click close it). Its nested loop keeps
// dispatching messages to the window procedure, so the game keeps painting.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- Clocks --------------------------------------------------------------------------
// Milliseconds and nanoseconds of one monotonic clock (never the wall-clock date).
// Tests may replace the clock (platform/testing/headless.h).
ULONGLONG GetTickCount64();
int64_t MonotonicNanoseconds();

// Why the last RegisterClassExW or CreateWindowExW failed, as one line for the
// player (no display, resources missing, ...).
const char* PlatformStartupError();
