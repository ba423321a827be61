// Inside the platform layer only: what GDI handles point at, shared by the GDI
// files (gdi_*.cpp) and by GdipCreateFromHDC.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/draw/draw_canvas.h"
#include "platform/gdi.h"

// A bitmap, font or brush. Objects selected into a DC's current or saved states
// are counted in `uses`; such an object cannot be deleted.
struct GdiObject {
    enum Kind { Bitmap, Font, Brush } kind = Bitmap;
    bool stock = false;  // never deleted; may be selected anywhere
    int uses = 0;
    DcObject* owner = nullptr;  // bitmap: the one DC whose states hold it
    std::shared_ptr<Canvas> canvas;  // bitmap pixels
    int fontHeight = 0;   // font: CreateFontW's height (negative: character height)
    int fontWeight = 0;
    bool dcBrush = false;     // brush: the DC's own colour (DC_BRUSH)
    COLORREF colour = 0;      // brush: solid colour
};

constexpr int BLACKONWHITE = 1;  // the stretch mode a DC starts with (nearest pixel)

struct DcState {
    int mapMode = MM_TEXT;
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    std::shared_ptr<cairo_region_t> clip;  // device pixels; null: no clip. Never changed once shared.
    GdiObject* bitmap = nullptr;
    GdiObject* font = nullptr;
    GdiObject* brush = nullptr;
    COLORREF dcBrushColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    UINT textAlign = TA_LEFT | TA_TOP;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT brushOrg{0, 0};
};

struct DcObject {
    HWND window = nullptr;                // window DCs: the window whose client pixels they draw into
    std::shared_ptr<Canvas> windowCanvas;  // window DCs: those pixels
    DcState state;
    std::vector<DcState> saved;
};

// Logical units to device pixels: device = logical * scale + offset.
struct Mapping {
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
};
Mapping DcMapping(const DcState& state);
// A logical point to the nearest device pixel boundary.
POINT ToDevice(const Mapping& m, int x, int y);

// Handles are checked against the live ones: a stale or foreign handle fails
// the call instead of touching freed memory. GDI is used from one thread.
DcObject* LiveDc(HDC dc);
GdiObject* LiveObject(HGDIOBJ object);
// Makes a newly created object's handle live (DeleteObject frees it).
void RegisterGdiObject(GdiObject* object);

// The pixels a DC draws into (the selected bitmap's, or the window's).
std::shared_ptr<Canvas> DcCanvas(HDC dc);
// The same, after any recorded GDI+ drawing on it has been put on the pixels;
// null for a dead DC. `willDraw` marks the canvas as drawn into.
Canvas* PrepareCanvas(HDC dc, bool willDraw);

// The DC's clip as device rectangles intersected with {0, 0, width, height}.
std::vector<cairo_rectangle_int_t> ClipRectangles(const DcState& state, int width, int height);
// The same, intersected with `area` as well, empty ones left out.
std::vector<cairo_rectangle_int_t> ClipRectanglesWithin(const DcState& state, const Canvas& canvas,
                                                        const cairo_rectangle_int_t& area);
// The box around rectangles (empty for none).
DeviceBox BoundingBox(const std::vector<cairo_rectangle_int_t>& rects);
