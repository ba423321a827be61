// Start-up, graphics on a DC, its modes, saved states, world transform and clip.
// Drawing calls (gdiplus_draw.cpp) are recorded against the state kept here and
// replayed on the DC's pixels when they are next needed (draw_canvas.h).
#include <cmath>
#include <new>

#include "platform/gdi/gdi_objects.h"
#include "platform/draw/gdiplus_cells.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {
constexpr uint32_t kSupportedVersion = 1;
// Together with the next constant this gives 96 / 72 = 4/3 pixels per point, a fixed factor that
// is not read from the DC.
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerInch = 96.0;
constexpr double kHalfPixel = 0.5;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Checked before Compose, which would take an unknown order for appending.
bool ValidOrder(GpMatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

// Prepending works in the coordinates set up so far; appending after them.
void Compose(GpGraphics* g, const Matrix32& m, GpMatrixOrder order) {
    // The first operand of Multiply is applied first. With a world that shifts by 10, prepending a
    // scale of 2 takes x = 3 to 3 * 2 + 10 = 16; appending it gives (3 + 10) * 2 = 26.
    g->now.world = order == MatrixOrderPrepend ? Multiply(m, g->now.world) : Multiply(g->now.world, m);
}

// Turns the DC's clip into the root of the clip chain, one path with a figure for each rectangle.
// Null means the DC has no clip, which differs from a clip without rectangles: that gives a node
// with nothing inside.
std::shared_ptr<const ClipNode> DcClipNode(const DcState& state, const Canvas& canvas) {
    if (!state.clip) return nullptr;
    auto path = std::make_shared<PathData>();
    // Starts inside out so that the min and max below can close around the rectangles. Without
    // rectangles it stays so and encloses nothing.
    DeviceBox box{canvas.width, canvas.height, 0, 0};
    for (const cairo_rectangle_int_t& r : ClipRectangles(state, canvas.width, canvas.height)) {
        const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.x + r.width), y1 = static_cast<float>(r.y + r.height);
        // Five segments go with four points, as Close carries no point of its own.
        path->segments.insert(path->segments.end(), {PathSegment::Move, PathSegment::Line, PathSegment::Line,
                                                     PathSegment::Line, PathSegment::Close});
        path->points.insert(path->points.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        box = {std::min(box.x0, r.x), std::min(box.y0, r.y), std::max(box.x1, r.x + r.width),
               std::max(box.y1, r.y + r.height)};
    }
    auto node = std::make_shared<ClipNode>();
    node->path = std::move(path);
    // The rectangles all run in the same direction, so under this rule any overlap stays inside
    // the clip; even-odd would cut it out.
    node->rule = CAIRO_FILL_RULE_WINDING;
    // The rectangles are in device pixels already, so no transform may be applied to them.
    cairo_matrix_init_identity(&node->device);
    node->box = box;
    return node;
}

// Puts a new node in front of the chain instead of changing one, because saved states and recorded
// ops may share the existing nodes.
GpStatus IntersectClip(GpGraphics* g, std::shared_ptr<const PathData> path, cairo_fill_rule_t rule,
                       CombineMode mode) {
    if (mode != CombineModeReplace && mode != CombineModeIntersect) return InvalidParameter;
    auto node = std::make_shared<ClipNode>();
    // Replacing drops the clips set through this graphics but keeps the DC's, so drawing still
    // cannot leave it.
    node->parent = mode == CombineModeIntersect ? CurrentClip(*g) : g->dcClip;
    // The transform is fixed here: later changes to the world transform or page unit do not move
    // the clip.
    node->device = DeviceMatrix(*g);
    // Under a flat transform the clip keeps nothing.
    node->box = Drawable(node->device) ? BoundsOf(path->points.data(), path->points.size(), node->device, 1)
                                        : DeviceBox{};
    // Record looks at the newest node's box alone, so that box must already lie within those of
    // its ancestors.
    if (node->parent) node->box = Intersect(node->box, node->parent->box);
    node->path = std::move(path);
    node->rule = rule;
    g->now.clip = std::move(node);
    return Ok;
}
}  // namespace

// Applies the world transform, page unit, DC mapping and half pixel in that order;
// cairo_matrix_multiply applies its first operand first, so the calls cannot be swapped. With the
// other transforms at identity, 12 points become 16 pixels, then 16.5 with the offset.
cairo_matrix_t DeviceMatrix(const GpGraphics& g) {
    cairo_matrix_t m = ToCairo(g.now.world);
    if (g.now.pageUnit == UnitPoint) {
        cairo_matrix_t points;
        cairo_matrix_init_scale(&points, kPixelsPerInch / kPointsPerInch, kPixelsPerInch / kPointsPerInch);
        cairo_matrix_multiply(&m, &m, &points);
    }
    cairo_matrix_multiply(&m, &m, &g.page);
    // Without a half-pixel offset a coordinate names a pixel's centre; Cairo's
    // pixel centres lie half a pixel further on.
    const PixelOffsetMode offset = g.now.pixelOffset;
    if (offset != PixelOffsetModeHalf && offset != PixelOffsetModeHighQuality) {
        // Added last, so that it is half a device pixel whatever the scale.
        m.x0 += kHalfPixel;
        m.y0 += kHalfPixel;
    }
    return m;
}

// A clip set through the graphics has the DC's clip as an ancestor already (see IntersectClip), so
// the two need no combining here.
std::shared_ptr<const ClipNode> CurrentClip(const GpGraphics& g) { return g.now.clip ? g.now.clip : g.dcClip; }

// The last step of the drawing calls: narrows the op's box to what can show and queues it on the
// canvas. An op that would show nothing is dropped silently, and the caller still returns Ok.
void Record(GpGraphics& g, DrawOp op) {
    Canvas& canvas = *g.canvas;
    if (!canvas.pixels || !Drawable(op.device)) return;
    if (op.kind == DrawOp::Image && !Drawable(op.imageMatrix)) return;
    // Taken now, so the op keeps the clip in force at the time of the call, whatever is set, reset
    // or restored later.
    op.clip = CurrentClip(g);
    op.box = Intersect(op.box, {0, 0, canvas.width, canvas.height});
    if (op.clip) op.box = Intersect(op.box, op.clip->box);
    if (op.box.Empty()) return;
    // Comes after the early returns, so a dropped op does not disturb the canvas, and before the
    // op joins the queue.
    BeforeWriting(canvas);
    canvas.pending.push_back(std::move(op));
}

// ---- Start-up ------------------------------------------------------------------------

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* /*output*/) try {
    if (!token || !input || input->GdiplusVersion != kSupportedVersion) return InvalidParameter;
    // Tokens count up from 1 with each successful start; GdiplusShutdown does not look at them.
    static ULONG_PTR started = 0;
    // A sprite cell dropped from the cache is copied again from its image's decoded
    // tiles in well under a millisecond; the memory is better spent on keeping
    // those tiles (gdiplus_image_tiles.h), whose decoding takes far longer.
    SetCellCacheBudget(size_t{24} << 20);
    *token = ++started;
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// Nothing to tear down: images, graphics and the strip workers are released on their own.
void GdiplusShutdown(ULONG_PTR /*token*/) {}

// ---- Graphics ------------------------------------------------------------------------

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) try {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    // Must come before dc->state is read below.
    if (!LiveDc(dc)) return InvalidParameter;
    std::shared_ptr<Canvas> canvas = DcCanvas(dc);
    if (!canvas) return InvalidParameter;
    auto* g = new GpGraphics;
    g->canvas = std::move(canvas);
    // The mapping and the clip are copied into the graphics here, and drawing works from these
    // copies rather than from the DC.
    const Mapping m = DcMapping(dc->state);
    cairo_matrix_init(&g->page, m.scaleX, 0, 0, m.scaleY, m.offsetX, m.offsetY);
    g->dcClip = DcClipNode(dc->state, *g->canvas);
    *graphics = g;
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) try {
    if (!graphics) return InvalidParameter;
    delete graphics;  // what it drew stays recorded on the canvas until the pixels are needed
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) {
    // Of the three units accepted, DeviceMatrix scales for points alone; display and pixel units
    // come out the same.
    if (!graphics || (unit != UnitDisplay && unit != UnitPixel && unit != UnitPoint)) return InvalidParameter;
    graphics->now.pageUnit = unit;
    return Ok;
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
    // Image drawing tells nearest-neighbour from the rest, and the rest all get bilinear
    // filtering.
    if (!graphics || mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return InvalidParameter;
    graphics->now.interpolation = mode;
    return Ok;
}

GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
    // Takes effect from the next drawing or clip call, as each of them computes DeviceMatrix anew.
    if (!graphics || mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return InvalidParameter;
    graphics->now.pixelOffset = mode;
    return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return InvalidParameter;
    graphics->now.smoothing = mode;
    return Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
    if (!graphics || !mode) return InvalidParameter;
    *mode = graphics->now.smoothing;
    return Ok;
}

GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) try {
    if (!graphics || !state) return InvalidParameter;
    *state = graphics->nextState++;
    // Copies the whole of `now`, with its modes, page unit, world transform and clip. The number
    // was counted up just before, so each save gets a new one.
    graphics->saved.emplace_back(*state, graphics->now);
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// Brings back the saved state and discards it with every state saved after it.
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) try {
    if (!graphics) return InvalidParameter;
    auto& saved = graphics->saved;
    // Searches from the newest. With states 5, 6 and 7 saved, restoring 6 brings back its copy,
    // discards 6 and 7 and leaves 5 for later.
    for (size_t i = saved.size(); i-- > 0;) {
        if (saved[i].first == state) {
            // Has to happen before the resize, which destroys this entry.
            graphics->now = saved[i].second;
            saved.resize(i);
            return Ok;
        }
    }
    return InvalidParameter;  // never saved, or already restored
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// ---- World transform --------------------------------------------------------------------

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
    if (!graphics || !ValidOrder(order)) return InvalidParameter;
    Compose(graphics, {sx, 0, 0, sy, 0, 0}, order);
    return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
    if (!graphics || !ValidOrder(order)) return InvalidParameter;
    // A prepended shift goes through the existing transform: under a scale of 2, dx = 10 moves by
    // 20. Appended, it moves by 10.
    Compose(graphics, {1, 0, 0, 1, dx, dy}, order);
    return Ok;
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, GpMatrixOrder order) {
    if (!graphics || !ValidOrder(order)) return InvalidParameter;
    const float radians = degrees * kDegreesToRadians;
    const float c = std::cos(radians), s = std::sin(radians);
    // With this order of elements 90 degrees takes (1, 0) to (0, 1), which is clockwise where y
    // points down.
    Compose(graphics, {c, s, -s, c, 0, 0}, order);
    return Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    graphics->now.world = {};
    return Ok;
}

GpStatus GdipGetWorldTransformElements(GpGraphics* graphics, REAL elements[6]) {
    if (!graphics || !elements) return InvalidParameter;
    // The world transform alone, without page unit, DC mapping or half pixel. A point's new x is x
    // * m11 + y * m21 + dx.
    const Matrix32& m = graphics->now.world;
    elements[0] = m.m11;
    elements[1] = m.m12;
    elements[2] = m.m21;
    elements[3] = m.m22;
    elements[4] = m.dx;
    elements[5] = m.dy;
    return Ok;
}

// ---- Clip ----------------------------------------------------------------------------

GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) try {
    if (!graphics || !path) return InvalidParameter;
    // The clip gets its own copy, so the caller may change or delete the path afterwards.
    return IntersectClip(graphics, std::make_shared<PathData>(path->data),
                         path->fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD, mode);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) try {
    if (!graphics) return InvalidParameter;
    auto path = std::make_shared<PathData>();
    path->segments = {PathSegment::Move, PathSegment::Line, PathSegment::Line, PathSegment::Line, PathSegment::Close};
    // Kept as corners, so the clip turns with the world transform. A negative width or height may
    // reverse their direction, but the winding rule fills either way.
    path->points = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    return IntersectClip(graphics, std::move(path), CAIRO_FILL_RULE_WINDING, mode);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipResetClip(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    // Falls back to the DC's clip, not to unlimited drawing.
    graphics->now.clip = nullptr;
    return Ok;
}
