// Memory streams: reference-counted bytes, copied unless they are an embedded
// resource (which never changes and outlives every stream).
#include "platform/gdiplus/gdiplus_stream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/res/res_embedded.h"

IStream* SHCreateMemStream(const BYTE* bytes, UINT size) {
    if (!bytes && size > 0) return nullptr;
    auto* stream = new (std::nothrow) IStream;
    if (!stream) return nullptr;
    stream->size = size;
    if (EmbeddedResourceBytes(bytes, size)) {
        stream->data = bytes;  // the images come from here: no copy of ~50 MB at start-up
        return stream;
    }
    try {
        stream->copy.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        delete stream;
        return nullptr;
    }
    stream->data = stream->copy.data();
    return stream;
}

ULONG IStreamRelease(IStream* stream) {
    if (!stream) return 0;
    const ULONG left = --stream->references;
    if (left == 0) delete stream;
    return left;
}

void ReleaseStreamPages(const IStream* stream) {
    if (!stream || !stream->copy.empty() || stream->size == 0) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(stream->data);
    const uintptr_t first = (start + page - 1) / page * page, end = (start + stream->size) / page * page;
    // Whole pages only: the pages at either end may hold a neighbour's bytes still being read.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
