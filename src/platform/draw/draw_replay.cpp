// Replays recorded operations on one horizontal strip of a canvas. Each strip
// has its own Cairo surface over its rows and its own cairo_t, and reads images
// through views of its own, so strips can be drawn on separate threads without
// sharing any Cairo object that Cairo might write to (scaled fonts lock their
// own glyph caches).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/draw_ops.h"

namespace {
constexpr double kMaxChannel = 255.0;
// Mitre joins as the desktop API draws them by default.
constexpr double kMiterLimit = 10.0;

void SetColour(cairo_t* cr, ARGB c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / kMaxChannel, ((c >> 8) & 0xFF) / kMaxChannel,
                          (c & 0xFF) / kMaxChannel, (c >> 24) / kMaxChannel);
}

void AddStop(cairo_pattern_t* pattern, double offset, ARGB c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / kMaxChannel,
                                      ((c >> 8) & 0xFF) / kMaxChannel, (c & 0xFF) / kMaxChannel,
                                      (c >> 24) / kMaxChannel);
}

// Sets the brush as source; the current matrix must be the operation's, since
// Cairo locks a pattern to the user space in effect when it is set.
void SetBrush(cairo_t* cr, const BrushValue& brush) {
    if (!brush.gradient) {
        SetColour(cr, brush.colour);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(brush.x0, brush.y0, brush.x1, brush.y1);
    AddStop(pattern, 0, brush.colour);
    AddStop(pattern, 1, brush.colour2);
    cairo_pattern_set_extend(pattern, brush.wrap == WrapModeTile    ? CAIRO_EXTEND_REPEAT
                                      : brush.wrap == WrapModeClamp ? CAIRO_EXTEND_PAD
                                                                    : CAIRO_EXTEND_REFLECT);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

cairo_antialias_t Antialias(bool on) { return on ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE; }

}  // namespace

// Clip regions are pixel regions, as on the desktop: a pixel is inside when its
// centre is, so clips are applied without anti-aliasing.
void ApplyClip(cairo_t* cr, const ClipNode* leaf) {
    cairo_reset_clip(cr);
    std::vector<const ClipNode*> chain;
    for (const ClipNode* n = leaf; n; n = n->parent.get()) chain.push_back(n);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        cairo_set_matrix(cr, &(*it)->device);
        cairo_new_path(cr);
        AppendToCairo(cr, *(*it)->path);
        cairo_set_fill_rule(cr, (*it)->rule);
        cairo_clip(cr);
    }
}

namespace {

// A gradient fill of an anti-aliased curved or clipped shape: Cairo's span
// compositor evaluates the gradient span by span, which is slow; rendering the
// coverage into an 8-bit mask and compositing the gradient through it once is
// several times faster and looks the same.
void FillThroughMask(cairo_t* cr, const DrawOp& op, const DeviceBox& area) {
    const int w = area.x1 - area.x0, h = area.y1 - area.y0;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t shifted = op.device;
    shifted.x0 -= area.x0;
    shifted.y0 -= area.y0;
    cairo_set_matrix(m, &shifted);
    AppendToCairo(m, *op.path);
    cairo_set_fill_rule(m, op.rule);
    cairo_set_antialias(m, Antialias(op.antialias));
    cairo_fill(m);
    cairo_destroy(m);

    cairo_set_matrix(cr, &op.device);
    SetBrush(cr, op.brush);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, area.x0, area.y0);
    cairo_surface_destroy(mask);
}

void Fill(cairo_t* cr, const DrawOp& op, const DeviceBox& area) {
    if (op.brush.gradient && op.antialias && (op.path->curved || op.clip)) {
        FillThroughMask(cr, op, area);
        return;
    }
    cairo_set_matrix(cr, &op.device);
    cairo_new_path(cr);
    AppendToCairo(cr, *op.path);
    cairo_set_fill_rule(cr, op.rule);
    cairo_set_antialias(cr, Antialias(op.antialias));
    SetBrush(cr, op.brush);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, const DrawOp& op) {
    cairo_set_matrix(cr, &op.device);
    cairo_new_path(cr);
    AppendToCairo(cr, *op.path);
    if (op.pen.width > 0) {
        cairo_set_line_width(cr, op.pen.width);  // world units: the pen scales with the transform
    } else {
        cairo_identity_matrix(cr);  // a zero-width pen is one device pixel wide
        cairo_set_line_width(cr, 1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, kMiterLimit);
    cairo_set_antialias(cr, Antialias(op.antialias));
    SetColour(cr, op.pen.colour);
    cairo_stroke(cr);
}
}  // namespace

// Images fill their destination rectangle without anti-aliased edges: copies
// laid side by side then meet without a seam, and sprites have transparent
// borders anyway. The cell level carries a gutter of its own edge pixels, so
// every bilinear sample stays inside it (pixman's fast path, even mirrored).
void DrawImageOp(cairo_t* cr, const DrawOp& op) {
    const CellLevel& level = *op.image;
    cairo_surface_t* view = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(level.pixels.get()),
                                                                CAIRO_FORMAT_ARGB32, level.width, level.height,
                                                                level.width * static_cast<int>(sizeof(uint32_t)));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
    cairo_pattern_set_filter(pattern, op.filter);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_matrix(pattern, &op.imageMatrix);
    cairo_set_matrix(cr, &op.device);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_rectangle(cr, op.destination.X, op.destination.Y, op.destination.Width, op.destination.Height);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(view);
}

namespace {
// A cached layer: its pixels, moved by whole pixels, through its clip mask.
// Each strip reads them through views of its own.
void DrawLayer(cairo_t* cr, const DrawOp& op) {
    const LayerPixels& layer = *op.layer;
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(layer.pixels.get()), CAIRO_FORMAT_ARGB32, layer.width, layer.height,
        layer.width * static_cast<int>(sizeof(uint32_t)));
    cairo_surface_t* mask = cairo_image_surface_create_for_data(layer.mask.get(), CAIRO_FORMAT_A8, layer.maskWidth,
                                                                layer.height, layer.maskStride);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels, layer.x + op.layerShift, layer.y);
    cairo_mask_surface(cr, mask, 0, layer.y);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(pixels);
}

uint32_t* RowOf(uint32_t* pixels, int stride, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * stride);
}

// GDI's copies and solid rectangles write the strip's pixels directly.
void CopyOrFill(const DrawOp& op, uint32_t* pixels, int stride, const DeviceBox& strip) {
    const GdiStep& step = *op.gdi;
    for (const cairo_rectangle_int_t& r : step.clip) {
        const DeviceBox area = Intersect({r.x, r.y, r.x + r.width, r.y + r.height}, strip);
        if (area.Empty()) continue;
        const size_t count = static_cast<size_t>(area.x1 - area.x0);
        for (int y = area.y0; y < area.y1; ++y) {
            uint32_t* to = RowOf(pixels, stride, y) + area.x0;
            if (op.kind == DrawOp::Solid) {
                std::fill_n(to, count, step.pixel);
            } else {
                const uint32_t* from = reinterpret_cast<const uint32_t*>(
                                           reinterpret_cast<const unsigned char*>(step.from) +
                                           static_cast<size_t>(y - step.y0) * step.fromStride) +
                                       (area.x0 - step.x0);
                std::memcpy(to, from, count * sizeof(uint32_t));
            }
        }
    }
}

// A line of GDI text, in device pixels, within the DC's clip as it was.
void DrawText(cairo_t* cr, const GdiStep& step) {
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    for (const cairo_rectangle_int_t& r : step.clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    if (step.background) {
        cairo_set_source_rgb(cr, step.backgroundRed, step.backgroundGreen, step.backgroundBlue);
        cairo_rectangle(cr, step.boxX, step.boxY, step.boxWidth, step.boxHeight);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, step.red, step.green, step.blue);
    cairo_set_scaled_font(cr, step.font);
    cairo_show_glyphs(cr, step.glyphs.data(), static_cast<int>(step.glyphs.size()));
    cairo_restore(cr);
}
}  // namespace

void ReplayStrip(const std::vector<DrawOp>& ops, uint32_t* pixels, int width, int height, int stride, int y0, int y1) {
    y0 = std::max(0, y0);
    y1 = std::min(height, y1);
    if (y1 <= y0 || width <= 0) return;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels) + static_cast<size_t>(y0) * stride,
                                            CAIRO_FORMAT_RGB24, width, y1 - y0, stride);
    cairo_surface_set_device_offset(surface, 0, -y0);  // operations speak canvas pixels
    cairo_t* cr = cairo_create(surface);
    const DeviceBox strip{0, y0, width, y1};
    const ClipNode* clip = nullptr;
    for (const DrawOp& op : ops) {
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            // Cairo refused the last operation (out of memory, say) and now
            // ignores everything: that one operation is lost, not the strip.
            cairo_destroy(cr);
            cr = cairo_create(surface);
            clip = nullptr;
        }
        const DeviceBox area = Intersect(op.box, strip);
        if (area.Empty()) continue;
        const bool gdiStep = op.kind == DrawOp::Copy || op.kind == DrawOp::Solid || op.kind == DrawOp::Text;
        if (!gdiStep && op.clip.get() != clip) {
            ApplyClip(cr, op.clip.get());
            clip = op.clip.get();
        }
        switch (op.kind) {
            case DrawOp::Fill:
                Fill(cr, op, area);
                break;
            case DrawOp::Stroke:
                Stroke(cr, op);
                break;
            case DrawOp::Image:
                DrawImageOp(cr, op);
                break;
            case DrawOp::Layer:
                DrawLayer(cr, op);
                break;
            case DrawOp::Copy:
            case DrawOp::Solid:
                cairo_surface_flush(surface);
                CopyOrFill(op, pixels, stride, area);
                cairo_surface_mark_dirty(surface);
                break;
            case DrawOp::Text:
                DrawText(cr, *op.gdi);
                break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
