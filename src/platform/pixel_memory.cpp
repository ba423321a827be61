#include "platform/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = 2 * kHugePage;  // smaller buffers gain nothing
}  // namespace

void* AllocatePixels(size_t bytes, bool zeroed) {
    if (bytes < kHugeFrom) return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory) return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);  // only advice: without huge pages it still works
    if (zeroed) std::memset(memory, 0, bytes);
    return memory;
}
