// LoadBitmapW: a BITMAP resource holds the bytes of a BMP file (24 or 32 bits
// per pixel, uncompressed), with or without its 14-byte file header. Every size
// and offset is checked against the resource's length before a byte is read.
#include <cstring>

#include "platform/gdi/gdi_objects.h"
#include "platform/res.h"

namespace {
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPixelOffsetField = 10;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS: 32-bit pixels with masks (taken as B, G, R, x)
constexpr int kMaxSide = 32768;
constexpr uint32_t kOpaque = 0xFF000000u;

// Reads little-endian byte by byte, so p needs no alignment. The top byte is made unsigned before
// its shift, as 0x80 or more moved up 24 bits does not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

HBITMAP BitmapFromBmp(const uint8_t* bytes, size_t size) {
    size_t info = 0, pixelOffset = 0;
    // A resource without the file header starts with its header size, such as 40 (bytes 28 00 00
    // 00), so the two letters tell the forms apart.
    const bool fileHeader = size >= kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M';
    if (fileHeader) info = kFileHeaderSize;
    if (size < info + kInfoHeaderSize) return nullptr;
    const uint8_t* h = bytes + info;
    const uint32_t headerSize = U32(h);
    const int32_t width = static_cast<int32_t>(U32(h + 4));
    const int32_t height = static_cast<int32_t>(U32(h + 8));
    const uint16_t planes = U16(h + 12), bits = U16(h + 14);
    const uint32_t compression = U32(h + 16);
    if (headerSize < kInfoHeaderSize || planes != 1 || (bits != 24 && bits != 32)) return nullptr;
    if (compression != kUncompressed && !(bits == 32 && compression == kBitFields)) return nullptr;
    // The range is checked before a negative height is negated, as the lowest int32_t has no
    // positive counterpart.
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return nullptr;
    const int rows = height < 0 ? -height : height;
    // Three pixels at 24 bits are 72 bits: (72 + 31) / 32 * 4 = 12 bytes, 9 of pixels and 3 of
    // padding.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;  // rows padded to 4 bytes
    if (fileHeader) {
        pixelOffset = U32(bytes + kPixelOffsetField);
    } else {
        // After a 40-byte header the three 4-byte masks come first, so the pixels start at 52; a
        // longer header counts the masks in its own size.
        pixelOffset = headerSize + (compression == kBitFields && headerSize == kInfoHeaderSize ? 12 : 0);
    }
    // The offset is compared first so that size - pixelOffset cannot wrap round to a huge value.
    if (pixelOffset > size || stride * rows > size - pixelOffset) return nullptr;

    std::shared_ptr<Canvas> canvas = CreateCanvas(width, rows);
    if (!canvas) return nullptr;
    const size_t step = bits / 8;
    for (int y = 0; y < rows; ++y) {
        const int fileRow = height > 0 ? rows - 1 - y : y;  // positive height: stored bottom-up
        const uint8_t* p = bytes + pixelOffset + static_cast<size_t>(fileRow) * stride;
        uint32_t* out = canvas->pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, p += step) out[x] = kOpaque | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    auto* bitmap = new GdiObject;
    bitmap->kind = GdiObject::Bitmap;
    bitmap->canvas = std::move(canvas);
    return bitmap;
}
}  // namespace

// The pixels are copied into a canvas, so the bitmap does not depend on the resource's memory
// afterwards. The caller owns the result and frees it with DeleteObject.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    if (!instance || !name) return nullptr;
    HRSRC found = FindResourceW(instance, name, RT_BITMAP());
    if (!found) return nullptr;
    const void* bytes = LockResource(LoadResource(instance, found));
    const DWORD size = SizeofResource(instance, found);
    if (!bytes || size == 0) return nullptr;
    HBITMAP bitmap = BitmapFromBmp(static_cast<const uint8_t*>(bytes), size);
    // Until it is registered, LiveObject turns the handle down, and with it SelectObject and
    // DeleteObject.
    if (bitmap) RegisterGdiObject(bitmap);
    return bitmap;
}
