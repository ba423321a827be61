// Arbitrary bytes as an image resource: LoadSpriteSheet decodes them through the
// memory stream and GDI+, and accepts them only at the size it expects. What it
// accepts is then drawn, mirrored and shrunk, as the renderers draw their cells.
// Each input is tried once as it is and once with its PNG chunk checksums made
// right, so that mutations also reach the row filters and the inflation behind
// the checksum test.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "app/asset_loading.h"
#include "app/game_state.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "shared/resource_ids.h"

namespace {

constexpr int kResourceId = kResDrop;

bool StartGdiplus() {
    PlatformUseHeadless();
    ULONG_PTR token = 0;
    const GdiplusStartupInput startup;
    return GdiplusStartup(&token, &startup, nullptr) == Ok;
}

// Draws the whole image into a small canvas: once plainly, once mirrored and shrunk.
void Draw(GpBitmap* image, UINT width, UINT height) {
    static HDC dc = [] {
        HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, CreateCompatibleBitmap(memory, 64, 64));
        return memory;
    }();
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Ok) std::abort();
    GdipDrawImageRectRectI(graphics, image, 0, 0, 64, 64, 0, 0, static_cast<INT>(width), static_cast<INT>(height),
                           UnitPixel, nullptr, nullptr, nullptr);
    GdipScaleWorldTransform(graphics, -0.4f, 0.4f, MatrixOrderPrepend);
    GdipDrawImageRectRectI(graphics, image, -64, 0, 64, 64, 0, 0, static_cast<INT>(width), static_cast<INT>(height),
                           UnitPixel, nullptr, nullptr, nullptr);
    GdipDeleteGraphics(graphics);
}

uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The bytes with every complete chunk's checksum recomputed (after the 8-byte signature).
std::vector<uint8_t> WithRightChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> fixed(data, data + size);
    for (size_t at = 8; at < size && size - at >= 12;) {
        const uint32_t length = BigEndian(&fixed[at]);
        if (length > size - at - 12) break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &fixed[at + 4], length + 4));
        for (int i = 0; i < 4; ++i) fixed[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + size_t{length};
    }
    return fixed;
}

void TryImage(GameState* g, const uint8_t* data, size_t size) {
    PlatformOverrideResource(RT_RCDATA(), kResourceId, data, static_cast<DWORD>(size));
    // The size the loader must find: read from the image itself, so that every
    // image that decodes is also accepted once and drawn.
    SpriteSheet probe;
    LoadSpriteSheet(*g, probe, kResourceId, -1, -1);
    UINT width = 0, height = 0;
    if (probe.image) {
        GdipGetImageWidth(probe.image, &width);
        GdipGetImageHeight(probe.image, &height);
    }
    SpriteSheet slot;
    const bool loaded = LoadSpriteSheet(*g, slot, kResourceId, static_cast<int>(width), static_cast<int>(height));
    if (loaded != (probe.image != nullptr)) std::abort();
    if (loaded) Draw(slot.image, width, height);
    // A slot that already holds an image is released before it is refilled.
    LoadSpriteSheet(*g, slot, kResourceId, static_cast<int>(width) + 1, static_cast<int>(height));
    for (SpriteSheet* sheet : {&probe, &slot}) {
        if (sheet->image) GdipDisposeImage(sheet->image);
        if (sheet->stream) IStreamRelease(sheet->stream);
    }
    PlatformClearResourceOverrides();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartGdiplus();
    if (!started) std::abort();
    static GameState* g = [] {
        auto* state = new GameState;
        state->instance = GetModuleHandleW(nullptr);
        return state;
    }();
    TryImage(g, data, size);
    if (size >= 8) {
        const std::vector<uint8_t> fixed = WithRightChecksums(data, size);
        if (!std::equal(fixed.begin(), fixed.end(), data)) TryImage(g, fixed.data(), fixed.size());
    }
    return 0;
}
