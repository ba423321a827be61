// Tests' own PNG bytes: a plain picture of any size, for replacing an image resource.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

// Encodes the picture in memory and returns the finished file's bytes. The colour is read as
// 0xRRGGBBAA, so the default is a mid grey at about half opacity.
inline std::vector<unsigned char> MakePng(int width, int height, uint32_t rgba = 0x80808080u) {
    struct Sink {
        // libpng hands the file over in pieces, so each one is appended to the vector registered
        // with png_set_write_fn.
        static void Write(png_structp png, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
            out->insert(out->end(), data, data + size);
        }
        static void Flush(png_structp) {}
    };
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Sink::Write, Sink::Flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The lowest compressing level favours speed over size.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // One row of four bytes per pixel is enough, since it is written again for every line.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        row[x * 4 + 0] = static_cast<unsigned char>(rgba >> 24);
        row[x * 4 + 1] = static_cast<unsigned char>(rgba >> 16);
        row[x * 4 + 2] = static_cast<unsigned char>(rgba >> 8);
        row[x * 4 + 3] = static_cast<unsigned char>(rgba);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
