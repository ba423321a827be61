// Filled rectangles and blits: FillRect with the DC brush and stock brushes,
// BitBlt, StretchBlt (HALFTONE or nearest pixel), the stretch mode and brush origin.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gdi/gdi_halftone.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/draw/strip_workers.h"

namespace {
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr int kLastStretchMode = HALFTONE;
constexpr size_t kPixelsPerCopyBand = size_t{1} << 20;  // 4 MB
constexpr size_t kMaxCopyBands = 8;

uint32_t PixelOf(COLORREF c) {
    return kOpaque | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);  // 0x00BBGGRR to 0x..RRGGBB
}

uint32_t* PixelAt(const Canvas& c, int x, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(c.pixels) + static_cast<size_t>(y) * c.stride) +
           x;
}

cairo_rectangle_int_t Overlap(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A device rectangle from two mapped corners; false when it is empty or inverted
// (mirroring blits are not supported).
bool DeviceRect(const Mapping& m, int x, int y, int w, int h, cairo_rectangle_int_t* out) {
    const POINT a = ToDevice(m, x, y), b = ToDevice(m, x + w, y + h);
    *out = {a.x, a.y, b.x - a.x, b.y - a.y};
    return out->width > 0 && out->height > 0;
}

// Copies `block` (destination-sized pixels) to `at` on the canvas within the
// clip. A big copy (a whole frame at 4K is 33 MB) goes in bands on the strip
// workers: one core cannot saturate the memory.
void CopyClipped(const DcState& state, Canvas& to, const ConstPixelBlock& block, int atX, int atY) {
    const cairo_rectangle_int_t target{atX, atY, block.width, block.height};
    for (const cairo_rectangle_int_t& clip : ClipRectangles(state, to.width, to.height)) {
        const cairo_rectangle_int_t r = Overlap(clip, target);
        auto copyRows = [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* from =
                    reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(block.pixels) +
                                                      static_cast<size_t>(y - atY) * block.stride) +
                    (r.x - atX);
                std::memmove(PixelAt(to, r.x, y), from, static_cast<size_t>(r.width) * sizeof(uint32_t));
            }
        };
        const size_t pixels = static_cast<size_t>(r.width) * r.height;
        const int bands = static_cast<int>(std::min<size_t>(kMaxCopyBands, pixels / kPixelsPerCopyBand));
        if (bands <= 1) {
            copyRows(r.y, r.y + r.height);
            continue;
        }
        const int rows = (r.height + bands - 1) / bands;
        RunOnWorkers(bands,
                     [&](int band) { copyRows(r.y + band * rows, std::min(r.y + r.height, r.y + (band + 1) * rows)); });
    }
}

// A copy between two canvases of the same scale. When the source still has a
// frame to draw and the copy covers the destination rectangle whole (a back
// buffer shown in the window), each strip goes out as soon as it is drawn, on
// the thread that drew it; otherwise the copy is recorded on the destination
// and done strip by strip with whatever is drawn over it.
void CopyUnstretched(HDC dest, const std::shared_ptr<Canvas>& to, HDC source, const std::shared_ptr<Canvas>& from,
                     const cairo_rectangle_int_t& s, const cairo_rectangle_int_t& d) {
    std::vector<cairo_rectangle_int_t> clip = ClipRectanglesWithin(dest->state, *to, d);
    if (clip.empty()) return;
    const bool whole = clip.size() == 1 && clip[0].width == d.width && clip[0].height == d.height;
    if (whole && !from->pending.empty()) {
        FlushCanvas(*to);
        BeforeWritingDirectly(*to);
        to->touched = true;
        const StripCopy copy{s, PixelAt(*to, d.x, d.y), to->stride};
        FlushCanvas(*from, &copy);
        return;
    }
    PrepareCanvas(source, false);
    auto step = std::make_shared<GdiStep>();
    step->clip = std::move(clip);
    step->from = PixelAt(*from, s.x, s.y);
    step->fromStride = from->stride;
    step->x0 = d.x;
    step->y0 = d.y;
    step->fromOwner = from;
    step->fromIdentity = from;
    step->fromVersion = from->version;
    DrawOp op;
    op.kind = DrawOp::Copy;
    op.box = BoundingBox(step->clip);
    op.gdi = std::move(step);
    RecordGdiStep(to, std::move(op), from.get());
}

BOOL CopyOrStretch(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    if (rop != SRCCOPY || !LiveDc(dest) || !LiveDc(source)) return FALSE;
    const std::shared_ptr<Canvas> fromCanvas = DcCanvas(source), toCanvas = DcCanvas(dest);
    if (!fromCanvas || !toCanvas || !fromCanvas->pixels) return FALSE;
    Canvas* from = fromCanvas.get();
    Canvas* to = toCanvas.get();
    if (w == 0 || h == 0) return TRUE;
    cairo_rectangle_int_t d, s;
    if (!DeviceRect(DcMapping(dest->state), x, y, w, h, &d) ||
        !DeviceRect(DcMapping(source->state), sx, sy, sw, sh, &s))
        return FALSE;
    // Only the part of the source inside its bitmap is copied, to the matching part of the destination.
    const cairo_rectangle_int_t inside = Overlap(s, {0, 0, from->width, from->height});
    if (inside.width == 0 || inside.height == 0) return TRUE;
    if (inside.x != s.x || inside.y != s.y || inside.width != s.width || inside.height != s.height) {
        const double kx = static_cast<double>(d.width) / s.width, ky = static_cast<double>(d.height) / s.height;
        const int x0 = d.x + static_cast<int>((inside.x - s.x) * kx + 0.5);
        const int y0 = d.y + static_cast<int>((inside.y - s.y) * ky + 0.5);
        const int x1 = d.x + static_cast<int>((inside.x + inside.width - s.x) * kx + 0.5);
        const int y1 = d.y + static_cast<int>((inside.y + inside.height - s.y) * ky + 0.5);
        d = {x0, y0, x1 - x0, y1 - y0};
        s = inside;
        if (d.width <= 0 || d.height <= 0) return TRUE;
    }
    if (!to->pixels) return TRUE;  // a window without pixels (minimised): nothing to show
    if (d.width == s.width && d.height == s.height && from != to) {
        CopyUnstretched(dest, toCanvas, source, fromCanvas, s, d);
        return TRUE;
    }
    PrepareCanvas(source, false);
    PrepareCanvas(dest, true);
    const ConstPixelBlock sourceBlock{PixelAt(*from, s.x, s.y), s.width, s.height, from->stride};
    const std::vector<cairo_rectangle_int_t> clip = ClipRectangles(dest->state, to->width, to->height);
    const bool whole =
        clip.size() == 1 && Overlap(clip[0], d).width == d.width && Overlap(clip[0], d).height == d.height;
    if (whole && from != to && dest->state.stretchMode == HALFTONE && (d.width != s.width || d.height != s.height)) {
        HalftoneStretch(sourceBlock, {PixelAt(*to, d.x, d.y), d.width, d.height, to->stride});  // no detour
        return TRUE;
    }
    std::vector<uint32_t> scratch(static_cast<size_t>(d.width) * d.height);
    const PixelBlock block{scratch.data(), d.width, d.height, d.width * static_cast<int>(sizeof(uint32_t))};
    if (d.width == s.width && d.height == s.height)
        NearestStretch(sourceBlock, block);  // same canvas: a plain copy through scratch
    else if (dest->state.stretchMode == HALFTONE)
        HalftoneStretch(sourceBlock, block);
    else
        NearestStretch(sourceBlock, block);
    CopyClipped(dest->state, *to, {block.pixels, block.width, block.height, block.stride}, d.x, d.y);
    return TRUE;
}

// A stretch needs memory of its own (its taps, its intermediate rows, a scratch
// block): without it the blit fails and the destination keeps what it had.
BOOL Blit(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    try {
        return CopyOrStretch(dest, x, y, w, h, source, sx, sy, sw, sh, rop);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
}  // namespace

COLORREF SetDCBrushColor(HDC dc, COLORREF colour) {
    if (!LiveDc(dc)) return CLR_INVALID;
    const COLORREF previous = dc->state.dcBrushColour;
    dc->state.dcBrushColour = colour;
    return previous;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) try {
    if (!LiveDc(dc) || !rect || !LiveObject(brush) || brush->kind != GdiObject::Brush) return 0;
    const std::shared_ptr<Canvas> canvas = DcCanvas(dc);
    if (!canvas) return 0;
    canvas->touched = true;
    if (!canvas->pixels) return 1;
    const Mapping m = DcMapping(dc->state);
    const POINT a = ToDevice(m, rect->left, rect->top), b = ToDevice(m, rect->right, rect->bottom);
    const cairo_rectangle_int_t area{a.x, a.y, b.x - a.x, b.y - a.y};  // right and bottom exclusive
    if (area.width <= 0 || area.height <= 0) return 1;
    auto step = std::make_shared<GdiStep>();
    step->clip = ClipRectanglesWithin(dc->state, *canvas, area);
    if (step->clip.empty()) return 1;
    step->pixel = PixelOf(brush->dcBrush ? dc->state.dcBrushColour : brush->colour);
    DrawOp op;
    op.kind = DrawOp::Solid;
    op.box = BoundingBox(step->clip);
    op.gdi = std::move(step);
    RecordGdiStep(canvas, std::move(op));
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}

int SetStretchBltMode(HDC dc, int mode) {
    if (!LiveDc(dc) || mode < BLACKONWHITE || mode > kLastStretchMode) return 0;
    const int previous = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return previous;
}

// Kept for the caller's sake: the halftone stretch here averages instead of
// dithering, so it has no pattern to align.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    if (!LiveDc(dc)) return FALSE;
    if (previous) *previous = dc->state.brushOrg;
    dc->state.brushOrg = {x, y};
    return TRUE;
}
