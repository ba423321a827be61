#include "platform/draw/draw_canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

#include "platform/draw/pixel_memory.h"
#include "platform/draw/strip_workers.h"

namespace {
constexpr int kBytesPerPixel = 4;
// Strips are handed out on demand, several per thread so that a thread with an
// empty strip (sky) takes another, but never so thin that per-strip set-up wins.
constexpr int kStripsPerThread = 3;
constexpr int kMinStripRows = 48;
}  // namespace

std::shared_ptr<Canvas> CreateCanvas(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count > SIZE_MAX / kBytesPerPixel) return nullptr;
    auto* pixels = static_cast<uint32_t*>(AllocatePixels(count * kBytesPerPixel, true));  // a new bitmap is black
    if (!pixels) return nullptr;
    auto canvas = std::make_shared<Canvas>();
    canvas->owned = {pixels, std::free};
    canvas->pixels = pixels;
    canvas->width = width;
    canvas->height = height;
    canvas->stride = width * kBytesPerPixel;
    return canvas;
}

std::shared_ptr<Canvas> WrapCanvas(uint32_t* pixels, int width, int height, int stride) {
    auto canvas = std::make_shared<Canvas>();
    if (pixels && width > 0 && height > 0 && stride >= width * kBytesPerPixel && stride % kBytesPerPixel == 0) {
        canvas->pixels = pixels;
        canvas->width = width;
        canvas->height = height;
        canvas->stride = stride;
    }
    return canvas;
}

void FlushCanvas(Canvas& canvas) {
    if (canvas.pending.empty()) return;
    if (canvas.pixels) {
        const int threads = WorkerThreads();
        const int strips =
            threads <= 1 ? 1 : std::clamp(canvas.height / kMinStripRows, 1, threads * kStripsPerThread);
        const int rows = (canvas.height + strips - 1) / strips;
        RunOnWorkers(strips, [&](int strip) {
            const int y0 = strip * rows;
            const int y1 = std::min(canvas.height, y0 + rows);
            if (y0 >= y1) return;
            try {
                ReplayStrip(canvas.pending, canvas.pixels, canvas.width, canvas.height, canvas.stride, y0, y1);
            } catch (const std::bad_alloc&) {
                // Out of memory: what this strip had left to draw is lost, not the frame.
            }
        });
        canvas.touched = true;
    }
    canvas.pending.clear();
}

cairo_surface_t* CanvasSurface(Canvas& canvas) {
    assert(canvas.pending.empty() && "GDI draws only after the recorded GDI+ drawing is on the pixels");
    if (!canvas.pixels) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(canvas.pixels), CAIRO_FORMAT_RGB24,
                                               canvas.width, canvas.height, canvas.stride);
}
