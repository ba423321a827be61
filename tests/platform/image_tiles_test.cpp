// Decoded tiles kept within a budget: dropped tiles come back with the same
// pixels, the budget holds once images are idle, and the band decoder keeps
// exactly what the whole-image decoder keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "gdi_test_support.h"
#include "platform/codec/gdiplus_png.h"
#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus/gdiplus_image_bands.h"
#include "platform/gdiplus/gdiplus_image_tiles.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {

// Opaque and translucent shapes on a transparent ground, different per `seed`,
// so that some tiles are empty and the edge tiles are ragged.
std::vector<uint32_t> Picture(int width, int height, uint32_t seed) {
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool shape = (x / 7 + y / 5 + static_cast<int>(seed)) % 3 != 0 && x > width / 5;
            if (!shape) continue;
            const uint32_t alpha = (x + y) % 4 == 0 ? 0x80u : 0xFFu;
            argb[static_cast<size_t>(y) * width + x] = alpha << 24 | ((x * 5 + seed * 40) & 0xFF) << 16 |
                                                        ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
        }
    return argb;
}

std::vector<uint32_t> AllPixels(const TiledPixels& tiles) {
    std::vector<uint32_t> out(static_cast<size_t>(tiles.width) * tiles.height, 1);
    CopyPixels(tiles, PixelBox{0, 0, tiles.width, tiles.height}, out.data(), tiles.width);
    return out;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

class TileBudget : public ::testing::Test {
protected:
    void TearDown() override {
        FinishBackgroundDecoding();
        SetTileBudget(kDefaultTileBudget, kDefaultTileIdle);
    }
};

TEST(TileBands, KeepTheSameTilesAsTheWholeImageDecoder) {
    struct Case {
        int width, height;
        size_t expectedTiles;  // 0: unknown, so the store grows
    };
    const Case cases[] = {{1, 1, 0}, {16, 16, 0}, {70, 40, 0}, {33, 100, 3}, {300, 200, 0}, {300, 200, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " expecting " << c.expectedTiles);
        const std::vector<BYTE> png = EncodePng(Picture(c.width, c.height, 1), c.width, c.height);
        TiledPixels whole, banded;
        ASSERT_EQ(DecodePng(png.data(), png.size(), &whole), Ok);
        ASSERT_TRUE(DecodePngInBands(png.data(), png.size(), c.expectedTiles, &banded));
        EXPECT_EQ(banded.stored, whole.stored);
        EXPECT_EQ(banded.storedCount, whole.storedCount);
        EXPECT_EQ(TiledBytes(banded), TiledBytes(whole));
        EXPECT_EQ(AllPixels(banded), AllPixels(whole));
    }
    std::vector<BYTE> damaged = EncodePng(Picture(70, 40, 2), 70, 40);
    damaged[damaged.size() / 2] ^= 0x5A;
    TiledPixels untouched;
    EXPECT_FALSE(DecodePngInBands(damaged.data(), damaged.size(), 0, &untouched));
    EXPECT_EQ(untouched.storedCount, 0u);
}

// Three images, room for one beside a decode: drawing them in turn drops the
// idle ones, drawing one again decodes it again to the same pixels, and the
// budget holds once they are idle.
TEST_F(TileBudget, DroppedTilesComeBackTheSameWithinTheBudget) {
    constexpr int kWidth = 100, kHeight = 80;
    SetTileBudget(size_t{64} << 20, std::chrono::milliseconds(0));
    std::vector<std::unique_ptr<TestImage>> images;
    std::vector<std::vector<uint32_t>> first;
    size_t tileBytes = 0;
    for (uint32_t seed = 0; seed < 3; ++seed) {
        images.push_back(std::make_unique<TestImage>(Picture(kWidth, kHeight, seed), kWidth, kHeight));
        const std::shared_ptr<const TiledPixels> tiles = ReadyTiles(*images.back()->image->pixels);
        ASSERT_NE(tiles, nullptr);
        first.push_back(AllPixels(*tiles));
        tileBytes = std::max(tileBytes, TiledBytes(*tiles));
    }
    FinishBackgroundDecoding();
    const size_t budget = size_t{kWidth} * kHeight * 4 + tileBytes * 3 / 2;
    Pause();
    SetTileBudget(budget, std::chrono::milliseconds(0));
    EXPECT_LE(DecodedTileStats().bytes, budget);

    const TileStats before = DecodedTileStats();
    for (int image : {0, 1, 2, 0, 2}) {
        SCOPED_TRACE(testing::Message() << "drawing image " << image);
        Pause();
        const std::shared_ptr<const TiledPixels> tiles = ReadyTiles(*images[image]->image->pixels);
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(AllPixels(*tiles), first[image]);
        Pause();
        SetTileBudget(budget, std::chrono::milliseconds(0));  // everything is idle now
        EXPECT_LE(DecodedTileStats().bytes, budget);
    }
    const TileStats after = DecodedTileStats();
    EXPECT_GE(after.dropped - before.dropped, 3u);
    EXPECT_GE(after.redecodes - before.redecodes, 3u);
}

// An image drawn lately keeps its tiles over budget; idle ones make way for it.
TEST_F(TileBudget, ImagesDrawnLatelyAreNotDropped) {
    SetTileBudget(size_t{64} << 20, std::chrono::hours(1));
    TestImage a(Picture(64, 64, 0), 64, 64), b(Picture(64, 64, 1), 64, 64);
    ASSERT_NE(ReadyTiles(*a.image->pixels), nullptr);
    ASSERT_NE(ReadyTiles(*b.image->pixels), nullptr);
    FinishBackgroundDecoding();
    SetTileBudget(0, std::chrono::hours(1));
    const TileStats before = DecodedTileStats();
    const std::shared_ptr<const TiledPixels> kept = ReadyTiles(*a.image->pixels);
    EXPECT_EQ(DecodedTileStats().decodes, before.decodes) << "not decoded again";
    EXPECT_EQ(DecodedTileStats().bytes, TiledBytes(*kept) + TiledBytes(*ReadyTiles(*b.image->pixels)));
    Pause();
    SetTileBudget(0, std::chrono::milliseconds(0));
    EXPECT_EQ(DecodedTileStats().bytes, 0u) << "idle: dropped";
    EXPECT_EQ(AllPixels(*ReadyTiles(*a.image->pixels)), AllPixels(*kept));
}

}  // namespace
