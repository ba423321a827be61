// Memory streams: a reference-counted copy of some bytes.
#include "platform/gdiplus_stream.h"

#include <new>

// A null pointer is accepted only with size 0 and gives an empty stream. Running out of memory
// while copying gives null, with the half-made object deleted.
IStream* SHCreateMemStream(const BYTE* bytes, UINT size) {
    if (!bytes && size > 0) return nullptr;
    auto* stream = new (std::nothrow) IStream;
    if (!stream) return nullptr;
    try {
        stream->bytes.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        delete stream;
        return nullptr;
    }
    return stream;
}

ULONG IStreamRelease(IStream* stream) {
    if (!stream) return 0;
    // The atomic decrement yields the new count, so just one caller sees 0 and deletes.
    const ULONG left = --stream->references;
    if (left == 0) delete stream;
    return left;
}
