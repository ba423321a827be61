// Small drawing surfaces for the GDI and GDI+ layer tests: a memory DC with a
// bitmap of its own, its pixels read back, PNG bytes made on the spot.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"

// A memory DC over its own width by height bitmap, black to start with.
struct MemorySurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr;
    PresentedFrame frame;

    MemorySurface(int width, int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        original = SelectObject(dc, bitmap);
    }
    ~MemorySurface() {
        SelectObject(dc, original);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    // Reads the pixels back (after any pending drawing); 0xAARRGGBB with alpha 0xFF.
    const PresentedFrame& Read() {
        EXPECT_TRUE(PlatformReadDcPixels(dc, &frame));
        return frame;
    }
    uint32_t At(int x, int y) { return Read().pixels[static_cast<size_t>(y) * frame.width + x]; }

    // For looking at a result while writing a test.
    void SavePng(const std::string& path) {
        Read();
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, frame.width, frame.height,
                                                                 frame.width * 4);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
    }
};

// Graphics on a surface, deleted (and so drawn) at the end of the scope or by Finish.
struct TestGraphics {
    GpGraphics* g = nullptr;
    explicit TestGraphics(MemorySurface& surface) { EXPECT_EQ(GdipCreateFromHDC(surface.dc, &g), Ok); }
    ~TestGraphics() { Finish(); }
    void Finish() {
        if (g) GdipDeleteGraphics(g);
        g = nullptr;
    }
    operator GpGraphics*() const { return g; }
};

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

// PNG bytes of a picture given as 0xAARRGGBB pixels (straight alpha).
inline std::vector<BYTE> EncodePng(const std::vector<uint32_t>& argb, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            const uint32_t a = p >> 24;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
        }
    cairo_surface_mark_dirty(s);
    std::vector<BYTE> bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* chunk, unsigned int length) {
            auto* out = static_cast<std::vector<BYTE>*>(closure);
            out->insert(out->end(), chunk, chunk + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// A decoded image of the given pixels, and its stream, released together.
struct TestImage {
    IStream* stream = nullptr;
    GpBitmap* image = nullptr;
    TestImage(const std::vector<uint32_t>& argb, int width, int height) {
        const std::vector<BYTE> png = EncodePng(argb, width, height);
        stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
        EXPECT_EQ(GdipCreateBitmapFromStream(stream, &image), Ok);
    }
    ~TestImage() {
        if (image) GdipDisposeImage(image);
        IStreamRelease(stream);
    }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
};
