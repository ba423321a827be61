// Images decoded from memory streams, their sizes and disposal.
#include <atomic>
#include <new>

#include "platform/draw/gdiplus_cells.h"
#include "platform/codec/gdiplus_png.h"
#include "platform/gdiplus/gdiplus_image_tiles.h"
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

// Checks the whole PNG at once (every checksum, the complete inflate) and
// queues the decoding of its visible tiles (gdiplus_image_tiles.h); the image
// holds a reference to the stream until then. May run on several threads at once.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    if (!stream) return InvalidParameter;
    auto* pixels = new (std::nothrow) ImagePixels;
    if (!pixels) return OutOfMemory;
    PngChecked checked;
    const GpStatus status = CheckPng(stream->data, stream->size, &checked);
    ReleaseStreamPages(stream);
    if (status != Ok) {
        delete pixels;
        return status;
    }
    if (checked.decoded) {
        static_cast<TiledPixels&>(*pixels) = std::move(checked.tiles);
    } else {
        pixels->width = checked.width;
        pixels->height = checked.height;
        try {
            pixels->source = std::make_shared<TileSource>(stream, checked.width, checked.height);
        } catch (const std::bad_alloc&) {
            delete pixels;
            return OutOfMemory;
        }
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
    if (pixels->source) DecodeInBackground(pixels->source);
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
