/*
 * Draws a game state without a window and hands the result back as pixels or a PNG file.
 * OpenFrameRenderer has to succeed first, because ComposeInto builds the back buffer from the
 * source device context made there; RenderFrame then composes and reads back, and WritePng stores
 * what it read. Images and device contexts belong to the GameState, while the GDI+ token and flag
 * are shared by the whole process, so closing one state stops GDI+ for the others too.
 */
#include "frame/frame_render.h"

#include <cairo.h>

#include <cstring>
#include <new>

#include "app/asset_loading.h"
#include "app/back_buffer.h"
#include "app/win_main.h"
#include "platform/draw/gdiplus_cells.h"
#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/res.h"
#include "render/compose.h"
#include "shared/resource_ids.h"
#include "sim/duel.h"

namespace {

constexpr int kLogicalWidth = 960;
constexpr int kLogicalHeight = 540;

ULONG_PTR g_gdiplusToken = 0;
bool g_gdiplusStarted = false;

}  // namespace

bool OpenFrameRenderer(GameState& g, std::string* error) {
    SetCellPreparationInline(true);  // every frame drawn from the levels it asks for, run after run
    // A repeated call skips start-up, and the backdrop and source context below are likewise kept
    // if present. After a failure, whatever was already made stays in `g` for a retry or for
    // CloseFrameRenderer.
    if (!g_gdiplusStarted) {
        const GdiplusStartupInput startup;
        if (GdiplusStartup(&g_gdiplusToken, &startup, nullptr) != Ok) {
            if (error) *error = "GDI+ did not start";
            return false;
        }
        g_gdiplusStarted = true;
    }
    g.instance = GetModuleHandleW(nullptr);
    BackBuffer& b = g.backBuffer;
    if (!b.backdropBitmap) b.backdropBitmap = LoadBitmapW(g.instance, MAKEINTRESOURCEW(kResBackdrop));
    if (!b.backdropBitmap) {
        if (error) *error = "the backdrop bitmap is missing";
        return false;
    }
    if (!LoadAllImages(g)) {
        if (error) *error = "an image is missing, undecodable or of the wrong size";
        return false;
    }
    if (!b.sourceDc) b.sourceDc = CreateCompatibleDC(nullptr);
    if (!b.sourceDc) {
        if (error) *error = "no memory device context";
        return false;
    }
    return true;
}

void CloseFrameRenderer(GameState& g) {
    // Graphics go first, since GDI+ objects must not be used or deleted after GdiplusShutdown.
    ReleaseGraphics(g);
    if (g_gdiplusStarted) {
        GdiplusShutdown(g_gdiplusToken);
        g_gdiplusStarted = false;
    }
}

bool ComposeInto(GameState& g, int width, int height) {
    if (!ResizeBackBuffer(g, g.backBuffer.sourceDc, width, height)) return false;
    BackBuffer& b = g.backBuffer;
    const int saved = SaveDC(b.drawDc);
    // The mode must be set before the extents, which GDI ignores in the fixed-scale modes. At 1920
    // by 1080, one logical unit covers two pixels each way; 960 by 1080 stretches the height
    // alone.
    SetMapMode(b.drawDc, MM_ANISOTROPIC);
    SetWindowExtEx(b.drawDc, kLogicalWidth, kLogicalHeight, nullptr);
    SetViewportExtEx(b.drawDc, b.width, b.height, nullptr);
    ComposeFrame(g, g, b, b.drawDc);
    RestoreDC(b.drawDc, saved);
    return true;
}

bool RenderFrame(GameState& g, int width, int height, PresentedFrame* out) {
    return ComposeInto(g, width, height) && PlatformReadDcPixels(g.backBuffer.drawDc, out);
}

bool WritePng(const PresentedFrame& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo's stride may be larger than width * 4.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &frame.pixels[static_cast<size_t>(y) * frame.width],
                    static_cast<size_t>(frame.width) * sizeof(uint32_t));
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

void ResetToStartState(GameState& g, unsigned seed) {
    // The duel is a value: start it afresh. The images, the back buffer and the
    // instance stay; the renderer never opens sound channels.
    static_cast<DuelState&>(g) = DuelState();
    g.clock = FixedStepClock{};
    g.windowFocused = g.inMenuLoop = g.timerActive = g.cursorClipped = false;
    g.muteAll = false;
    g.musicOn = true;
    g.ambientRng.seed(seed);
    g.cpuRng.seed(seed + 1);
    // Seeding comes before this call so that a random draw in it would follow `seed`; Title is set
    // last so that it stands whatever phase the new duel chose.
    StartDuel(g, false);
    g.phase = Title;
}
