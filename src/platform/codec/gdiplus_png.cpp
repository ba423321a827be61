#include "platform/codec/gdiplus_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/codec/gdiplus_png_rgba.h"
#include "platform/codec/png_memory_source.h"
#include "platform/draw/pixel_memory.h"

namespace {
constexpr size_t kSignatureSize = 8;
// Far beyond any picture of the game; stops a forged header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint32_t kOpaque = 0xFF;

// c * a / 255, rounded.
inline uint32_t Scale(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Sets up libpng to deliver 8-bit B, G, R, A bytes (0xAARRGGBB words on this
// little-endian machine) whatever the file's colour type; returns the passes.
int RequestArgb(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// What must survive a longjmp out of libpng. It lives in the caller and is only
// reached through a pointer, so every change to it is in memory before libpng runs.
struct DecodeState {
    uint32_t* pixels = nullptr;
    std::vector<png_bytep> rows;
};

__attribute__((noinline)) GpStatus Decode(png_structp png, png_infop info, DecodeState* state, TiledPixels* out) {
    if (setjmp(png_jmpbuf(png))) return InvalidParameter;
    png_read_info(png, info);
    const int passes = RequestArgb(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * sizeof(uint32_t))
        png_error(png, "unexpected layout");
    state->pixels =
        static_cast<uint32_t*>(AllocatePixels(static_cast<size_t>(width) * height * sizeof(uint32_t), false));
    if (!state->pixels) return OutOfMemory;
    if (passes == 1) {
        // Row by row: each row is premultiplied while it is still in the cache.
        for (png_uint_32 y = 0; y < height; ++y) {
            uint32_t* row = state->pixels + static_cast<size_t>(y) * width;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            PremultiplyArgb(row, width);
        }
    } else {
        state->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = reinterpret_cast<png_bytep>(state->pixels + static_cast<size_t>(y) * width);
        png_read_image(png, state->rows.data());
        PremultiplyArgb(state->pixels, static_cast<size_t>(width) * height);
    }
    png_read_end(png, nullptr);  // the rest of the file up to IEND, checksums included
    if (!KeepTiles(state->pixels, static_cast<int>(width), static_cast<int>(height), width, out)) return OutOfMemory;
    return Ok;
}
}  // namespace

// Most sprite pixels are fully transparent or fully opaque and need no arithmetic.
void PremultiplyArgb(uint32_t* row, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = row[i];
        const uint32_t a = p >> 24;
        if (a == kOpaque) continue;
        if (a == 0) {
            row[i] = 0;
            continue;
        }
        row[i] = (a << 24) | (Scale((p >> 16) & 0xFF, a) << 16) | (Scale((p >> 8) & 0xFF, a) << 8) | Scale(p & 0xFF, a);
    }
}

GpStatus DecodePng(const uint8_t* bytes, size_t size, TiledPixels* out) {
    if (!bytes || size < kSignatureSize || png_sig_cmp(bytes, 0, kSignatureSize) != 0) return UnknownImageFormat;
    if (DecodeRgbaPngDirect(bytes, size, kMaxSide, out)) return Ok;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngJumpOnError, PngIgnoreWarning);
    if (!png) return OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return OutOfMemory;
    }
    PngMemorySource reader{bytes, size};
    png_set_read_fn(png, &reader, PngReadFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Every check counts: a damaged ancillary chunk fails the file as a critical
    // one does, and zlib's Adler-32 over the image data is verified too (a file
    // can carry right chunk checksums over a wrong zlib stream).
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);  // a wrong zlib checksum is only a "benign" error to libpng
    DecodeState state;
    GpStatus status = OutOfMemory;
    try {
        status = Decode(png, info, &state, out);
    } catch (const std::bad_alloc&) {  // the row table of an interlaced image
    }
    std::free(state.pixels);  // the full image only lives while it is cut into tiles
    png_destroy_read_struct(&png, &info, nullptr);
    return status;
}

GpStatus CheckPng(const uint8_t* bytes, size_t size, PngChecked* out) {
    if (!bytes || size < kSignatureSize || png_sig_cmp(bytes, 0, kSignatureSize) != 0) return UnknownImageFormat;
    if (CheckRgbaPngDirect(bytes, size, kMaxSide, true, &out->width, &out->height)) {
        out->decoded = false;
        return Ok;
    }
    const GpStatus status = DecodePng(bytes, size, &out->tiles);
    if (status != Ok) return status;
    out->width = out->tiles.width;
    out->height = out->tiles.height;
    out->decoded = true;
    return Ok;
}
