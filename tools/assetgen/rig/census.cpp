// The part census: a picture painted flat, one colour per part, that tells
// how much of each part can be seen; and the sheet checks built on it and on
// the cells' borders.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rig/rig.h"

namespace rig {

namespace {
// The census part being painted on this thread (negative: no census open).
thread_local int t_censusPart = -1;
}  // namespace

// Paints parts in flat colours, counts what stays visible, and checks sheets by part area and by
// cell border. An open census keeps its current part in a thread-local variable, so threads can
// each run their own; fills made meanwhile carry that number in the red channel. Later parts paint
// over earlier ones, which is why counting pixels measures visibility. Opening clamps a negative
// part to 0, because a negative value means closed, and closing restores -1.
void OpenPartCensus(int part) { t_censusPart = std::max(0, part); }
// Does nothing while no census is open, so painting code such as PaintSword can call it
// unconditionally.
void SetCensusPart(int part) {
    if (t_censusPart >= 0) t_censusPart = std::max(0, part);
}
void ClosePartCensus() { t_censusPart = -1; }
// Returns false, with nothing painted, when no census is open on this thread.
bool PaintCensusPart(cairo_t* cr, cairo_path_t* path) {
    if (t_censusPart < 0) return false;
    cairo_save(cr);
    // Smoothed edges would mix part numbers: part 6 half covering part 2 would read as part 4.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_append_path(cr, path);
    cairo_set_source_rgb(cr, t_censusPart / 255.0, 0, 0);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

// The picture must hold 32-bit ARGB pixels. Entry 0 of the result stays 0: part 0 is painted black
// and hides what lies behind it, but is not counted.
std::vector<int> CountCensus(cairo_surface_t* picture, Box within, int parts) {
    std::vector<int> counts(static_cast<size_t>(parts), 0);
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // Clipping keeps a box that overhangs the picture from reading outside its memory; a box
    // wholly outside gives zero counts.
    const int x0 = std::max(0, within.x), y0 = std::max(0, within.y);
    const int x1 = std::min(width, within.x + within.w), y1 = std::min(height, within.y + within.h);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = row[x];
            // Alpha is the top byte and red the next, so 0xFF050000 counts for part 5.
            if ((p >> 24) != 255 || (p & 0xffff) != 0) continue;  // only flat census colours count
            const int part = static_cast<int>((p >> 16) & 0xff);
            if (part > 0 && part < parts) ++counts[static_cast<size_t>(part)];
        }
    }
    return counts;
}

// Each cell needs an entry for every name in the rules. Part 0 is skipped, matching the census,
// and checking goes on after a finding so that one run reports them all.
bool CheckPartAreas(const PartAreas& areas, const PartAreaRules& rules, const std::string& what) {
    bool ok = true;
    const int cells = static_cast<int>(areas.size());
    // ASSETGEN_AREAS=1 prints every part's area per cell, for tuning poses.
    if (std::getenv("ASSETGEN_AREAS"))
        for (int part = 1; part < static_cast<int>(rules.names.size()); ++part) {
            std::fprintf(stderr, "areas %s %-8s:", what.c_str(), rules.names[part].c_str());
            for (const auto& a : areas) std::fprintf(stderr, " %4d", a[part]);
            std::fprintf(stderr, "\n");
        }
    for (int part = 1; part < static_cast<int>(rules.names.size()); ++part) {
        auto area = [&](int cell) {
            // In a loop of 8 cells, -1 becomes 7 and 8 becomes 0. Without a loop a missing
            // neighbour counts as -1, which pulls the minimum below any real area.
            if (rules.loops) cell = (cell + cells) % cells;
            return cell < 0 || cell >= cells ? -1 : areas[static_cast<size_t>(cell)][static_cast<size_t>(part)];
        };
        for (int cell = 0; cell < cells; ++cell) {
            if (rules.allowed && rules.allowed(part, cell)) continue;
            // A dip: far smaller than both neighbours (a part moving out of
            // sight over several cells shrinks step by step instead; the end
            // cells of a run that does not loop have one neighbour and no dip).
            const int here = area(cell);
            const int neighbour = std::min(area(cell - 1), area(cell + 1));
            // With a fraction of 0.4 and neighbours of 100 and 80 px, a part showing less than 32
            // px has dropped, provided 80 reaches the minimum neighbour area.
            const bool dropped = neighbour >= rules.minNeighbourArea && here < rules.fraction * neighbour;
            // `minArea` may be shorter than `names`; parts beyond its end have no lower limit.
            const bool tooSmall = part < static_cast<int>(rules.minArea.size()) && here < rules.minArea[part];
            if (!dropped && !tooSmall) continue;
            std::fprintf(stderr, "assetgen: %s cell %d: the %s shows %d px (neighbours at least %d px, at least %d wanted)\n",
                         what.c_str(), cell, rules.names[static_cast<size_t>(part)].c_str(), here, neighbour,
                         std::max(tooSmall ? rules.minArea[part] : 0, static_cast<int>(rules.fraction * neighbour)));
            ok = false;
        }
    }
    return ok;
}

// `cutEdges` returns a bit mask of the edges a cell's picture may run across; an empty function
// exempts none.
bool CheckCellBorders(const Sheet& sheet, const std::function<unsigned(int cell)>& cutEdges, const std::string& what,
                      int margin) {
    const int minAlpha = kEdgeAlpha;
    cairo_surface_flush(sheet.surface);
    const unsigned char* data = cairo_image_surface_get_data(sheet.surface);
    const int stride = cairo_image_surface_get_stride(sheet.surface);
    // There is no bounds check here, so the cells must lie within the surface and `margin` must
    // not exceed a cell's size.
    auto alpha = [&](int x, int y) {
        return static_cast<int>(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] >> 24);
    };
    bool ok = true;
    for (int cell = 0; cell < sheet.columns * sheet.rows; ++cell) {
        const Box b = CellBox(sheet, cell);
        const unsigned cut = cutEdges ? cutEdges(cell) : 0u;
        // A pixel near a corner counts towards both of its edges.
        int touching[4] = {0, 0, 0, 0};  // left, top, right, bottom
        for (int m = 0; m < margin; ++m) {
            for (int y = b.y; y < b.y + b.h; ++y) {
                if (!(cut & kLeftEdge) && alpha(b.x + m, y) >= minAlpha) ++touching[0];
                if (!(cut & kRightEdge) && alpha(b.x + b.w - 1 - m, y) >= minAlpha) ++touching[2];
            }
            for (int x = b.x; x < b.x + b.w; ++x) {
                if (!(cut & kTopEdge) && alpha(x, b.y + m) >= minAlpha) ++touching[1];
                if (!(cut & kBottomEdge) && alpha(x, b.y + b.h - 1 - m) >= minAlpha) ++touching[3];
            }
        }
        static const char* const kEdgeNames[4] = {"left", "top", "right", "bottom"};
        for (int e = 0; e < 4; ++e) {
            if (touching[e] == 0) continue;
            std::fprintf(stderr, "assetgen: %s cell %d: %d opaque pixels within %d px of its %s edge\n", what.c_str(),
                         cell, touching[e], margin, kEdgeNames[e]);
            ok = false;
        }
    }
    return ok;
}

}  // namespace rig
