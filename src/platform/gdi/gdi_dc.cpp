// Device contexts and the objects selected into them: memory and window DCs,
// compatible bitmaps, stock objects, SelectObject bookkeeping, SaveDC/RestoreDC.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_set>

#include "platform/gdi/gdi_objects.h"
#include "platform/draw/pixel_memory.h"
#include "platform/draw/strip_workers.h"
#include "platform/draw/window_surface.h"

namespace {
constexpr int kDefaultFontHeight = -16;  // the font a DC starts with: 16 logical units
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;
// Bigger than any screen: a bitmap past this is a mistake, not a picture.
constexpr int kMaxBitmapSide = 32768;
constexpr int kClearBandRows = 64;

// The DCs between NewDc and FreeDc. LiveDc looks a handle up here by address alone, so a freed one
// is turned down without being dereferenced.
std::unordered_set<DcObject*>& Dcs() {
    static std::unordered_set<DcObject*> live;
    return live;
}
std::unordered_set<GdiObject*>& Objects() {
    static std::unordered_set<GdiObject*> live;
    return live;
}

// Entering the live set lets LiveObject accept the object. The stock flag makes DeleteObject
// succeed without freeing it and keeps Hold from giving it an owner.
GdiObject* MakeStock(GdiObject::Kind kind) {
    auto* object = new GdiObject;
    object->kind = kind;
    object->stock = true;
    Objects().insert(object);
    return object;
}

struct StockObjects {
    GdiObject* blackBrush;
    GdiObject* dcBrush;
    GdiObject* defaultFont;
    GdiObject* defaultBitmap;  // the 1 by 1 bitmap a memory DC starts with
};

// Built once, on the first call, and kept for the life of the program, so the pointers stay the
// same. Memory DCs with no bitmap of their own selected share the one pixel of defaultBitmap.
const StockObjects& Stock() {
    static const StockObjects stock = [] {
        StockObjects s;
        s.blackBrush = MakeStock(GdiObject::Brush);
        s.blackBrush->colour = RGB(0, 0, 0);
        s.dcBrush = MakeStock(GdiObject::Brush);
        s.dcBrush->dcBrush = true;
        s.defaultFont = MakeStock(GdiObject::Font);
        s.defaultFont->fontHeight = kDefaultFontHeight;
        s.defaultFont->fontWeight = FW_MEDIUM;
        s.defaultBitmap = MakeStock(GdiObject::Bitmap);
        s.defaultBitmap->canvas = CreateCanvas(1, 1);
        return s;
    }();
    return stock;
}

// One more DC state holds the object.
void Hold(DcObject* dc, GdiObject* object) {
    // A window DC's state has no bitmap, so null is normal here and in Release.
    if (!object) return;
    ++object->uses;
    // The owner is what lets SelectObject refuse a bitmap that another DC holds. Stock bitmaps get
    // none, because each memory DC starts with the same one.
    if (object->kind == GdiObject::Bitmap && !object->stock) object->owner = dc;
}

// Undoes one Hold. The owner goes only with the last hold, since a saved state of the same DC may
// still have the bitmap after the current state has dropped it.
void Release(GdiObject* object) {
    if (!object) return;
    assert(object->uses > 0 && "an object is released only by a state that holds it");
    if (--object->uses == 0) object->owner = nullptr;
}

void HoldState(DcObject* dc, const DcState& s) {
    Hold(dc, s.bitmap);
    Hold(dc, s.font);
    Hold(dc, s.brush);
}

void ReleaseState(const DcState& s) {
    Release(s.bitmap);
    Release(s.font);
    Release(s.brush);
}

// A window DC draws into windowCanvas and a memory DC into its selected bitmap; DcCanvas chooses
// between them by window. The starting objects are held like selected ones, so that later releases
// balance.
DcObject* NewDc(HWND window, std::shared_ptr<Canvas> windowCanvas) {
    auto* dc = new DcObject;
    dc->window = window;
    dc->windowCanvas = std::move(windowCanvas);
    dc->state.bitmap = window ? nullptr : Stock().defaultBitmap;
    dc->state.font = Stock().defaultFont;
    dc->state.brush = Stock().dcBrush;
    HoldState(dc, dc->state);
    Dcs().insert(dc);
    return dc;
}

void FreeDc(DcObject* dc) {
    // Recorded steps still have to write to the pixels, so they are drawn before the pointer is
    // cleared and the bitmap released.
    if (std::shared_ptr<Canvas> canvas = DcCanvas(dc)) FlushCanvas(*canvas);
    // The window's pixels belong to the window and may move after the paint: a
    // graphics that outlives its window DC draws nothing more.
    if (dc->windowCanvas) dc->windowCanvas->pixels = nullptr;
    ReleaseState(dc->state);
    // Saved states have holds of their own. Without these releases their objects would keep a use
    // count above zero and DeleteObject would refuse them for good.
    for (const DcState& s : dc->saved) ReleaseState(s);
    Dcs().erase(dc);
    delete dc;
}

// A DC over the window's client pixels; the whole client area is its update area.
HDC WindowDc(HWND window, RECT* area) {
    ClientPixels client;
    // If the client pixels cannot be locked, the DC gets a 0 by 0 canvas with null pixels: calls
    // on it still work, but nothing is drawn.
    std::shared_ptr<Canvas> canvas = LockClientPixels(window, &client)
                                         ? WrapCanvas(client.pixels, client.width, client.height, client.stride)
                                         : WrapCanvas(nullptr, 0, 0, 0);
    if (area) *area = {0, 0, canvas->width, canvas->height};
    return NewDc(window, std::move(canvas));
}
}  // namespace

DcObject* LiveDc(HDC dc) { return dc && Dcs().count(dc) ? dc : nullptr; }

void RegisterGdiObject(GdiObject* object) { Objects().insert(object); }

GdiObject* LiveObject(HGDIOBJ object) {
    Stock();  // stock objects are live from the start
    return object && Objects().count(object) ? object : nullptr;
}

// Does not check that the DC is live, so callers do that first. The shared pointer keeps the
// canvas alive while they work on it.
std::shared_ptr<Canvas> DcCanvas(HDC dc) {
    if (!dc) return nullptr;
    if (dc->window) return dc->windowCanvas;
    return dc->state.bitmap ? dc->state.bitmap->canvas : nullptr;
}

// For callers that read or write pixels themselves: recorded drawing is carried out first, so that
// they see it and write over it in the right order. Pass willDraw as false for a source that is
// only read. The pointer returned owns nothing; it relies on the DC or its bitmap to keep the
// canvas.
Canvas* PrepareCanvas(HDC dc, bool willDraw) {
    if (!LiveDc(dc)) return nullptr;
    Canvas* canvas = DcCanvas(dc).get();
    if (!canvas) return nullptr;
    FlushCanvas(*canvas);
    if (willDraw) {
        BeforeWritingDirectly(*canvas);
        // ReleaseDC presents the window only if this flag is set.
        canvas->touched = true;
    }
    return canvas;
}

std::vector<cairo_rectangle_int_t> ClipRectangles(const DcState& state, int width, int height) {
    const cairo_rectangle_int_t bounds{0, 0, width, height};
    if (!state.clip) return {bounds};
    // The intersection changes its region in place, so it is done on a copy and the DC's own clip
    // stays as it was set.
    cairo_region_t* inside = cairo_region_copy(state.clip.get());
    cairo_region_intersect_rectangle(inside, &bounds);
    std::vector<cairo_rectangle_int_t> rects(static_cast<size_t>(cairo_region_num_rectangles(inside)));
    for (size_t i = 0; i < rects.size(); ++i) cairo_region_get_rectangle(inside, static_cast<int>(i), &rects[i]);
    cairo_region_destroy(inside);
    return rects;
}

// Unlike ClipRectangles, this leaves out empty rectangles, so an empty result means there is
// nothing to draw. A clip spanning x 0 to 100 and an area from 90 to 130 give x 90, width 10.
std::vector<cairo_rectangle_int_t> ClipRectanglesWithin(const DcState& state, const Canvas& canvas,
                                                        const cairo_rectangle_int_t& area) {
    std::vector<cairo_rectangle_int_t> rects;
    for (const cairo_rectangle_int_t& c : ClipRectangles(state, canvas.width, canvas.height)) {
        const int x0 = std::max(c.x, area.x), y0 = std::max(c.y, area.y);
        const int x1 = std::min(c.x + c.width, area.x + area.width), y1 = std::min(c.y + c.height, area.y + area.height);
        if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
}

DeviceBox BoundingBox(const std::vector<cairo_rectangle_int_t>& rects) {
    if (rects.empty()) return {};
    // Starts from the first rectangle, as a box of zeros would stretch the result to the origin.
    // The far edges are exclusive: {0, 0, 10, 10} and {20, 5, 10, 10} give 0, 0 to 30, 15.
    DeviceBox box{rects[0].x, rects[0].y, rects[0].x + rects[0].width, rects[0].y + rects[0].height};
    for (const cairo_rectangle_int_t& r : rects)
        box = {std::min(box.x0, r.x), std::min(box.y0, r.y), std::max(box.x1, r.x + r.width),
               std::max(box.y1, r.y + r.height)};
    return box;
}

// ---- Window DCs ------------------------------------------------------------------

HDC GetDC(HWND window) { return window ? WindowDc(window, nullptr) : nullptr; }

int ReleaseDC(HWND window, HDC dc) {
    if (!LiveDc(dc) || dc->window != window || !window) return 0;
    FlushCanvas(*dc->windowCanvas);
    // Read now, because FreeDc deletes the DC.
    const bool drawn = dc->windowCanvas->touched;
    FreeDc(dc);
    if (drawn) PresentWindow(window);  // what was drawn through GetDC shows at once
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!window || !paint) return nullptr;
    *paint = {};
    paint->hdc = WindowDc(window, &paint->rcPaint);
    return paint->hdc;
}

// Presents the window whether or not anything was drawn, and even when the DC is no longer live,
// unlike ReleaseDC.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!window || !paint) return FALSE;
    if (LiveDc(paint->hdc) && paint->hdc->window == window) FreeDc(paint->hdc);
    PresentWindow(window);
    return TRUE;
}

// ---- Memory DCs and bitmaps -----------------------------------------------------------

HDC CreateCompatibleDC(HDC reference) {
    if (reference && !LiveDc(reference)) return nullptr;
    return NewDc(nullptr, nullptr);
}

BOOL DeleteDC(HDC dc) {
    if (!LiveDc(dc) || dc->window) return FALSE;  // window DCs go through ReleaseDC / EndPaint
    FreeDc(dc);
    return TRUE;
}

namespace {
// A new bitmap is black. Its pixels are fresh memory, cleared in bands on the
// strip workers: a frame-sized bitmap's first-touch page faults would
// otherwise hold up the game thread for milliseconds at every resize.
std::shared_ptr<Canvas> BlackCanvas(int width, int height) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
    // Holds the memory until the canvas takes it over below, so an exception on the way frees it.
    std::unique_ptr<uint32_t, void (*)(void*)> pixels{
        static_cast<uint32_t*>(AllocatePixels(rowBytes * static_cast<size_t>(height), false)), std::free};
    if (!pixels) return nullptr;
    std::shared_ptr<Canvas> canvas = WrapCanvas(pixels.get(), width, height, static_cast<int>(rowBytes));
    // Rounded up so that the last rows get a band: 1080 rows make (1080 + 63) / 64 = 17 bands, the
    // last starting at row 1024 with 56 rows.
    const int bands = (height + kClearBandRows - 1) / kClearBandRows;
    RunOnWorkers(bands, [&](int band) {
        const int top = band * kClearBandRows, rows = std::min(kClearBandRows, height - top);
        std::memset(reinterpret_cast<unsigned char*>(canvas->pixels) + static_cast<size_t>(top) * rowBytes, 0,
                    static_cast<size_t>(rows) * rowBytes);
    });
    // Moving the owner leaves the address unchanged, so canvas->pixels stays valid and the memory
    // now lives as long as the canvas.
    canvas->owned = std::move(pixels);
    return canvas;
}
}  // namespace

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
    // The side limit also keeps a row, at most 32768 * 4 = 131072 bytes, within the int stride
    // that BlackCanvas passes on.
    if ((reference && !LiveDc(reference)) || width <= 0 || height <= 0 || width > kMaxBitmapSide ||
        height > kMaxBitmapSide)
        return nullptr;
    std::shared_ptr<Canvas> canvas = BlackCanvas(width, height);
    if (!canvas) return nullptr;
    auto* bitmap = new GdiObject;
    bitmap->kind = GdiObject::Bitmap;
    bitmap->canvas = std::move(canvas);
    RegisterGdiObject(bitmap);
    return bitmap;
}

// Returns the object replaced, which the caller selects again when done. The slots reached here
// are filled from NewDc on, so null means failure and not an empty slot.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!LiveDc(dc) || !LiveObject(object)) return nullptr;
    GdiObject** slot = nullptr;
    switch (object->kind) {
        case GdiObject::Bitmap:
            if (dc->window) return nullptr;                            // a window DC draws into the window only
            if (object->owner && object->owner != dc) return nullptr;  // one DC at a time
            slot = &dc->state.bitmap;
            break;
        case GdiObject::Font:
            slot = &dc->state.font;
            break;
        case GdiObject::Brush:
            slot = &dc->state.brush;
            break;
    }
    GdiObject* previous = *slot;
    // Selecting the object already in the slot takes its count from 1 to 2 and back to 1, so a
    // bitmap keeps its owner.
    Hold(dc, object);
    *slot = object;
    Release(previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!LiveObject(object)) return FALSE;
    if (object->stock) return TRUE;
    // A bitmap selected before SaveDC has two uses. Selecting another in its place leaves one, and
    // deletion fails until that saved state is restored and replaced, discarded, or freed with the
    // DC.
    if (object->uses > 0) return FALSE;  // still selected into a DC (or one of its saved states)
    Objects().erase(object);
    delete object;
    return TRUE;
}

// These are shared objects that need no DeleteObject. DC_BRUSH has no colour of its own in use:
// FillRect takes the one set on the DC at the time of the call.
HGDIOBJ GetStockObject(int index) {
    switch (index) {
        case BLACK_BRUSH:
            return Stock().blackBrush;
        case DC_BRUSH:
            return Stock().dcBrush;
        default:
            return nullptr;
    }
}

// ---- Saved states --------------------------------------------------------------------

int SaveDC(HDC dc) {
    if (!LiveDc(dc)) return 0;
    // The saved copy is a second state with the same objects, so it needs its own holds. The
    // number returned counts from 1 and can be given to RestoreDC.
    HoldState(dc, dc->state);
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int savedState) {
    if (!LiveDc(dc) || savedState == 0) return FALSE;
    const long count = static_cast<long>(dc->saved.size());
    // A positive number names a level and a negative one counts back from the newest. With three
    // saved, 1 gives index 0 and -1 gives 3 - 1 = index 2; -4 gives -1 and is refused.
    const long index = savedState > 0 ? savedState - 1L : count + savedState;
    if (index < 0 || index >= count) return FALSE;
    ReleaseState(dc->state);
    // States saved after the chosen one are dropped, so their holds go too. The chosen one is
    // skipped, as its hold lives on in the current state.
    for (long later = index + 1; later < count; ++later) ReleaseState(dc->saved[static_cast<size_t>(later)]);
    dc->state = std::move(dc->saved[static_cast<size_t>(index)]);  // its hold passes to the current state
    // Removes the chosen entry as well, so a saved state can be restored only once.
    dc->saved.resize(static_cast<size_t>(index));
    return TRUE;
}
