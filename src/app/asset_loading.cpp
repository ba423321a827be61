#include "app/asset_loading.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/res.h"
#include "shared/image_tables.h"

namespace {

// One image to load: where it goes, which resource, what size it must have.
struct ImageLoad {
    SpriteSheet* slot;
    int resourceId;
    int width, height;
    IStream* stream = nullptr;  // made from the resource bytes
    GpBitmap* image = nullptr;  // decoded on a worker thread
    GpStatus status = GenericError;
};

// Steps 1 to 3 of loading a sheet: the resource bytes copied into a memory stream.
IStream* StreamForResource(HINSTANCE instance, int resourceId) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), RT_RCDATA());
    if (!found) return nullptr;
    const void* bytes = LockResource(LoadResource(instance, found));
    const DWORD size = SizeofResource(instance, found);
    if (!bytes || size == 0) return nullptr;
    return SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
}

// Steps 4 to 7: the decoded image replaces the slot's, then its size is checked.
bool PlaceImage(SpriteSheet& slot, IStream* stream, GpBitmap* image, GpStatus status, int width, int height) {
    if (slot.image) GdipDisposeImage(slot.image);
    if (slot.stream) IStreamRelease(slot.stream);
    slot.stream = stream;
    slot.image = image;
    if (!image || status != Ok) return false;
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    return static_cast<int>(w) == width && static_cast<int>(h) == height;
}

std::vector<ImageLoad> LoadOrder(GameState& g) {
    std::vector<ImageLoad> order;
    for (int f = 0; f < kFighterCount; ++f)
        for (int j = 0; j < kFighterSheetCount; ++j)
            order.push_back({&g.fighterSheets[f][j], FighterSheetResourceId(f, j), FighterSheetWidth(f, j),
                             FighterSheetHeight(f, j)});
    for (const SingleImage& s : SingleImageTable) {
        SpriteSheet* slot = s.slot == kFallenSlot0   ? &g.fallenSheets[0]
                            : s.slot == kFallenSlot1 ? &g.fallenSheets[1]
                                                     : &g.images[s.slot];
        order.push_back({slot, s.resourceId, s.width, s.height});
    }
    return order;
}

void Discard(ImageLoad& load) {
    if (load.image) GdipDisposeImage(load.image);
    if (load.stream) IStreamRelease(load.stream);
    load.image = nullptr;
    load.stream = nullptr;
}

}  // namespace

bool LoadSpriteSheet(GameState& g, SpriteSheet& slot, int resourceId, int expectedWidth, int expectedHeight) {
    IStream* stream = StreamForResource(g.instance, resourceId);
    if (!stream) return false;
    GpBitmap* image = nullptr;
    const GpStatus status = GdipCreateBitmapFromStream(stream, &image);
    return PlaceImage(slot, stream, image, status, expectedWidth, expectedHeight);
}

// Behaves as loading the images one by one in their fixed order and stopping at
// the first failure, but decodes them on all cores: the game carries about 120
// megapixels of PNG and the title should show within a second.
bool LoadAllImages(GameState& g) {
    std::vector<ImageLoad> order = LoadOrder(g);
    // Look the resources up in order; nothing after a missing one is looked up.
    size_t found = 0;
    for (; found < order.size(); ++found) {
        order[found].stream = StreamForResource(g.instance, order[found].resourceId);
        if (!order[found].stream) break;
    }
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t i = next++; i < found; i = next++)
            order[i].status = GdipCreateBitmapFromStream(order[i].stream, &order[i].image);
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(decode);
    decode();
    for (std::thread& worker : workers) worker.join();

    for (size_t i = 0; i < found; ++i) {
        ImageLoad& load = order[i];
        if (!PlaceImage(*load.slot, load.stream, load.image, load.status, load.width, load.height)) {
            for (size_t later = i + 1; later < found; ++later) Discard(order[later]);  // never loaded
            return false;
        }
    }
    return found == order.size();
}

void ReleaseImages(GameState& g) {
    auto release = [](SpriteSheet& sheet) {
        if (sheet.image) GdipDisposeImage(sheet.image);
        sheet.image = nullptr;
        if (sheet.stream) IStreamRelease(sheet.stream);
        sheet.stream = nullptr;
    };
    for (auto& fighter : g.fighterSheets)
        for (SpriteSheet& sheet : fighter) release(sheet);
    for (SpriteSheet& sheet : g.images) release(sheet);
    for (SpriteSheet& sheet : g.fallenSheets) release(sheet);
}
