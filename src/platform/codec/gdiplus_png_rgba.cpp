#include "platform/codec/gdiplus_png_rgba.h"

#include <libdeflate.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/codec/gdiplus_png.h"
#include "platform/draw/pixel_memory.h"

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type and checksum around the data
constexpr uint32_t kHeaderLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr uint8_t kDepth8 = 8, kColourRgba = 6;
constexpr size_t kBytesPerPixel = 4;

enum RowFilter : uint8_t { FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth };

uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool TypeIs(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool LettersOnly(const uint8_t* type) {
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// Ancillary chunks carry a lower-case first letter; a decoder may skip them.
bool Ancillary(const uint8_t* type) { return (type[0] & 0x20) != 0; }

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// One scanline back to its bytes; false for an unknown filter.
bool Unfilter(uint8_t filter, const uint8_t* src, const uint8_t* prev, uint8_t* cur, size_t n) {
    constexpr size_t bpp = kBytesPerPixel;
    switch (filter) {
        case FilterNone: std::memcpy(cur, src, n); return true;
        case FilterSub:
            for (size_t i = 0; i < n; ++i) cur[i] = static_cast<uint8_t>(src[i] + (i >= bpp ? cur[i - bpp] : 0));
            return true;
        case FilterUp:
            for (size_t i = 0; i < n; ++i) cur[i] = static_cast<uint8_t>(src[i] + prev[i]);
            return true;
        case FilterAverage:
            for (size_t i = 0; i < n; ++i)
                cur[i] = static_cast<uint8_t>(src[i] + (((i >= bpp ? cur[i - bpp] : 0) + prev[i]) >> 1));
            return true;
        case FilterPaeth:
            for (size_t i = 0; i < n; ++i)
                cur[i] = static_cast<uint8_t>(
                    src[i] + Paeth(i >= bpp ? cur[i - bpp] : 0, prev[i], i >= bpp ? prev[i - bpp] : 0));
            return true;
        default: return false;
    }
}

struct Layout {
    uint32_t width = 0, height = 0;
    const uint8_t* stream = nullptr;  // the image data's zlib stream
    size_t streamSize = 0;
    std::vector<uint8_t> joined;  // the stream when it is split over several IDAT chunks
};

// Walks the chunks up to IEND, checking every checksum; false for anything the
// quick way does not take.
bool ReadLayout(const uint8_t* bytes, size_t size, uint32_t maxSide, Layout* layout) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    size_t at = sizeof kSignature;
    bool header = false, imageData = false, imageDataEnded = false;
    std::vector<std::pair<const uint8_t*, size_t>> pieces;
    for (;;) {
        if (size - at < kChunkFrame) return false;
        const uint8_t* chunk = bytes + at;
        const uint32_t length = BigEndian(chunk);
        const uint8_t* type = chunk + 4;
        if (length > kMaxChunkLength || size - at - kChunkFrame < length || !LettersOnly(type)) return false;
        const uint8_t* data = chunk + 8;
        if (libdeflate_crc32(0, type, length + 4) != BigEndian(data + length)) return false;
        at += kChunkFrame + length;

        if (!header) {
            if (!TypeIs(type, "IHDR") || length != kHeaderLength) return false;
            layout->width = BigEndian(data);
            layout->height = BigEndian(data + 4);
            const bool plain = data[8] == kDepth8 && data[9] == kColourRgba && data[10] == 0 && data[11] == 0 &&
                               data[12] == 0;  // deflate, adaptive filtering, no interlacing
            if (!plain || layout->width == 0 || layout->height == 0 || layout->width > maxSide ||
                layout->height > maxSide)
                return false;
            header = true;
        } else if (TypeIs(type, "IDAT")) {
            if (imageDataEnded) return false;  // image data must be one run of chunks
            imageData = true;
            if (length > 0) pieces.emplace_back(data, length);
        } else if (TypeIs(type, "IEND")) {
            break;
        } else if (!Ancillary(type)) {
            return false;  // PLTE or anything critical we do not know: libpng judges it
        } else if (imageData) {
            imageDataEnded = true;
        }
    }
    if (pieces.empty()) return false;
    if (pieces.size() == 1) {
        layout->stream = pieces.front().first;
        layout->streamSize = pieces.front().second;
        return true;
    }
    size_t total = 0;
    for (const auto& piece : pieces) total += piece.second;
    layout->joined.reserve(total);
    for (const auto& piece : pieces) layout->joined.insert(layout->joined.end(), piece.first, piece.first + piece.second);
    layout->stream = layout->joined.data();
    layout->streamSize = total;
    return true;
}

// Inflate buffers above this size are not kept for the next image, and only one
// of them exists at a time: the few big sheets would otherwise add up to
// a hundred megabytes of scratch at the peak of start-up.
constexpr size_t kBigScratch = size_t{16} << 20;
// Big buffers are whole huge pages (pixel_memory.h advises only whole ones): a
// ragged end would be faulted in 4 KiB at a time, 500 faults for the last 2 MiB.
size_t ScratchSizeFor(size_t bytes) {
    return bytes < kHugeFrom ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// This thread's buffer for inflating, at least `bytes` long (null when out of
// memory). Up to kBigScratch it is reused from image to image, so its pages
// are faulted in once per thread rather than once per image; it is given back
// when the thread ends (the loader decodes on threads of its own).
struct ScratchBuffer {
    void* memory = nullptr;
    size_t size = 0;
    ~ScratchBuffer() { std::free(memory); }
};
ScratchBuffer& ThreadScratch() {
    thread_local ScratchBuffer scratch;
    return scratch;
}

uint8_t* Scratch(size_t bytes) {
    ScratchBuffer& scratch = ThreadScratch();
    if (scratch.size < bytes) {
        std::free(scratch.memory);
        const size_t size = ScratchSizeFor(bytes);
        scratch.memory = AllocatePixels(size, false);
        scratch.size = scratch.memory ? size : 0;
    }
    return static_cast<uint8_t*>(scratch.memory);
}

// A thread that checks many images in a row (`keepScratch`) inflates into
// address space reserved once for the biggest picture it may meet: each page is
// faulted in (and zeroed by the kernel) once, when an image first reaches it,
// instead of once per buffer as a buffer grows from image to image. Only what
// images reached is resident; the thread's end gives it all back.
constexpr size_t kReservedScratch = size_t{256} << 20;  // the game's biggest image inflates to 59 MB

struct ReservedScratch {
    static constexpr size_t kMapped = kReservedScratch + kHugePage;  // room to align the base
    void* mapping = nullptr;
    uint8_t* base = nullptr;  // huge-page aligned, kReservedScratch long
    bool tried = false;
    ~ReservedScratch() {
        if (mapping) munmap(mapping, kMapped);
    }
};

// The reserved space when `bytes` fit into it, made on first use when `make`;
// else null. A checking thread that also decodes (the title's images) uses its
// reserved space for that too, so decoding faults in no memory of its own.
uint8_t* KeptScratch(size_t bytes, bool make) {
    thread_local ReservedScratch reserved;
    if (bytes > kReservedScratch || (!make && !reserved.base)) return nullptr;
    if (!reserved.tried) {
        reserved.tried = true;
        void* mapping = mmap(nullptr, ReservedScratch::kMapped, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapping == MAP_FAILED) return nullptr;
        reserved.mapping = mapping;
        const auto start = reinterpret_cast<uintptr_t>(mapping);
        reserved.base = reinterpret_cast<uint8_t*>((start + kHugePage - 1) / kHugePage * kHugePage);
        madvise(reserved.base, kReservedScratch, MADV_HUGEPAGE);  // only advice
    }
    return reserved.base;
}

void FreeScratch() {
    ScratchBuffer& scratch = ThreadScratch();
    std::free(scratch.memory);
    scratch = {};
}

void TrimScratch() {
    ScratchBuffer& scratch = ThreadScratch();
    if (scratch.size <= kBigScratch) return;
    std::free(scratch.memory);
    scratch = {};
}

// Maps the file's bytes in one call before they are read: the images are read
// straight from the executable's pages, which would otherwise be faulted in a
// few at a time. Only advice (older kernels lack it, a copy in the heap needs none).
void MapInAdvance(const uint8_t* bytes, size_t size) {
#ifndef MADV_POPULATE_READ
    constexpr int MADV_POPULATE_READ = 22;
#endif
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes) / page * page;
    madvise(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(bytes) + size - start, MADV_POPULATE_READ);
}

// Never destroyed: a background decoder may still use it while the process ends.
std::mutex& BigScratchLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Inflates the image data into this thread's scratch buffer: the filtered
// scanlines, one filter byte and the row's pixels each. Checks the zlib stream
// to its end (its Adler-32 checksum included), that it holds exactly the
// image's rows and that every row names a known filter; null otherwise.
uint8_t* InflateChecked(const Layout& layout, bool keepScratch) {
    const size_t rowBytes = size_t{layout.width} * kBytesPerPixel;
    const size_t filteredBytes = (rowBytes + 1) * layout.height;
    uint8_t* buffer = KeptScratch(filteredBytes, keepScratch);
    if (!buffer) buffer = Scratch(filteredBytes);
    if (!buffer) return nullptr;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return nullptr;
    const libdeflate_result inflated =
        libdeflate_zlib_decompress(inflater, layout.stream, layout.streamSize, buffer, filteredBytes, nullptr);
    libdeflate_free_decompressor(inflater);
    if (inflated != LIBDEFLATE_SUCCESS) return nullptr;
    for (size_t y = 0; y < layout.height; ++y)
        if (buffer[y * (rowBytes + 1)] > FilterPaeth) return nullptr;
    return buffer;
}

bool TilesFromFiltered(const Layout& layout, uint8_t* buffer, TiledPixels* out);

// Reads the layout and inflates the image data under the scratch rules, then
// hands the filtered rows to `use` (when given); false for anything the quick
// way does not take.
// A big buffer kept (`keepScratch`) serves the next image without faulting in
// fresh pages: the kernel zeroing them cost as much as the inflating when each
// big image had a buffer of its own.
template <typename Use>
bool WithFilteredRows(const uint8_t* bytes, size_t size, uint32_t maxSide, bool keepScratch, Layout* layout,
                      Use use) {
    if (!bytes) return false;
    MapInAdvance(bytes, size);
    try {
        if (!ReadLayout(bytes, size, maxSide, layout)) return false;
    } catch (const std::bad_alloc&) {
        return false;  // joining split image data: libpng then tries with less memory
    }
    const size_t filteredBytes = (size_t{layout->width} * kBytesPerPixel + 1) * layout->height;
    std::unique_lock<std::mutex> bigOne(BigScratchLock(), std::defer_lock);
    if (filteredBytes > kBigScratch && !keepScratch) bigOne.lock();
    uint8_t* buffer = InflateChecked(*layout, keepScratch);
    const bool done = buffer && use(buffer);
    if (!keepScratch) TrimScratch();
    return done;
}

}  // namespace

bool DecodeRgbaPngDirect(const uint8_t* bytes, size_t size, uint32_t maxSide, TiledPixels* out) {
    Layout layout;
    return WithFilteredRows(bytes, size, maxSide, false, &layout,
                            [&](uint8_t* buffer) { return TilesFromFiltered(layout, buffer, out); });
}

void FreeDecodeScratch() { FreeScratch(); }

bool CheckRgbaPngDirect(const uint8_t* bytes, size_t size, uint32_t maxSide, bool keepScratch, int* width,
                        int* height) {
    Layout layout;
    if (!WithFilteredRows(bytes, size, maxSide, keepScratch, &layout, [](uint8_t*) { return true; })) return false;
    *width = static_cast<int>(layout.width);
    *height = static_cast<int>(layout.height);
    return true;
}

namespace {
// Each row is unfiltered into a small row buffer and written back as pixels at
// its final place in `buffer`, which never reaches the rows still to be read.
// Only the visible tiles are kept.
bool TilesFromFiltered(const Layout& layout, uint8_t* buffer, TiledPixels* out) {
    const size_t rowBytes = size_t{layout.width} * kBytesPerPixel;
    std::vector<uint8_t> rows;
    try {
        rows.assign(2 * rowBytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* prev = rows.data();
    uint8_t* cur = rows.data() + rowBytes;
    auto* pixels = reinterpret_cast<uint32_t*>(buffer);
    for (size_t y = 0; y < layout.height; ++y) {
        const uint8_t* src = buffer + y * (rowBytes + 1);
        if (!Unfilter(src[0], src + 1, prev, cur, rowBytes)) return false;
        uint32_t* row = pixels + y * layout.width;
        for (size_t x = 0; x < layout.width; ++x) {
            const uint8_t* p = cur + x * kBytesPerPixel;
            row[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        PremultiplyArgb(row, layout.width);
        std::swap(prev, cur);
    }
    return KeepTiles(pixels, static_cast<int>(layout.width), static_cast<int>(layout.height), layout.width, out);
}
}  // namespace
