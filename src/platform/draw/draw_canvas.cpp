#include "platform/draw/draw_canvas.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/draw/pixel_memory.h"
#include "platform/draw/strip_workers.h"

namespace {
constexpr int kBytesPerPixel = 4;
// A canvas is drawn in this many strips, whatever the number of threads:
// enough for a thread with cheap strips (sky) to take more of them and for
// unchanged parts to be left alone, but never so thin that per-strip set-up wins.
constexpr int kStrips = 32;
constexpr int kMinStripRows = 16;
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

namespace {
// Rows [y0, y1) of copy->from to their destination.
void CopyRows(const Canvas& canvas, const StripCopy& copy, int y0, int y1) {
    const cairo_rectangle_int_t& r = copy.from;
    y0 = std::max(y0, r.y);
    y1 = std::min(y1, r.y + r.height);
    for (int y = y0; y < y1; ++y) {
        const auto* from = reinterpret_cast<const unsigned char*>(canvas.pixels) + static_cast<size_t>(y) * canvas.stride +
                           static_cast<size_t>(r.x) * kBytesPerPixel;
        auto* to = reinterpret_cast<unsigned char*>(copy.pixels) + static_cast<size_t>(y - r.y) * copy.stride;
        std::memcpy(to, from, static_cast<size_t>(r.width) * kBytesPerPixel);
    }
}

// Strips in the order to hand them out: the costliest of the last replay first,
// so that no thread is left with a slow strip at the end.
std::vector<int> StripOrder(Canvas& canvas, int strips) {
    if (canvas.stripCost.size() != static_cast<size_t>(strips)) canvas.stripCost.assign(static_cast<size_t>(strips), 0);
    std::vector<int> order(static_cast<size_t>(strips));
    for (int i = 0; i < strips; ++i) order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return canvas.stripCost[static_cast<size_t>(a)] > canvas.stripCost[static_cast<size_t>(b)];
    });
    return order;
}

// Whether rows [y0, y1) come out of `now` as they came out of `before`: the
// same operations touch them in the same order, and each row is painted over
// whole by one of them, so nothing left from earlier shows through.
bool StripUnchanged(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, int width, int y0, int y1) {
    const DeviceBox strip{0, y0, width, y1};
    std::vector<char> covered(static_cast<size_t>(y1 - y0), 0);
    auto touches = [&](const DrawOp& op) { return !Intersect(op.box, strip).Empty(); };
    auto a = before.begin(), b = now.begin();
    for (;;) {
        while (a != before.end() && !touches(*a)) ++a;
        while (b != now.end() && !touches(*b)) ++b;
        if (a == before.end() || b == now.end()) break;
        if (!SameOp(*a, *b)) return false;
        int top = 0, bottom = 0;
        if (CoveredRows(*b, width, &top, &bottom))
            for (int y = std::max(top, y0); y < std::min(bottom, y1); ++y) covered[static_cast<size_t>(y - y0)] = 1;
        ++a;
        ++b;
    }
    return a == before.end() && b == now.end() && std::all_of(covered.begin(), covered.end(), [](char c) { return c; });
}

// Canvases with pending copies from another canvas, and from which (GDI is used
// from one thread).
struct PendingRead {
    std::weak_ptr<Canvas> reader;
    const Canvas* source;
};
std::vector<PendingRead>& PendingReads() {
    static std::vector<PendingRead> reads;
    return reads;
}
}  // namespace

void FlushCanvas(Canvas& canvas, const StripCopy* copy) {
    if (canvas.pending.empty()) {
        if (copy && canvas.pixels) CopyRows(canvas, *copy, 0, canvas.height);
        return;
    }
    if (canvas.pixels) {
        UseDriftingLayer(canvas.pending, canvas.width, canvas.height, canvas.drifting);
        const int strips = std::clamp(canvas.height / kMinStripRows, 1, kStrips);
        const int rows = (canvas.height + strips - 1) / strips;
        const std::vector<int> order = StripOrder(canvas, strips);
        const bool compare = canvas.replayedStrips == strips && !canvas.replayed.empty();
        RunOnWorkers(strips, [&](int job) {
            const int strip = order[static_cast<size_t>(job)];
            const int y0 = strip * rows;
            const int y1 = std::min(canvas.height, y0 + rows);
            if (y0 >= y1) return;
            const auto began = std::chrono::steady_clock::now();
            if (!compare || !StripUnchanged(canvas.replayed, canvas.pending, canvas.width, y0, y1)) {
                try {
                    ReplayStrip(canvas.pending, canvas.pixels, canvas.width, canvas.height, canvas.stride, y0, y1);
                } catch (const std::bad_alloc&) {
                    // Out of memory: what this strip had left to draw is lost, not the frame.
                }
            }
            if (copy) CopyRows(canvas, *copy, y0, y1);
            canvas.stripCost[static_cast<size_t>(strip)] =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count();
        });
        canvas.touched = true;
        canvas.replayed = std::move(canvas.pending);
        for (const DrawOp& op : canvas.replayed)
            if (op.gdi) op.gdi->fromOwner.reset();  // copied: the kept frame compares its sources, holds none
        canvas.replayedStrips = strips;
    }
    canvas.pending.clear();
}

void RecordGdiStep(const std::shared_ptr<Canvas>& canvas, DrawOp op, const Canvas* source) {
    BeforeWriting(*canvas);
    if (source) PendingReads().push_back({canvas, source});
    canvas->pending.push_back(std::move(op));
    canvas->touched = true;
}

void BeforeWritingDirectly(Canvas& target) {
    BeforeWriting(target);
    target.replayed.clear();
}

void BeforeWriting(Canvas& target) {
    ++target.version;
    std::vector<PendingRead>& reads = PendingReads();
    if (reads.empty()) return;
    std::vector<std::shared_ptr<Canvas>> due;
    for (size_t i = 0; i < reads.size();) {
        std::shared_ptr<Canvas> reader = reads[i].reader.lock();
        if (!reader || reader->pending.empty() || reads[i].source == &target) {
            if (reader && !reader->pending.empty()) due.push_back(std::move(reader));
            reads[i] = reads.back();
            reads.pop_back();
        } else {
            ++i;
        }
    }
    for (const std::shared_ptr<Canvas>& reader : due) FlushCanvas(*reader);
}

cairo_surface_t* CanvasSurface(Canvas& canvas) {
    assert(canvas.pending.empty() && "GDI draws only after the recorded GDI+ drawing is on the pixels");
    if (!canvas.pixels) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(canvas.pixels), CAIRO_FORMAT_RGB24,
                                               canvas.width, canvas.height, canvas.stride);
}
