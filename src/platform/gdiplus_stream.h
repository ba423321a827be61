// Inside the platform layer only: the memory stream behind SHCreateMemStream.
#pragma once

#include <atomic>
#include <vector>

#include "platform/gdiplus.h"

struct IStream {
    std::atomic<ULONG> references{1};
    std::vector<BYTE> bytes;  // never changed after creation: decoders on several threads may read it
};
