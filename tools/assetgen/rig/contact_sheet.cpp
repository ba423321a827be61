// Review pictures of sheets (cells, indices, anchors) and the anchor check.
#include <algorithm>
#include <cstdio>

#include "common/image_io.h"
#include "rig/rig.h"

namespace rig {

// Tests whether an anchor lands on painted pixels, and draws a labelled picture of a whole sheet
// for viewing. Both functions take anchor positions relative to the cell and add the cell's box to
// reach sheet pixels. The test takes the strongest alpha in a disc around the anchor and fails
// with a message if that is below `minAlpha`. The picture is built up from backdrop, sheet, cell
// marks and anchors, and the sheet itself is only read.
bool CheckAnchorOnPicture(const Sheet& sheet, const Anchor& anchor, int minAlpha, int radius, const std::string& what) {
    const Box box = CellBox(sheet, anchor.cell);
    const int ax = static_cast<int>(anchor.at.x), ay = static_cast<int>(anchor.at.y);
    int best = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Keeps the search round: with radius 2 the offset (1, 1) counts, since 2 <= 4, but
            // (2, 1) does not, since 5 > 4. Radius 0 tests one pixel.
            if (dx * dx + dy * dy > radius * radius) continue;
            const int x = ax + dx, y = ay + dy;
            // Stopping at the cell's edges keeps a neighbouring cell's picture from satisfying the
            // check.
            if (x < 0 || y < 0 || x >= box.w || y >= box.h) continue;
            best = std::max(best, AlphaAt(sheet.surface, box.x + x, box.y + y));
        }
    if (best >= minAlpha) return true;
    std::fprintf(stderr, "assetgen: %s: anchor '%s' of cell %d at (%.1f, %.1f) misses the picture (alpha %d < %d)\n",
                 what.c_str(), anchor.label.c_str(), anchor.cell, anchor.at.x, anchor.at.y, best, minAlpha);
    return false;
}

// Contact sheets wider than this are written at a reduced scale.
constexpr double kMaxContactWidth = 2600;

// `floorY` is measured from the top of each cell; a negative value draws no floor line. The result
// is that of writing the PNG.
bool WriteContactSheet(const Sheet& sheet, const std::vector<Anchor>& anchors, float floorY, const std::string& path) {
    const int width = cairo_image_surface_get_width(sheet.surface);
    const int height = cairo_image_surface_get_height(sheet.surface);
    // Never enlarges: a sheet 5200 wide gets 0.5, one of 2600 or less keeps 1.
    const double scale = std::min(1.0, kMaxContactWidth / width);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                                      static_cast<int>(height * scale));
    cairo_t* cr = cairo_create(out);
    // From here on coordinates are sheet pixels. Line widths and font sizes are divided by the
    // scale to keep their size in the output: at 0.5, a font of 14 / 0.5 = 28 comes out 14 pixels
    // high.
    cairo_scale(cr, scale, scale);
    // A dusk backdrop like the arena's, so the rim light and contour read as in the game.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, sheet.cellHeight);
    // The gradient spans one cell height, so repeating it restarts the sky for every such band
    // down the sheet.
    cairo_pattern_set_extend(sky, CAIRO_EXTEND_REPEAT);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.11, 0.09, 0.19);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.27, 0.15, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.17, 0.12, 0.13);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_surface(cr, sheet.surface, 0, 0);
    cairo_paint(cr);

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const int cells = sheet.columns * sheet.rows;
    for (int c = 0; c < cells; ++c) {
        const Box b = CellBox(sheet, c);
        cairo_set_line_width(cr, 1 / scale);
        cairo_set_source_rgba(cr, 0.55, 0.6, 0.7, 0.5);
        // The half-pixel inset centres the line on pixels at scale 1, so it stays sharp and inside
        // its cell.
        cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1);
        cairo_stroke(cr);
        if (floorY >= 0) {
            cairo_set_source_rgba(cr, 0.3, 0.9, 0.4, 0.45);
            cairo_move_to(cr, b.x, b.y + floorY + 0.5);
            cairo_line_to(cr, b.x + b.w, b.y + floorY + 0.5);
            cairo_stroke(cr);
        }
        char label[16];
        std::snprintf(label, sizeof label, "%d", c);
        cairo_set_font_size(cr, 14 / scale);
        cairo_set_source_rgba(cr, 1, 1, 0.8, 0.9);
        cairo_move_to(cr, b.x + 4 / scale, b.y + 16 / scale);
        cairo_show_text(cr, label);
    }
    // A second pass, so that no later cell's outline or number is drawn over an anchor.
    for (const Anchor& a : anchors) {
        const Box b = CellBox(sheet, a.cell);
        const double x = b.x + a.at.x, y = b.y + a.at.y, arm = 6 / scale;
        cairo_set_line_width(cr, 1.5 / scale);
        cairo_set_source_rgba(cr, 0.1, 1, 1, 0.95);
        cairo_move_to(cr, x - arm, y);
        cairo_line_to(cr, x + arm, y);
        cairo_move_to(cr, x, y - arm);
        cairo_line_to(cr, x, y + arm);
        cairo_stroke(cr);
        cairo_set_font_size(cr, 10 / scale);
        cairo_move_to(cr, x + arm, y - arm);
        cairo_show_text(cr, a.label.c_str());
    }
    cairo_destroy(cr);
    const bool ok = WritePng(out, path);
    cairo_surface_destroy(out);
    return ok;
}

}  // namespace rig
