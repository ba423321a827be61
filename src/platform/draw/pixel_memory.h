// Inside the platform layer only: memory for big pixel buffers (decoded images,
// bitmaps). The game decodes about half a gigabyte of pixels at start-up; in
// 4 KiB pages that is over a hundred thousand page faults on first touch, which
// cost more than the decoding itself. Big buffers are therefore aligned to and
// advised for huge pages where the system offers them.
#pragma once

#include <cstddef>

// The huge page size, and the size from which a buffer is given whole huge pages
// (smaller buffers gain nothing).
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = 2 * kHugePage;

// `bytes` of memory, zeroed when asked; null when out of memory. Free with std::free.
void* AllocatePixels(size_t bytes, bool zeroed);
