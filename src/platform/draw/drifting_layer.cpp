#include "platform/draw/drifting_layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "platform/draw/strip_workers.h"

namespace {
// World units and level pixels: far below anything that shows.
constexpr double kSameMove = 1e-3;
constexpr double kSameLevelMove = 1e-2;
// A layer reaches at most one canvas width beyond either side: enough for a
// band drifting a screen's width before it is drawn again.
constexpr int kReachInWidths = 1;
constexpr int kBandRows = 64;
// A new layer is prepared once the kept one reaches less than this part of a
// canvas width beyond what shows: a few bands a frame, long before it is needed.
constexpr int kAheadInWidths = 4;

// The first run of images drawn through one clip, one image, one after the
// other: [*begin, *end).
bool FindClippedRun(const std::vector<DrawOp>& ops, size_t* begin, size_t* end) {
    size_t b = 0;
    while (b < ops.size() && !(ops[b].kind == DrawOp::Image && ops[b].clip)) ++b;
    if (b == ops.size()) return false;
    size_t e = b + 1;
    while (e < ops.size() && ops[e].kind == DrawOp::Image && ops[e].clip == ops[b].clip &&
           ops[e].image == ops[b].image)
        ++e;
    *begin = b;
    *end = e;
    return true;
}

// The device pixels the run's images cover, unclipped.
DeviceBox RunBox(const std::vector<DrawOp>& run) {
    DeviceBox all{0, 0, 0, 0};
    bool first = true;
    for (const DrawOp& op : run) {
        const GpRectF& d = op.destination;
        const GpPointF corners[] = {{d.X, d.Y}, {d.X + d.Width, d.Y + d.Height}};
        DeviceBox b = BoundsOf(corners, 2, op.device, 0);
        b.y0 = op.box.y0;  // rows: those the clip and the canvas leave
        b.y1 = op.box.y1;
        if (b.Empty()) continue;
        all = first ? b
                    : DeviceBox{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                                std::max(all.y1, b.y1)};
        first = false;
    }
    return all;
}

// Where a layer for the run goes: the run's box, reaching at most one canvas
// width beyond either side.
void PlaceLayer(LayerPixels& layer, const std::vector<DrawOp>& run, int width) {
    const DeviceBox box = RunBox(run);
    layer.x = std::max(box.x0, -kReachInWidths * width);
    layer.y = box.y0;
    layer.width = std::min(box.x1, (1 + kReachInWidths) * width) - layer.x;
    layer.height = box.y1 - box.y0;
}

// A layer for the run, its pixels not yet drawn, with its clip as a mask over
// the canvas width; null when there is nothing to keep or no memory for it.
std::shared_ptr<LayerPixels> EmptyLayerFor(const std::vector<DrawOp>& run, int width) {
    auto layer = std::make_shared<LayerPixels>();
    PlaceLayer(*layer, run, width);
    if (layer->width <= 0 || layer->height <= 0) return nullptr;
    layer->maskWidth = width;
    layer->maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    const size_t pixels = static_cast<size_t>(layer->width) * static_cast<size_t>(layer->height);
    // Left uncleared: each band clears its own rows on the workers.
    layer->pixels.reset(new (std::nothrow) uint32_t[pixels]);
    layer->mask.reset(new (std::nothrow) unsigned char[static_cast<size_t>(layer->maskStride) * layer->height]);
    if (!layer->pixels || !layer->mask) return nullptr;
    return layer;
}

int BandsOf(const LayerPixels& layer) { return (layer.height + kBandRows - 1) / kBandRows; }

// Draws bands [first, first + count) of the layer: the run alone into
// transparent pixels, and the mask of what it covers through its clip.
void DrawBands(LayerPixels& layer, const std::vector<DrawOp>& run, int first, int count) {
    RunOnWorkers(count, [&](int job) {
        const int top = (first + job) * kBandRows, rows = std::min(kBandRows, layer.height - top);
        uint32_t* pixels = layer.pixels.get() + static_cast<size_t>(top) * layer.width;
        unsigned char* maskRows = layer.mask.get() + static_cast<size_t>(top) * layer.maskStride;
        std::fill_n(pixels, static_cast<size_t>(rows) * layer.width, 0u);
        std::fill_n(maskRows, static_cast<size_t>(rows) * layer.maskStride, static_cast<unsigned char>(0));
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                layer.width, rows, layer.width * static_cast<int>(sizeof(uint32_t)));
        cairo_surface_set_device_offset(surface, -layer.x, -(layer.y + top));  // operations speak canvas pixels
        cairo_t* cr = cairo_create(surface);
        for (const DrawOp& op : run) DrawImageOp(cr, op);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);

        cairo_surface_t* mask =
            cairo_image_surface_create_for_data(maskRows, CAIRO_FORMAT_A8, layer.maskWidth, rows, layer.maskStride);
        cairo_surface_set_device_offset(mask, 0, -(layer.y + top));
        // The mask covers what the images cover through the clip, worked out
        // as drawing them does, so that a pixel on the clip's edge goes the same way.
        cr = cairo_create(mask);
        ApplyClip(cr, run.front().clip.get());
        for (const DrawOp& op : run) {
            cairo_set_matrix(cr, &op.device);
            cairo_rectangle(cr, op.destination.X, op.destination.Y, op.destination.Width, op.destination.Height);
        }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(mask);
    });
}

// How many pixels the layer, moved `shift` pixels right, reaches beyond what
// the run now shows on the canvas on its nearer side (negative: it falls
// short); INT_MIN when its rows are not the run's.
int Room(const LayerPixels& layer, const std::vector<DrawOp>& run, int shift, int width) {
    const DeviceBox now = RunBox(run);
    if (now.y0 != layer.y || now.y1 != layer.y + layer.height) return INT_MIN;
    const int x0 = std::max(now.x0, 0) - shift, x1 = std::min(now.x1, width) - shift;
    return std::min(x0 - layer.x, layer.x + layer.width - x1);
}

// The room a layer drawn for the run as it is now would have.
int FreshRoom(const std::vector<DrawOp>& run, int width) {
    LayerPixels placed;
    PlaceLayer(placed, run, width);
    return Room(placed, run, 0, width);
}

// Draws the next bands of the layer being prepared; once it is finished it
// replaces the kept layer if it shows the run as it is now.
void PrepareNext(DriftingLayer& kept, const std::vector<DrawOp>& run, int width) {
    if (!kept.next) return;
    const int count = std::min(BandsOf(*kept.next) - kept.nextBands, std::max(1, WorkerThreads()));
    DrawBands(*kept.next, kept.nextRun, kept.nextBands, count);
    kept.nextBands += count;
    if (kept.nextBands < BandsOf(*kept.next)) return;
    double shift = 0;
    if (DriftedSideways(kept.nextRun, run, &shift)) {
        if (Room(*kept.next, run, static_cast<int>(std::lround(shift)), width) >= 0) {
            kept.layer = std::move(kept.next);
            kept.run = std::move(kept.nextRun);
        }
    }
    kept.next.reset();
    kept.nextRun.clear();
}
}  // namespace

bool DriftedSideways(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, double* shift) {
    if (before.empty() || before.size() != now.size()) return false;
    const double move = static_cast<double>(now[0].destination.X) - before[0].destination.X;
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawOp& a = before[i];
        const DrawOp& b = now[i];
        if (a.kind != DrawOp::Image || b.kind != DrawOp::Image || b.device.xy != 0 || b.device.yx != 0 ||
            a.imageMatrix.xy != 0 || a.imageMatrix.yx != 0)
            return false;
        const double m = static_cast<double>(b.destination.X) - a.destination.X;
        const double levelMove = b.imageMatrix.x0 - a.imageMatrix.x0;
        if (std::fabs(m - move) > kSameMove || std::fabs(levelMove + a.imageMatrix.xx * m) > kSameLevelMove)
            return false;
        DrawOp moved;  // b moved back: everything else must be the same
        moved.kind = b.kind;
        moved.antialias = b.antialias;
        moved.rule = b.rule;
        moved.device = b.device;
        moved.clip = b.clip;
        moved.box = a.box;
        moved.image = b.image;
        moved.destination = b.destination;
        moved.destination.X = a.destination.X;
        moved.imageMatrix = b.imageMatrix;
        moved.imageMatrix.x0 = a.imageMatrix.x0;
        moved.filter = b.filter;
        if (!SameOp(a, moved)) return false;
    }
    *shift = now[0].device.xx * move;
    return std::isfinite(*shift);
}

void UseDriftingLayer(std::vector<DrawOp>& ops, int width, int height, std::unique_ptr<DriftingLayer>& kept) {
    size_t begin = 0, end = 0;
    if (width <= 0 || height <= 0 || !FindClippedRun(ops, &begin, &end)) {
        kept.reset();
        return;
    }
    try {
        std::vector<DrawOp> run(ops.begin() + static_cast<std::ptrdiff_t>(begin),
                                ops.begin() + static_cast<std::ptrdiff_t>(end));
        if (!kept) kept = std::make_unique<DriftingLayer>();
        const bool standing = kept->last.size() == run.size() &&
                              std::equal(run.begin(), run.end(), kept->last.begin(), SameOp);
        kept->last = run;
        if (standing) {
            if (!kept->layer) kept->run = run;
            return;
        }
        double shift = 0;
        if (!DriftedSideways(kept->run, run, &shift) || std::fabs(shift) > 2.0 * width) {
            kept->run = std::move(run);  // drawn as recorded this time
            kept->layer.reset();
            kept->next.reset();
            kept->nextRun.clear();
            return;
        }
        PrepareNext(*kept, run, width);
        if (!DriftedSideways(kept->run, run, &shift)) return;  // (the run a new layer was drawn for)
        int whole = static_cast<int>(std::lround(shift));
        const int room = kept->layer ? Room(*kept->layer, run, whole, width) : INT_MIN;
        // A new layer is started when the kept one no longer shows the run, or
        // ahead of that, when it is near its end and a new one would reach further.
        if (!kept->next && (room < 0 || (room < width / kAheadInWidths && FreshRoom(run, width) > room + width / 8))) {
            kept->next = EmptyLayerFor(run, width);
            kept->nextRun = run;
            kept->nextBands = 0;
            PrepareNext(*kept, run, width);  // a small layer is ready at once
            if (!DriftedSideways(kept->run, run, &shift)) return;
            whole = static_cast<int>(std::lround(shift));
        }
        if (!kept->layer || Room(*kept->layer, run, whole, width) < 0) return;  // drawn as recorded until it is ready
        DrawOp op;
        op.kind = DrawOp::Layer;
        op.layer = kept->layer;
        op.layerShift = whole;
        op.box = {0, kept->layer->y, width, kept->layer->y + kept->layer->height};
        ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(begin) + 1, ops.begin() + static_cast<std::ptrdiff_t>(end));
        ops[begin] = std::move(op);
    } catch (const std::bad_alloc&) {
        kept.reset();  // the run stays as recorded
    }
}
