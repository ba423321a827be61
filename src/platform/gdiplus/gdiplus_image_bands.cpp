/*
 * Turns an in-memory RGBA PNG into tiles while holding just one band of rows at a time.
 * DecodePngInBands checks the signature, sets up libpng and frees it again; Decode reads and
 * premultiplies the rows and passes on each band. The result reaches `out` only through
 * FinishTileBands, once the whole file has been read, so a failure part-way leaves `out` as it
 * was.
 */
#include "platform/gdiplus/gdiplus_image_bands.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "platform/codec/gdiplus_png.h"
#include "platform/codec/png_memory_source.h"

namespace {
// What must survive a longjmp out of libpng: it lives in the caller and is only
// reached through a pointer.
struct BandState {
    std::vector<uint32_t> band;  // kTileSide rows
    TileBands bands;
};

__attribute__((noinline)) bool Decode(png_structp png, png_infop info, size_t expectedTiles, BandState* state) {
    // A libpng error in a later call jumps back here with a nonzero value and becomes false; the
    // caller still frees both structs.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA || png_get_bit_depth(png, info) != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    png_set_bgr(png);  // B, G, R, A bytes: 0xAARRGGBB words on this little-endian machine
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!StartTileBands(static_cast<int>(width), static_cast<int>(height), expectedTiles, &state->bands))
        return false;
    try {
        state->band.resize(size_t{width} * kTileSide);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (png_uint_32 y0 = 0; y0 < height; y0 += kTileSide) {
        // The last band may be short: a height of 2 * kTileSide + 5 ends with a band of 5 rows.
        const png_uint_32 rows = std::min<png_uint_32>(kTileSide, height - y0);
        for (png_uint_32 r = 0; r < rows; ++r) {
            // Rows lie `width` words apart without padding, the stride given to AddTileBand.
            uint32_t* row = state->band.data() + size_t{r} * width;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            PremultiplyArgb(row, width);
        }
        if (!AddTileBand(state->bands, state->band.data(), width)) return false;
    }
    // Reads on to the end of the file, so an error found after the pixels still fails the decode.
    png_read_end(png, nullptr);
    return true;
}
}  // namespace

bool DecodePngInBands(const uint8_t* bytes, size_t size, size_t expectedTiles, TiledPixels* out) {
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngJumpOnError, PngIgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngMemorySource reader{bytes, size};
    png_set_read_fn(png, &reader, PngReadFromMemory);
    BandState state;
    bool done = false;
    try {
        // Running out of memory in here leaves `done` false and still reaches the cleanup below.
        done = Decode(png, info, expectedTiles, &state);
    } catch (const std::bad_alloc&) {
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (done) FinishTileBands(state.bands, out);
    return done;
}
