// Inside the platform layer only: PNG decoding with libpng straight to
// premultiplied ARGB. Safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdiplus_objects.h"

// Ok and the pixels, or UnknownImageFormat (not a PNG), InvalidParameter
// (damaged, truncated or too large) or OutOfMemory; `out` is unchanged then.
GpStatus DecodePng(const uint8_t* bytes, size_t size, ImagePixels* out);
