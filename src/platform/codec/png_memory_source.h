// Inside the platform layer only: libpng reading a PNG held in memory, its
// errors taken back to the caller's setjmp and its warnings ignored.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

struct PngMemorySource {
    const uint8_t* next;
    size_t left;
};

// The read function for png_set_read_fn, with a PngMemorySource as its pointer.
inline void PngReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
    if (count > source->left) png_error(png, "truncated");
    std::memcpy(out, source->next, count);
    source->next += count;
    source->left -= count;
}

inline void PngJumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void PngIgnoreWarning(png_structp, png_const_charp) {}
