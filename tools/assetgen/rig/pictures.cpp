// Transparent pictures, their opaque extent, and sheets of equal cells.
#include <algorithm>
#include <cstdint>

#include "rig/rig.h"

namespace rig {

// Creates, measures and copies Cairo image surfaces. The pixel readers flush pending drawing
// first, then step through memory by stride and take alpha from the top byte of each 32-bit pixel,
// so they need the ARGB32 layout made here. A sheet is one such picture; CellBox maps a cell
// number to its pixels, and PlaceCell confines its copy to that box. The sheet's surface lives
// until FreeSheet drops its reference.
cairo_surface_t* NewPicture(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

int AlphaAt(cairo_surface_t* picture, int x, int y) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    cairo_surface_flush(picture);
    const unsigned char* row = cairo_image_surface_get_data(picture) + static_cast<size_t>(y) * cairo_image_surface_get_stride(picture);
    return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

static Box Clipped(cairo_surface_t* picture, Box b) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    // Only a box that is empty on arrival means the whole picture; one lying wholly outside is cut
    // to zero size, so nothing is searched.
    if (b.Empty()) return {0, 0, width, height};
    const int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
    const int x1 = std::min(width, b.x + b.w), y1 = std::min(height, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Box OpaqueBounds(cairo_surface_t* picture, int minAlpha, Box within) {
    cairo_surface_flush(picture);
    const Box area = Clipped(picture, within);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // The bounds start inside out, so the first hit sets all four, and x1 stays below x0 when
    // there is none.
    int x0 = area.x + area.w, y0 = area.y + area.h, x1 = area.x - 1, y1 = area.y - 1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (static_cast<int>(row[x] >> 24) < minAlpha) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return {};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int CountOpaqueOutside(cairo_surface_t* picture, Box keep, int minAlpha) {
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // An empty `keep` contains no pixel, so the whole picture is counted.
        const bool rowInside = y >= keep.y && y < keep.y + keep.h;
        for (int x = 0; x < width; ++x) {
            if (rowInside && x >= keep.x && x < keep.x + keep.w) continue;
            if (static_cast<int>(row[x] >> 24) >= minAlpha) ++count;
        }
    }
    return count;
}

Sheet NewSheet(int columns, int rows, int cellWidth, int cellHeight) {
    Sheet s;
    s.columns = columns;
    s.rows = rows;
    s.cellWidth = cellWidth;
    s.cellHeight = cellHeight;
    s.surface = NewPicture(columns * cellWidth, rows * cellHeight);
    return s;
}

void FreeSheet(Sheet& sheet) {
    if (sheet.surface) cairo_surface_destroy(sheet.surface);
    // Clearing the pointer makes a second call harmless.
    sheet.surface = nullptr;
}

Box CellBox(const Sheet& sheet, int cell) {
    // With 4 columns, cell 6 lands in column 2, row 1.
    return {(cell % sheet.columns) * sheet.cellWidth, (cell / sheet.columns) * sheet.cellHeight, sheet.cellWidth,
            sheet.cellHeight};
}

void PlaceCell(Sheet& sheet, int cell, cairo_surface_t* picture, int fromX, int fromY) {
    const Box box = CellBox(sheet, cell);
    cairo_t* cr = cairo_create(sheet.surface);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    // SOURCE replaces the cell's old pixels, transparent ones included, so the clip must be set
    // before painting to protect the neighbouring cells.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Shifts the picture so that (fromX, fromY) meets the cell's corner: box.x = 200 and fromX =
    // 30 put its left edge at 170.
    cairo_set_source_surface(cr, picture, box.x - fromX, box.y - fromY);
    // Whole-pixel offsets: a straight copy, no resampling.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace rig
