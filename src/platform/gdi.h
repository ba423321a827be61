// GDI: device contexts over Cairo image surfaces, bitmaps, blits, the mapping
// modes the back buffer uses, filled rectangles and text. Implemented over Cairo
// and FreeType.
//
// Who calls what, and when:
// - Window creation (app) loads BITMAP 101 with LoadBitmapW and builds the back
//   buffer: CreateCompatibleDC / CreateCompatibleBitmap / SelectObject /
//   SetStretchBltMode(HALFTONE) / StretchBlt, once per presented size.
// - WM_PAINT (app): BeginPaint gives the window DC (it writes straight into the
//   window's pixels); the frame is composed into the back buffer DC in
//   MM_ANISOTROPIC (960 by 540 logical onto the buffer's pixels), BitBlt to the
//   window DC, ExcludeClipRect + FillRect(BLACK_BRUSH) for the bars, EndPaint
//   presents the window once.
// - The text layer (render) uses CreateFontW once per size, then SelectObject /
//   SetTextAlign / SetTextColor / TextOutW per text, and FillRect with the DC
//   brush for boxes.
// - ReleaseGraphics (app) deletes every DC, bitmap and font at exit.
#pragma once

#include "platform/win_types.h"

// ---- Device contexts --------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;  // the update rectangle in client pixels
};

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);  // presents the window once

HDC CreateCompatibleDC(HDC reference);  // null reference: compatible with the screen
BOOL DeleteDC(HDC dc);
// A 32-bit bitmap, black at first; a null reference means the screen, as above.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// Selects a bitmap, font or brush; returns the previously selected object of that
// kind, or null on failure (for a bitmap: when it is already selected elsewhere).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails (FALSE) for an object still selected into a DC or held by a saved DC
// state, and for a handle that is no longer valid; stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);

// Saves transform mapping, clip, selected objects, colours and modes; RestoreDC
// with a negative value restores that many levels back, a positive one restores
// the state SaveDC returned.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedState);

// ---- Mapping -------------------------------------------------------------------
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;
int SetMapMode(HDC dc, int mode);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);

// ---- Clipping ------------------------------------------------------------------
constexpr int ERROR_REGION = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);  // logical units

// ---- Brushes and filled rectangles -------------------------------------------------
constexpr int BLACK_BRUSH = 4;
constexpr int DC_BRUSH = 18;
HGDIOBJ GetStockObject(int index);
COLORREF SetDCBrushColor(HDC dc, COLORREF colour);
// Fills {left, top, right, bottom} (right and bottom exclusive) in logical units.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// ---- Bitmaps and blits -----------------------------------------------------------
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int HALFTONE = 4;
constexpr int COLORONCOLOR = 3;
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);  // BITMAP resource, 24-bit BMP
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

// ---- Fonts and text ----------------------------------------------------------------
constexpr int FW_MEDIUM = 500;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD CLEARTYPE_QUALITY = 5;  // grey-scale anti-aliased text here
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_CENTER = 6;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// A negative height is the character height in logical units. The face
// "Segoe UI" (and any other) maps to the embedded humanist sans: weight 500 to
// its medium cut, 700 to its bold cut.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);
UINT SetTextAlign(HDC dc, UINT align);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
