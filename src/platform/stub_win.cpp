/*
 * Answers the window, message, input and clock calls without opening a window or keeping any
 * state. Apart from PlatformStartupError, the functions that return a value give null, 0 or FALSE,
 * and output pointers are not written. In the usual start-up order RegisterClassExW gives 0 and
 * CreateWindowExW gives null, both failures in Win32, so a program that checks them stops before
 * its message loop.
 */
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "platform/win.h"
ATOM RegisterClassExW(const WNDCLASSEXW* wc) { return {};}
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return {};}
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) { return {};}
BOOL ShowWindow(HWND window, int showCommand) { return {};}
BOOL DestroyWindow(HWND window) { return {};}
BOOL IsIconic(HWND window) { return {};}
BOOL GetClientRect(HWND window, RECT* rect) { return {};}
BOOL ClientToScreen(HWND window, POINT* point) { return {};}
int GetSystemMetrics(int index) { return {};}
HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return {};}
void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) { return {};}
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) { return {};}
// Win32 returns 0 here for WM_QUIT, so a normal message loop ends on its first call, with *msg
// unwritten.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) { return {};}
BOOL TranslateMessage(const MSG* msg) { return {};}
LRESULT DispatchMessageW(const MSG* msg) { return {};}
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return {};}
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return {};}
void PostQuitMessage(int exitCode) {}
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return {};}
// A timer id of 0 means failure in Win32, so callers take their no-timer path.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, void* callback) { return {};}
BOOL KillTimer(HWND window, UINT_PTR id) { return {};}
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) { return {};}
BOOL ClipCursor(const RECT* rect) { return {};}
HCURSOR SetCursor(HCURSOR cursor) { return {};}
HWND GetCapture() { return {};}
HWND SetCapture(HWND window) { return {};}
BOOL ReleaseCapture() { return {};}
BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) { return {};}
// *size is not written, so the usual first call that asks for the buffer size learns nothing from
// it.
UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) { return {};}
HMENU GetMenu(HWND window) { return {};}
HMENU GetSubMenu(HMENU menu, int position) { return {};}
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) { return {};}
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) { return {};}
ULONGLONG GetTickCount64() { return {};}
// The clock stands still: the difference between two readings is 0, so a loop that waits for time
// to pass would not end.
int64_t MonotonicNanoseconds() { return {};}
BOOL SetProcessDPIAware() { return {};}
const char* PlatformStartupError() { return "the game window could not be created"; }
