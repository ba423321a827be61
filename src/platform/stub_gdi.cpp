#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "platform/gdi.h"
HDC GetDC(HWND window) { return {};}
int ReleaseDC(HWND window, HDC dc) { return {};}
// The PAINTSTRUCT is not filled in, so its rcPaint holds nothing a caller could paint by.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) { return {};}
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) { return {};}
HDC CreateCompatibleDC(HDC reference) { return {};}
BOOL DeleteDC(HDC dc) { return {};}
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) { return {};}
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return {};}
BOOL DeleteObject(HGDIOBJ object) { return {};}
// In GDI a saved state is numbered from 1, so 0 reads as a failed save.
int SaveDC(HDC dc) { return {};}
BOOL RestoreDC(HDC dc, int savedState) { return {};}
int SetMapMode(HDC dc, int mode) { return {};}
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) { return {};}
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) { return {};}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) { return {};}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) { return {};}
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) { return {};}
HGDIOBJ GetStockObject(int index) { return {};}
// As a COLORREF, 0 is black and not CLR_INVALID, so this result does not look like an error.
COLORREF SetDCBrushColor(HDC dc, COLORREF colour) { return {};}
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return {};}
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) { return {};}
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) { return {};}
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop) { return {};}
int SetStretchBltMode(HDC dc, int mode) { return {};}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) { return {};}
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) { return {};}
UINT SetTextAlign(HDC dc, UINT align) { return {};}
COLORREF SetTextColor(HDC dc, COLORREF colour) { return {};}
int SetBkMode(HDC dc, int mode) { return {};}
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) { return {};}
// FALSE comes back with *size unwritten, so text centred from it would use the caller's initial
// values.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) { return {};}
#include "platform/headless.h"
bool PlatformReadDcPixels(HDC dc, PresentedFrame* out) { return {};}
