// Images decoded from memory streams, their sizes and disposal.
#include <atomic>
#include <new>

#include "platform/draw/gdiplus_cells.h"
#include "platform/codec/gdiplus_png.h"
#include "platform/gdiplus/gdiplus_stream.h"

namespace {
uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Frees the pixels and forgets the image's cells once nothing draws from it any more.
void ReleasePixels(ImagePixels* pixels) {
    ForgetImageCells(pixels->id);
    delete pixels;
}
}  // namespace

// Decodes and checks the whole PNG at once and keeps its visible tiles; the
// image keeps no reference to the stream or to its compressed bytes. May run on
// several threads at once.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    if (!stream) return InvalidParameter;
    auto* pixels = new (std::nothrow) ImagePixels;
    if (!pixels) return OutOfMemory;
    const GpStatus status = DecodePng(stream->data, stream->size, pixels);
    ReleaseStreamPages(stream);
    if (status != Ok) {
        delete pixels;
        return status;
    }
    pixels->id = NextImageId();
    auto* image = new (std::nothrow) GpImage;
    if (!image) {
        delete pixels;
        return OutOfMemory;
    }
    try {
        image->pixels = std::shared_ptr<const ImagePixels>(pixels, [](const ImagePixels* p) {
            ReleasePixels(const_cast<ImagePixels*>(p));
        });
    } catch (const std::bad_alloc&) {  // the pixels are released already
        delete image;
        return OutOfMemory;
    }
    *bitmap = image;
    return Ok;
}

GpStatus GdipDisposeImage(GpImage* image) {
    if (!image) return InvalidParameter;
    delete image;  // drawing already recorded holds its own copies of the cells it draws
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    if (!image || !width) return InvalidParameter;
    *width = static_cast<UINT>(image->pixels->width);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    if (!image || !height) return InvalidParameter;
    *height = static_cast<UINT>(image->pixels->height);
    return Ok;
}
