#include "platform/draw/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = 2 * kHugePage;  // smaller buffers gain nothing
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
