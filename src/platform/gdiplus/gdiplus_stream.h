// Inside the platform layer only: the memory stream behind SHCreateMemStream.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/gdiplus.h"

// Never changed after creation: decoders on several threads may read it.
struct IStream {
    std::atomic<ULONG> references{1};
    const BYTE* data = nullptr;  // the embedded resource itself, or `copy`
    size_t size = 0;
    std::vector<BYTE> copy;  // the caller's bytes, when they are not an embedded resource
};

// Tells the system the stream's bytes will not be read again soon: the pages of
// an embedded resource (a private mapping of the executable) leave the resident
// set and come back from the file if ever read again. Nothing for copied bytes.
void ReleaseStreamPages(const IStream* stream);
