// Mapping modes (MM_TEXT, MM_ANISOTROPIC with window and viewport extents and
// origins) and the clip region that ExcludeClipRect carves.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_objects.h"

namespace {
// The clip of a DC that has none yet: far larger than any bitmap or window.
constexpr int kUnclippedExtent = 1 << 28;

std::shared_ptr<cairo_region_t> ShareRegion(cairo_region_t* region) {
    return std::shared_ptr<cairo_region_t>(region, cairo_region_destroy);
}
}  // namespace

Mapping DcMapping(const DcState& s) {
    Mapping m;
    if (s.mapMode == MM_ANISOTROPIC) {
        m.scaleX = static_cast<double>(s.viewportExt.cx) / s.windowExt.cx;
        m.scaleY = static_cast<double>(s.viewportExt.cy) / s.windowExt.cy;
    }
    m.offsetX = s.viewportOrg.x - s.windowOrg.x * m.scaleX;
    m.offsetY = s.viewportOrg.y - s.windowOrg.y * m.scaleY;
    return m;
}

POINT ToDevice(const Mapping& m, int x, int y) {
    return {static_cast<LONG>(std::floor(x * m.scaleX + m.offsetX + 0.5)),
            static_cast<LONG>(std::floor(y * m.scaleY + m.offsetY + 0.5))};
}

int SetMapMode(HDC dc, int mode) {
    if (!LiveDc(dc) || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    const int previous = dc->state.mapMode;
    dc->state.mapMode = mode;
    if (mode == MM_TEXT) {  // one logical unit is one pixel again
        dc->state.windowExt = {1, 1};
        dc->state.viewportExt = {1, 1};
    }
    return previous;
}

// Extents count only in MM_ANISOTROPIC; elsewhere they are accepted and ignored.
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
    if (!LiveDc(dc)) return FALSE;
    if (previous) *previous = dc->state.windowExt;
    if (dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->state.windowExt = {x, y};
    return TRUE;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
    if (!LiveDc(dc)) return FALSE;
    if (previous) *previous = dc->state.viewportExt;
    if (dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->state.viewportExt = {x, y};
    return TRUE;
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!LiveDc(dc)) return ERROR_REGION;
    const Mapping m = DcMapping(dc->state);
    const POINT a = ToDevice(m, left, top), b = ToDevice(m, right, bottom);
    const cairo_rectangle_int_t cut{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                    std::abs(b.y - a.y)};
    const cairo_rectangle_int_t everything{-kUnclippedExtent, -kUnclippedExtent, 2 * kUnclippedExtent,
                                           2 * kUnclippedExtent};
    cairo_region_t* region = dc->state.clip ? cairo_region_copy(dc->state.clip.get())
                                            : cairo_region_create_rectangle(&everything);
    cairo_region_subtract_rectangle(region, &cut);
    const int count = cairo_region_num_rectangles(region);
    dc->state.clip = ShareRegion(region);  // a new region: saved states keep theirs
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}
