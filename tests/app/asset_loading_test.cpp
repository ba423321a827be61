// Loading the 50 images: exact sizes, the spinning-blow sheet's own rule,
// stopping at the first failure (no look-up after it) and what a bad image does
// to the whole program.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/asset_loading.h"
#include "app/win_main.h"
#include "shared/image_tables.h"
#include "shared/resource_ids.h"
#include "png_fixture.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "platform/res.h"

// Every resource look-up of this test program is counted: the linker sends
// FindResourceW here (tests/CMakeLists.txt wraps its mangled name).
std::atomic<int> g_lookUps{0};
std::atomic<int> g_dataLookUps{0};        // of RT_RCDATA resources (the images, then the sounds)
std::atomic<int> g_terminateAtLookUp{0};  // the data look-up at which the process gets a SIGTERM, if any
HRSRC RealFindResource(HMODULE module, LPCWSTR name, LPCWSTR type) asm("__real__Z13FindResourceWP12ModuleObjectPKwS2_");
HRSRC CountingFindResource(HMODULE module, LPCWSTR name, LPCWSTR type) asm("__wrap__Z13FindResourceWP12ModuleObjectPKwS2_");
HRSRC CountingFindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    ++g_lookUps;
    if (type == RT_RCDATA() && ++g_dataLookUps == g_terminateAtLookUp)
        std::raise(SIGTERM);  // as if sent from outside, on a loading thread
    return RealFindResource(module, name, type);
}

namespace {

// A PNG of the right size whose pixel data is damaged (a chunk checksum no longer matches).
std::vector<unsigned char> DamagedPng(int width, int height) {
    std::vector<unsigned char> png = MakePng(width, height);
    png[png.size() / 2] ^= 0x5A;
    return png;
}

class AssetLoadingTest : public ::testing::Test {
   protected:
    std::unique_ptr<GameState> g = std::make_unique<GameState>();
    ULONG_PTR token = 0;
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
        g->instance = GetModuleHandleW(nullptr);
    }
    void TearDown() override {
        ReleaseImages(*g);
        PlatformClearResourceOverrides();
        GdiplusShutdown(token);
    }
    void Replace(int id, const std::vector<unsigned char>& bytes) {
        PlatformOverrideResource(RT_RCDATA(), id, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
};

TEST_F(AssetLoadingTest, TheGamesOwnImagesAllLoad) {
    ASSERT_TRUE(LoadAllImages(*g));
    for (auto& fighter : g->fighterSheets)
        for (SpriteSheet& sheet : fighter) EXPECT_NE(sheet.image, nullptr);
    for (SpriteSheet& sheet : g->images) EXPECT_NE(sheet.image, nullptr);
    for (SpriteSheet& sheet : g->fallenSheets) EXPECT_NE(sheet.image, nullptr);
}

TEST_F(AssetLoadingTest, ASheetOnePixelNarrowerFailsAndLoadingStopsThere) {
    Replace(FighterSheetResourceId(0, 0), MakePng(FighterSheetWidth(0, 0) - 1, FighterSheetHeight(0, 0)));
    EXPECT_FALSE(LoadAllImages(*g));
    EXPECT_NE(g->fighterSheets[0][0].image, nullptr) << "the failed slot keeps what it created";
    EXPECT_EQ(g->fighterSheets[0][1].image, nullptr) << "nothing after the first failure is loaded";
    EXPECT_EQ(g->images[CaptionArt].image, nullptr);
}

TEST_F(AssetLoadingTest, TheSpinSheetMustBeItsOwnSize) {
    const int cell = FighterCellTable[1][kSpinSheet].width;
    Replace(FighterSheetResourceId(1, kSpinSheet), MakePng(kSheetColumns * cell, kSheetRows * cell));
    EXPECT_FALSE(LoadAllImages(*g)) << "8 x 384 by 3 x 384 is not the spinning blow's 6 by 4 grid";
    EXPECT_EQ(g->fighterSheets[1][kSpinSheet + 1].image, nullptr);
}

TEST_F(AssetLoadingTest, AMissingOrUndecodableImageFails) {
    PlatformOverrideResource(RT_RCDATA(), kResDrop, nullptr, 0);
    EXPECT_FALSE(LoadAllImages(*g));
    EXPECT_NE(g->images[CheerSheet].image, nullptr) << "images before the missing one were loaded";
    EXPECT_EQ(g->images[DropSheet].image, nullptr);
    EXPECT_EQ(g->images[RunnerSheet].image, nullptr) << "later resources are not even looked up";
    ReleaseImages(*g);
    PlatformClearResourceOverrides();

    std::vector<unsigned char> truncated = MakePng(384, 128);
    truncated.resize(truncated.size() / 2);
    Replace(kResDrop, truncated);
    EXPECT_FALSE(LoadAllImages(*g));
    EXPECT_EQ(g->images[RunnerSheet].image, nullptr);
}

TEST_F(AssetLoadingTest, ADamagedImageStopsTheLookUpsAndIsNamed) {
    Replace(FighterSheetResourceId(0, 1), DamagedPng(FighterSheetWidth(0, 1), FighterSheetHeight(0, 1)));
    for (const int threads : {1, 4}) {
        SetImageDecodeThreads(threads);
        g_lookUps = 0;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadAllImages(*g));
        const std::string said = testing::internal::GetCapturedStderr();
        // The second image fails: besides it and the one before, only images
        // already taken by another decoding thread were looked up.
        EXPECT_GE(g_lookUps.load(), 2) << threads << " threads";
        EXPECT_LE(g_lookUps.load(), 1 + threads) << threads << " threads";
        const std::string damaged = "image resource " + std::to_string(FighterSheetResourceId(0, 1)) + " is damaged";
        EXPECT_NE(said.find(damaged), std::string::npos) << said;
        EXPECT_NE(g->fighterSheets[0][0].image, nullptr);
        EXPECT_EQ(g->fighterSheets[0][2].image, nullptr) << "nothing after the failure is kept";
        ReleaseImages(*g);
    }
    SetImageDecodeThreads(0);
}

// The check can begin before the window exists: a check begun ahead and never
// collected is abandoned without placing anything, and one collected by
// LoadAllImages keeps every rule (here: the first failure stops it and is named).
TEST_F(AssetLoadingTest, ACheckBegunAheadIsCollectedOrAbandoned) {
    StartLoadingImages(*g);
    ReleaseImages(*g);
    EXPECT_EQ(g->fighterSheets[0][0].image, nullptr);
    EXPECT_EQ(g->images[CaptionArt].image, nullptr);

    Replace(FighterSheetResourceId(0, 1), DamagedPng(FighterSheetWidth(0, 1), FighterSheetHeight(0, 1)));
    StartLoadingImages(*g);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadAllImages(*g));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("image resource " + std::to_string(FighterSheetResourceId(0, 1)) + " is damaged"),
              std::string::npos)
        << said;
    EXPECT_NE(g->fighterSheets[0][0].image, nullptr);
    EXPECT_EQ(g->fighterSheets[0][2].image, nullptr);
}

// The real entry point with a damaged image: the game does not start, says
// which image is at fault and ends with exit code 1.
TEST(AssetLoadingDeathTest, ADamagedImageEndsTheProgramWithExitCode1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlatformUseHeadless();
            const std::vector<unsigned char> damaged = DamagedPng(384, 128);
            PlatformOverrideResource(RT_RCDATA(), kResDrop, damaged.data(), static_cast<DWORD>(damaged.size()));
            std::exit(WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWDEFAULT));
        },
        testing::ExitedWithCode(1), "image resource " + std::to_string(kResDrop) + " is damaged");
}

// SIGTERM while the images load: loading stops at the next image (no look-up
// beyond those already under way) and the program ends as it does when asked
// to on the title, with exit code 0 and no complaint.
TEST(AssetLoadingDeathTest, ASigtermWhileLoadingEndsTheStartPromptly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kTerminateAt = 3;
    EXPECT_EXIT(
        {
            PlatformUseHeadless();
            SetImageDecodeThreads(2);
            g_terminateAtLookUp = kTerminateAt;
            testing::internal::CaptureStderr();
            const int code = WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
            const std::string said = testing::internal::GetCapturedStderr();
            std::fprintf(stderr, "exit code %d after %d look-ups; said: %s\n", code, g_dataLookUps.load(), said.c_str());
            std::exit(code == 0 && g_dataLookUps <= kTerminateAt + 2 && said.empty() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AssetLoadingTest, LoadSpriteSheetChecksBothDimensions) {
    Replace(kResEye, MakePng(96, 95));
    SpriteSheet slot;
    EXPECT_FALSE(LoadSpriteSheet(*g, slot, kResEye, 96, 96));
    EXPECT_TRUE(LoadSpriteSheet(*g, slot, kResEye, 96, 95));
    EXPECT_FALSE(LoadSpriteSheet(*g, slot, 9999, 96, 96)) << "no such resource";
    GdipDisposeImage(slot.image);
    IStreamRelease(slot.stream);
}

}  // namespace
