/*
 * Turns Cairo image surfaces into picture files. A PNG goes from the surface through
 * straight-alpha conversion into libpng, while a BMP is laid out whole in memory and written in
 * one call. The placeholder draws a surface of its own and takes the same PNG route. A surface
 * passed in stays the caller's to destroy, and calls share no state. Failure comes back as false.
 */
#include "common/image_io.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdint>
#include <vector>

// Converts Cairo's premultiplied ARGB (or RGB24) rows into straight RGBA rows.
static std::vector<unsigned char> StraightRgba(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // RGB24 leaves the top byte of each pixel undefined, so alpha is read only from ARGB32 and
    // taken as 255 otherwise.
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which may be more than width * 4, so each row start is
        // computed from the stride.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* d = &rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, d += 4) {
            const uint32_t p = src[x];
            const unsigned a = hasAlpha ? (p >> 24) : 255u;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // A fully transparent pixel has no colour to recover, and this branch also keeps the
            // division below from dividing by zero.
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 255) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: a stored 64
                // at alpha 128 gives (16320 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A component larger than its alpha would come out above 255 and wrap in the cast: 130
            // at alpha 128 gives 259, held here to 255.
            d[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            d[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            d[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            d[3] = static_cast<unsigned char>(a);
        }
    }
    return rgba;
}

// libpng reports errors by longjmp; this function keeps no C++ objects alive across it.
static bool EncodePng(FILE* file, const unsigned char* rgba, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below jumps back here with a nonzero result, so this one branch
    // frees both structs for all of them. The file stays open for the caller to close.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The "up" filter and a moderate level keep files small and decoding cheap;
    // the image data goes into one chunk, so the game inflates it where it lies.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 6);
    // Sized for the worst case of the deflated data: four bytes per pixel plus one filter byte per
    // row, hence the added height.
    png_set_compression_buffer_size(png, compressBound(static_cast<uLong>(width) * height * 4 + height));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePng(cairo_surface_t* surface, const std::string& path) {
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const std::vector<unsigned char> rgba = StraightRgba(surface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool encoded = EncodePng(file, rgba.data(), cairo_image_surface_get_width(surface),
                                   cairo_image_surface_get_height(surface));
    // Closing writes out what stdio still buffers, so a full disk may show only here. It is done
    // before the encoding result is looked at, so the file is closed either way.
    const bool closed = std::fclose(file) == 0;
    if (!encoded) std::fprintf(stderr, "assetgen: PNG encoding failed for %s\n", path.c_str());
    return encoded && closed;
}

// Appends the low bytes of value, least significant first, as BMP headers require: 54 in four
// bytes becomes 54, 0, 0, 0.
static void PutLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool WriteBmp24(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 4 needs 12 and stays at 12.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<unsigned char> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // The pixels start after a 14-byte file header and a 40-byte info header, so 54 is both the
    // data offset and the extra file size.
    PutLe(out, 54 + imageBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(width), 4);
    // A positive height declares the rows bottom-up, which the loop below must match by starting
    // at the last row.
    PutLe(out, static_cast<uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, imageBytes, 4);
    // Resolution in pixels per metre, about 72 per inch.
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // BMP stores blue, green, red, which is the order of the pixel's low three bytes.
            out.push_back(static_cast<unsigned char>(src[x] & 0xFF));
            out.push_back(static_cast<unsigned char>((src[x] >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((src[x] >> 16) & 0xFF));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

bool WritePlaceholderPng(const std::string& path, int width, int height, int columns, int rows) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Cell sizes are fractional, so a grid that does not divide the picture evenly still spans it.
    // Columns and rows must be above zero.
    const double cw = static_cast<double>(width) / columns, ch = static_cast<double>(height) / rows;
    cairo_set_line_width(cr, 2);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            cairo_set_source_rgba(cr, 0.5, 0.5, 0.55, 0.6);
            // The 2-pixel line is centred on a rectangle inset by 2, so its outer edge stays 1
            // pixel inside the cell and neighbouring outlines do not touch.
            cairo_rectangle(cr, c * cw + 2, r * ch + 2, cw - 4, ch - 4);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    const bool ok = WritePng(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}
