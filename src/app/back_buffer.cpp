/*
 * Paints the window in two stages: a frame is composed off screen in 960 by 540 logical units,
 * then copied into the centred 16:9 part of the client area while the rest is filled black.
 * PaintWindow brackets the paint and calls PaintFrame, which takes the rectangle from
 * PresentationRect and has ResizeBackBuffer match the bitmaps to it before composing. The bitmaps,
 * their DCs and their size live in the game's BackBuffer and carry over from one paint to the
 * next.
 */
#include "app/back_buffer.h"

#include <new>

#include "platform/win.h"
#include "render/compose.h"
#include "shared/image_tables.h"

namespace {
constexpr int kAspectWidth = 16;
constexpr int kAspectHeight = 9;
constexpr int kLogicalWidth = 960;   // the frame's GDI units
constexpr int kLogicalHeight = 540;

// Has no destructor: handles are freed only by an explicit Delete, so it can hold a half-built set
// as well as the old one being replaced.
struct NewBuffer {
    HDC drawDc = nullptr, backdropDc = nullptr;
    HBITMAP drawBitmap = nullptr, backdropBitmap = nullptr;
    // GDI does not delete a bitmap that is still selected into a DC, hence the order; null handles
    // are skipped.
    void Delete() {  // DCs before bitmaps
        if (drawDc) DeleteDC(drawDc);
        if (backdropDc) DeleteDC(backdropDc);
        if (drawBitmap) DeleteObject(drawBitmap);
        if (backdropBitmap) DeleteObject(backdropBitmap);
    }
};

// Stretches the whole backdrop picture into the new backdrop DC.
bool StretchBackdrop(BackBuffer& b, HDC target, int width, int height) {
    // The source DC borrows the full-size backdrop for this one stretch and gets its earlier
    // bitmap back afterwards.
    HGDIOBJ previous = SelectObject(b.sourceDc, b.backdropBitmap);
    if (!previous) return false;
    SetStretchBltMode(target, HALFTONE);
    // GDI requires the brush origin to be set again after HALFTONE is chosen, or the brushes may
    // be misaligned.
    SetBrushOrgEx(target, 0, 0, nullptr);
    const bool stretched =
        StretchBlt(target, 0, 0, width, height, b.sourceDc, 0, 0, kBackdropWidth, kBackdropHeight, SRCCOPY) != 0;
    SelectObject(b.sourceDc, previous);
    return stretched;
}
}  // namespace

// Fits by height first, then by width, rounding down. A client area of 1000 by 800 gives w = 1422,
// cut to 1000, then h = 562 and top = 119, so the result is {0, 119, 1000, 681}.
RECT PresentationRect(int clientWidth, int clientHeight) {
    int w = clientHeight * kAspectWidth / kAspectHeight;
    if (clientWidth < w) w = clientWidth;
    const int h = w * kAspectHeight / kAspectWidth;
    const int left = (clientWidth - w) / 2, top = (clientHeight - h) / 2;
    return {left, top, left + w, top + h};
}

bool ResizeBackBuffer(GameState& g, HDC referenceDc, int width, int height) {
    BackBuffer& b = g.backBuffer;
    if (width == b.width && height == b.height) return true;
    if (width <= 0 || height <= 0) return false;
    NewBuffer n;
    n.drawDc = CreateCompatibleDC(referenceDc);
    n.backdropDc = CreateCompatibleDC(referenceDc);
    n.drawBitmap = CreateCompatibleBitmap(referenceDc, width, height);
    n.backdropBitmap = CreateCompatibleBitmap(referenceDc, width, height);
    // Stops at the first failure; the bitmaps must be selected before the stretch, which draws
    // into one of them.
    const bool built = n.drawDc && n.backdropDc && n.drawBitmap && n.backdropBitmap &&
                       SelectObject(n.drawDc, n.drawBitmap) && SelectObject(n.backdropDc, n.backdropBitmap) &&
                       StretchBackdrop(b, n.backdropDc, width, height);
    if (!built) {
        n.Delete();
        return false;
    }
    // Only the scaled backdrop is replaced; b.backdropBitmap stays, as later sizes are stretched
    // from it.
    NewBuffer old{b.drawDc, b.backdropDc, b.drawBitmap, b.backdropScaled};
    b.drawDc = n.drawDc;
    b.backdropDc = n.backdropDc;
    b.drawBitmap = n.drawBitmap;
    b.backdropScaled = n.backdropBitmap;
    b.width = width;
    b.height = height;
    old.Delete();
    return true;
}

namespace {
// Composes a frame and copies it into the window DC with black bars around it.
void PaintFrame(GameState& g, HWND window, HDC dc, const PAINTSTRUCT& paint) {
    RECT client = {};
    GetClientRect(window, &client);
    const RECT r = PresentationRect(client.right - client.left, client.bottom - client.top);
    const int w = r.right - r.left, h = r.bottom - r.top;
    BackBuffer& b = g.backBuffer;
    if (dc && w > 0 && h > 0 && (ResizeBackBuffer(g, dc, w, h) || b.drawBitmap)) {
        const int saved = SaveDC(b.drawDc);
        // The extents take effect only in this mode. RestoreDC undoes the mapping, so the copy
        // below reads the buffer in pixels.
        SetMapMode(b.drawDc, MM_ANISOTROPIC);
        SetWindowExtEx(b.drawDc, kLogicalWidth, kLogicalHeight, nullptr);
        SetViewportExtEx(b.drawDc, b.width, b.height, nullptr);
        ComposeFrame(g, g, b, b.drawDc);
        RestoreDC(b.drawDc, saved);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        if (w == b.width && h == b.height)
            BitBlt(dc, r.left, r.top, w, h, b.drawDc, 0, 0, SRCCOPY);
        else  // only after a failed rebuild: show the old buffer stretched
            StretchBlt(dc, r.left, r.top, w, h, b.drawDc, 0, 0, b.width, b.height, SRCCOPY);
        // Keeps the black fill off the picture just copied; if nothing was drawn, the fill covers
        // the whole area to paint.
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    if (dc) FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // the bars
}
}  // namespace

// Out of memory anywhere in a frame (the platform layer reports most failures
// itself): the frame is left unfinished and the window shows the last one.
LRESULT PaintWindow(GameState& g, HWND window) {
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    try {
        PaintFrame(g, window, dc, paint);
    } catch (const std::bad_alloc&) {
    }
    // Reached after an out-of-memory exception too, since each BeginPaint needs its EndPaint.
    EndPaint(window, &paint);
    return 0;
}
