// Inside the platform layer only: the quick way through the commonest PNG, 8-bit
// RGBA without interlacing (every picture the game ships). The whole image is
// inflated in one call with libdeflate, several times faster than zlib's
// streaming inflate, which dominated start-up. Called by DecodePng before
// libpng; safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/tiled_pixels.h"

// true with `out` set when the file was of that kind and decoded cleanly.
// false (and `out` unchanged) for anything else: another colour type,
// interlacing, an unexpected chunk, a bad checksum or damaged data. libpng
// then decodes or rejects the file, so every error keeps libpng's verdict.
bool DecodeRgbaPngDirect(const uint8_t* bytes, size_t size, uint32_t maxSide, TiledPixels* out);

// The same checks as DecodeRgbaPngDirect (every chunk checksum, the complete
// inflate with its zlib checksum, every row's filter) without keeping any
// pixels: true with the size when DecodeRgbaPngDirect would decode the file.
// With `keepScratch` this thread keeps its inflate buffer however big it grew
// (for threads that check many images and then end, which frees it).
bool CheckRgbaPngDirect(const uint8_t* bytes, size_t size, uint32_t maxSide, bool keepScratch, int* width,
                        int* height);

// Gives back this thread's inflate buffer now, whatever its size (for threads
// that decode now and then: their buffer would otherwise stay until they end).
void FreeDecodeScratch();
