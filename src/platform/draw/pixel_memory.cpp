#include "platform/draw/pixel_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

// glibc raises its threshold for giving a block a mapping of its own each time
// such a block is freed (up to 32 MiB); from then on the big buffers (inflate
// scratch, tiles, bitmaps) come from the heap, where a freed one stays resident
// for as long as anything above it lives. With fixed thresholds every buffer of
// 2 MiB or more is a mapping of its own, returned to the system when freed, and
// the heap's free top is given back beyond 4 MiB.
constexpr int kOwnMappingFrom = 2 << 20;
constexpr int kTrimBeyond = 4 << 20;
const bool g_fixedThresholds = mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) && mallopt(M_TRIM_THRESHOLD, kTrimBeyond);
}  // namespace

void* AllocatePixels(size_t bytes, bool zeroed) {
    if (bytes < kHugeFrom) return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, bytes) != 0) return nullptr;
    // Huge pages for the whole 2 MB blocks only: a huge page at the ragged end
    // would be resident in full for a few bytes of the image. Only advice: the
    // memory works the same without huge pages.
    madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    if (zeroed) std::memset(memory, 0, bytes);
    return memory;
}
