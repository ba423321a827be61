/*
 * Draws a scaled copy of a finished image over a checkerboard or plain dusk ground, then the cell
 * grid with its numbers, then the marks, and saves the result as a PNG. The layers go on in that
 * order, so grid and marks stay visible over the picture. The image is read but not freed; it
 * stays with the caller.
 */
#include "world/review.h"

#include <algorithm>
#include <cstdio>

#include "assetgen.h"
#include "common/image_io.h"

void WriteContactSheet(const std::string& name, cairo_surface_t* image, int columns, int rows,
                       const std::vector<ReviewMark>& marks, const ReviewStyle& style) {
    if (ReviewFolder().empty()) return;
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // The smallest ratio wins, and the 1.0 keeps small images from being enlarged. With the
    // default limits a 3200 by 2400 image gives 0.5 and 1.0, so its sheet is 1600 by 1200.
    const double scale = std::min({1.0, style.maxWidth / w, style.maxHeight / h});
    // Truncation could turn a very thin image into a sheet of zero width or height, hence the
    // floor of one pixel.
    const int sw = std::max(1, static_cast<int>(w * scale)), sh = std::max(1, static_cast<int>(h * scale));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    cairo_t* cr = cairo_create(sheet);
    constexpr int kChecker = 12;
    for (int y = 0; y < sh; y += kChecker)
        for (int x = 0; x < sw; x += kChecker) {
            const bool dark = ((x / kChecker) + (y / kChecker)) % 2 || style.dusk;
            cairo_set_source_rgb(cr, dark ? 0.12 : 0.3, dark ? 0.1 : 0.27, dark ? 0.16 : 0.33);
            cairo_rectangle(cr, x, y, kChecker, kChecker);
            cairo_fill(cr);
        }
    // The scale applies to the picture alone; grid, text and marks are drawn in sheet pixels, so
    // they keep their size on a shrunken sheet.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    const double cw = static_cast<double>(sw) / columns, ch = static_cast<double>(sh) / rows;
    cairo_set_line_width(cr, 1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (columns * rows > 1) {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_rectangle(cr, c * cw + 0.5, r * ch + 0.5, cw - 1, ch - 1);
                cairo_stroke(cr);
                char label[16];
                std::snprintf(label, sizeof label, "%d", r * columns + c);
                cairo_move_to(cr, c * cw + 3, r * ch + 12);
                cairo_set_source_rgba(cr, 1, 1, 0.6, 0.8);
                cairo_show_text(cr, label);
            }
        }
    for (const ReviewMark& m : marks) {
        // Marks arrive in image pixels and need the picture's scale to land on it.
        const double x = m.at.x * scale, y = m.at.y * scale;
        if (m.strong) cairo_set_source_rgba(cr, 1, 0.1, 0.1, 0.95);
        else cairo_set_source_rgba(cr, 0.2, 0.9, 1, 0.9);
        cairo_move_to(cr, x - 4, y);
        cairo_line_to(cr, x + 4, y);
        cairo_move_to(cr, x, y - 4);
        cairo_line_to(cr, x, y + 4);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    WritePng(sheet, ReviewFolder() + "/world_" + name + ".png");
    cairo_surface_destroy(sheet);
}
