// The world's generated pictures as the game will load them: exact sizes (the
// loader refuses anything else), caption rows painted exactly as wide as the
// HUD's table, anchor points that land on the figure, loops that close, the
// icon group, and the desktop files that install with the game.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shared/image_tables.h"
#include "render/closing.h"
#include "render/scene.h"
#include "support/asset_files.h"

namespace {

using kztest::Alpha;
using kztest::AssetPath;
using kztest::Picture;

// Tests a square, not a circle: radius 2 tries up to 25 pixels and stops at the first one at least
// half opaque.
bool OpaqueNear(cairo_surface_t* s, double x, double y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The cast drops the fraction before the offset is added, so x = 100.9 with radius 2
            // tries columns 98 to 102.
            const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
            // The bounds are tested before the alpha, so a point near the border just has fewer
            // candidates and no pixel outside the surface is read. The limits are those of the
            // whole picture, not of a grid cell.
            if (px >= 0 && py >= 0 && px < cairo_image_surface_get_width(s) && py < cairo_image_surface_get_height(s) &&
                Alpha(s, px, py) >= 128)
                return true;
        }
    return false;
}

// Mean per-channel difference of two equal cells.
double CellDifference(cairo_surface_t* s, int ax, int ay, int bx, int by, int w, int h) {
    // Both cells lie in the same surface, so one data pointer and one stride serve for both.
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The stride counts bytes and may be more than four times the width, so the row is
            // found in bytes first and only then indexed in 32-bit pixels.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(ay + y) * stride)[ax + x];
            const uint32_t q = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(by + y) * stride)[bx + x];
            // Shifts 0, 8, 16 and 24 visit all four channels, so a change in alpha alone counts
            // too.
            for (int shift = 0; shift < 32; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    // The result runs from 0 (identical) to 255. A single pixel that differs by 8 in one channel
    // gives 8 / 4 = 2.
    return sum / (4.0 * w * h);
}

// ---- Sizes -----------------------------------------------------------------------

struct WorldImage {
    const char* file;
    // The key that finds the expected size in SingleImageTable; an id without a row there fails
    // the size test.
    int resourceId;
};
constexpr WorldImage kWorldImages[] = {
    {"flyer.png", 550},   {"cheer.png", 551},   {"drop.png", 552},    {"runner.png", 553},     {"embrace.png", 554},
    {"woman_walk.png", 556}, {"smoke.png", 560}, {"clouds.png", 561}, {"flames.png", 562},     {"sweeper.png", 563},
    {"hauler.png", 566},  {"title_logo.png", 568}, {"raven.png", 570}, {"eye.png", 571},       {"captions.png", 573},
};

TEST(WorldAssets, EveryPictureHasTheSizeTheLoaderDemands) {
    for (const WorldImage& image : kWorldImages) {
        // Rows are matched by id, so the order of the table and of the list above need not agree.
        const auto* row = std::find_if(std::begin(SingleImageTable), std::end(SingleImageTable),
                                       [&](const SingleImage& s) { return s.resourceId == image.resourceId; });
        // Must stay an ASSERT: the lines below read through row, which must not be the end
        // pointer.
        ASSERT_NE(row, std::end(SingleImageTable)) << image.file;
        Picture p = kztest::LoadPicture(image.file);
        ASSERT_TRUE(p) << image.file;
        EXPECT_EQ(cairo_image_surface_get_width(p.get()), row->width) << image.file;
        EXPECT_EQ(cairo_image_surface_get_height(p.get()), row->height) << image.file;
        // Cairo loads a PNG without an alpha channel as RGB24, so an opaque export fails here even
        // when its size is right.
        EXPECT_EQ(cairo_image_surface_get_format(p.get()), CAIRO_FORMAT_ARGB32) << image.file << " carries alpha";
    }
}

TEST(WorldAssets, BackdropIsA24BitBitmapOfTheBackdropSize) {
    std::ifstream in(AssetPath("backdrop.bmp"), std::ios::binary);
    // A file that cannot be opened leaves the vector empty, which the size check below turns into
    // a failure.
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 54 bytes are the 14-byte file header plus the 40-byte info header; the fixed offsets read
    // below all lie inside them.
    ASSERT_GE(b.size(), 54u);
    const auto le32 = [&](size_t at) { return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(18), kBackdropWidth);
    // The height is signed: a bitmap stored top row first has a negative height and fails here, so
    // the rows must run bottom up.
    EXPECT_EQ(le32(22), kBackdropHeight);
    EXPECT_EQ(b[28] | b[29] << 8, 24);
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const size_t rowBytes = (kBackdropWidth * 3 + 3) & ~3u;
    // An exact match leaves no room for a palette, a longer header or trailing bytes.
    EXPECT_EQ(b.size(), 54 + rowBytes * kBackdropHeight);
}

TEST(WorldAssets, IconGroupListsTenSquareIcons) {
    std::ifstream group(AssetPath("icon_group.txt"));
    int size = 0, id = 0, count = 0;
    const int expected[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
    // Reading stops at the end of the file or at the first thing that is not a number, and a
    // missing file gives no pairs at all; the final count catches each of these when it leaves
    // fewer than ten.
    while (group >> size >> id) {
        // Keeps the index inside expected: an eleventh pair ends the test before it is looked up.
        ASSERT_LT(count, 10);
        EXPECT_EQ(size, expected[count]);
        // Ids follow the order of the list, so size 16 has id 1 and size 256 has id 10.
        EXPECT_EQ(id, count + 1);
        Picture icon = kztest::LoadPicture("icon_" + std::to_string(size) + ".png");
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(cairo_image_surface_get_width(icon.get()), size);
        EXPECT_EQ(cairo_image_surface_get_height(icon.get()), size);
        EXPECT_GE(Alpha(icon.get(), size / 2, size / 2), 250) << "the emblem fills the middle of icon " << size;
        ++count;
    }
    EXPECT_EQ(count, 10);
}

// ---- Caption widths ------------------------------------------------------------------

TEST(WorldAssets, EachCaptionRowIsPaintedExactlyAsWideAsTheHudTable) {
    Picture p = kztest::LoadPicture("captions.png");
    ASSERT_TRUE(p);
    constexpr int kRowHeight = 128;
    for (int row = 0; row < 4; ++row) {
        // -1 stands for no painted column yet; a blank row keeps it and fails the left-edge check.
        int first = -1, last = -1;
        // Columns form the outer loop, so the break leaves only the current column and the scan
        // goes on to the next. Any alpha above zero counts, so even a faint antialiased fringe
        // widens the row.
        for (int x = 0; x < cairo_image_surface_get_width(p.get()); ++x)
            for (int y = row * kRowHeight; y < (row + 1) * kRowHeight; ++y)
                if (Alpha(p.get(), x, y) > 0) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        EXPECT_EQ(first, 0) << "row " << row << " starts at the left edge";
        // last is a column index, hence the + 1: paint in columns 0 to 99 is 100 wide.
        EXPECT_EQ(last + 1, CaptionArtWidths[row]) << "row " << row;
    }
}

// ---- Anchors -----------------------------------------------------------------------

TEST(WorldAssets, RavenBeaksLieOnTheAnchorTable) {
    Picture p = kztest::LoadPicture("raven.png");
    ASSERT_TRUE(p);
    for (int cell = 0; cell < kRavenCellCount; ++cell) {
        // Anchors are relative to their cell, and the sheet has four cells of 256 pixels to a row:
        // cell 5 starts at (256, 256).
        const double x = (cell % 4) * 256 + RavenAnchorTable[cell].x, y = (cell / 4) * 256 + RavenAnchorTable[cell].y;
        EXPECT_TRUE(OpaqueNear(p.get(), x, y, 2)) << "beak of cell " << cell;
    }
}

// The payoff of a beheading must read at play size against the dark stone:
// the raven's plumage and rim light lift it (mean brightness of its opaque
// pixels, 0..255, in every cell), and the eyeball fills most of its picture.
TEST(WorldAssets, RavenAndEyeReadAgainstTheStone) {
    constexpr double kMinRavenBrightness = 52;
    constexpr double kMinEyeCover = 0.45;
    Picture raven = kztest::LoadPicture("raven.png");
    ASSERT_TRUE(raven);
    for (int cell = 0; cell < kRavenCellCount; ++cell) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int px = (cell % 4) * 256 + x, py = (cell / 4) * 256 + y;
                // Cairo stores colours multiplied by alpha, so soft edge pixels would read darker
                // than they look and pull the mean down.
                if (Alpha(raven.get(), px, py) < 200) continue;
                const uint32_t c = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(raven.get()) +
                                                                     static_cast<size_t>(py) * cairo_image_surface_get_stride(raven.get()))[px];
                sum += (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0;
                ++count;
            }
        // Guards the division below against a cell with no pixel opaque enough to count.
        ASSERT_GT(count, 0) << "raven cell " << cell;
        EXPECT_GE(sum / count, kMinRavenBrightness) << "raven cell " << cell;
    }
    Picture eye = kztest::LoadPicture("eye.png");
    ASSERT_TRUE(eye);
    // The width serves for both directions, so the eye picture has to be square, as the size test
    // checks it against its table row.
    const int size = cairo_image_surface_get_width(eye.get());
    int covered = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) covered += Alpha(eye.get(), x, y) >= 128;
    EXPECT_GE(static_cast<double>(covered) / (size * size), kMinEyeCover);
}

TEST(WorldAssets, AttendantHandsHoldTheRopePoints) {
    // Points are relative to each 256-pixel cell, in cell order. Cell 7 is column 1 of row 1, so
    // its hand (80, 212) is looked for at (336, 468) of the sheet.
    constexpr double kHand[24][2] = {
        {67, 105}, {62, 120}, {63, 160}, {70, 188}, {72, 214}, {77, 231}, {76, 224}, {80, 212},
        {76, 191}, {75, 143}, {75, 127}, {76, 113}, {80, 114}, {86, 118}, {86, 120}, {79, 117},
        {93, 119}, {84, 118}, {78, 127}, {84, 128}, {89, 125}, {81, 123}, {86, 118}, {77, 124},
    };
    Picture p = kztest::LoadPicture("hauler.png");
    ASSERT_TRUE(p);
    for (int f = 0; f < 24; ++f)
        EXPECT_TRUE(OpaqueNear(p.get(), (f % 6) * 256 + kHand[f][0], (f / 6) * 256 + kHand[f][1], 2)) << "hand of cell " << f;
}

// Feet: the figure's lowest opaque row lies on or just above the feet row, and
// it stands over the feet point.
struct FeetCase {
    const char* file;
    // cell is the edge of one square cell in pixels; cells is how many of them are checked,
    // counted row by row from the top left.
    int cell, columns, cells;
    // The feet point in cell pixels, with y growing downward.
    double feetX, feetY;
};

TEST(WorldAssets, FiguresStandOnTheirFeetPoints) {
    const FeetCase cases[] = {
        {"cheer.png", 256, 4, 8, 128, 254},   {"runner.png", 256, 6, 24, 128, 254},
        {"woman_walk.png", 256, 6, 24, 128, 254}, {"sweeper.png", 256, 6, 24, 152, 249},
        {"hauler.png", 256, 6, 24, 152, 249}, {"embrace.png", 320, 6, 144, 160, 316},
    };
    for (const FeetCase& c : cases) {
        Picture p = kztest::LoadPicture(c.file);
        ASSERT_TRUE(p) << c.file;
        for (int cell = 0; cell < c.cells; ++cell) {
            const int ox = (cell % c.columns) * c.cell, oy = (cell / c.columns) * c.cell;
            // Both start values fail the checks below, so an empty cell cannot pass: lowest stays
            // -1 and the distance stays far above 40.
            int lowest = -1, nearestX = 1 << 20;
            // Rows are visited from top to bottom, so the last assignment is the lowest opaque
            // row.
            for (int y = 0; y < c.cell; ++y)
                for (int x = 0; x < c.cell; ++x)
                    if (Alpha(p.get(), ox + x, oy + y) >= 128) lowest = y;
            // Looks at the lowest row and the five above it, so a raised heel or the other foot
            // can also count as standing over the point. The max keeps the scan inside the cell.
            for (int y = std::max(0, lowest - 5); y <= lowest; ++y)
                for (int x = 0; x < c.cell; ++x)
                    if (Alpha(p.get(), ox + x, oy + y) >= 128) nearestX = std::min(nearestX, std::abs(x - static_cast<int>(c.feetX)));
            EXPECT_LE(lowest, c.feetY) << c.file << " cell " << cell;
            // With feetY 254 the lowest row may be 249 to 254.
            EXPECT_GE(lowest, c.feetY - 5) << c.file << " cell " << cell;
            EXPECT_LE(nearestX, 40) << c.file << " cell " << cell;
        }
    }
}

// ---- Loops -----------------------------------------------------------------------

// A loop closes when the step from its last frame back to its first is no
// bigger than the biggest step inside it (a little slack for rounding).
struct LoopCase {
    const char* file;
    // first and frames pick a run of cells, so one sheet can hold several loops: the three smoke
    // cases cover cells 0 to 39, 40 to 79 and 80 to 119.
    int cellW, cellH, columns, first, frames;
};

TEST(WorldAssets, LoopsCloseWithoutAJump) {
    const LoopCase cases[] = {
        {"flames.png", 256, 256, 6, 0, 24},  {"smoke.png", 144, 192, 5, 0, 40},   {"smoke.png", 144, 192, 5, 40, 40},
        {"smoke.png", 144, 192, 5, 80, 40},  {"flyer.png", 320, 320, 8, 0, 48},   {"runner.png", 256, 256, 6, 0, 12},
        {"runner.png", 256, 256, 6, 12, 12}, {"embrace.png", 320, 320, 6, 18, 12}, {"embrace.png", 320, 320, 6, 54, 12},
        {"embrace.png", 320, 320, 6, 90, 12}, {"embrace.png", 320, 320, 6, 126, 12},
    };
    for (const LoopCase& c : cases) {
        Picture p = kztest::LoadPicture(c.file);
        ASSERT_TRUE(p) << c.file;
        const auto diff = [&](int a, int b) {
            return CellDifference(p.get(), (a % c.columns) * c.cellW, (a / c.columns) * c.cellH, (b % c.columns) * c.cellW,
                                  (b / c.columns) * c.cellH, c.cellW, c.cellH);
        };
        double largest = 0;
        // Compares neighbours inside the run only; the step from the last cell to the first is
        // left out, as it is the one being judged.
        for (int i = c.first; i + 1 < c.first + c.frames; ++i) largest = std::max(largest, diff(i, i + 1));
        // Without this, a run of identical cells would pass the next check as 0 <= 0.
        EXPECT_GT(largest, 0) << c.file << " from cell " << c.first << " moves";
        // If the largest inner step is 4.0, the closing step may be up to 5.0.
        EXPECT_LE(diff(c.first + c.frames - 1, c.first), largest * 1.25) << c.file << " from cell " << c.first;
    }
}

TEST(WorldAssets, CloudBandTilesAcrossItsWidth) {
    Picture p = kztest::LoadPicture("clouds.png");
    ASSERT_TRUE(p);
    const int w = cairo_image_surface_get_width(p.get()), h = cairo_image_surface_get_height(p.get());
    double seam = 0, inside = 0;
    // Treats each pixel column as a cell one wide and h high, which gives the largest change
    // between neighbouring columns.
    for (int x = 0; x + 1 < w; ++x) inside = std::max(inside, CellDifference(p.get(), x, 0, x + 1, 0, 1, h));
    // When the band repeats, its last column stands next to its first, so this pair is the seam.
    // Unlike the frame loops, it gets no slack.
    seam = CellDifference(p.get(), w - 1, 0, 0, 0, 1, h);
    EXPECT_LE(seam, inside);
}

// ---- Desktop files -------------------------------------------------------------------

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

TEST(WorldInstall, DesktopEntryAndMetainfoValidate) {
    const std::string dir = std::string(KZ_SOURCE_DIR) + "/res/install/";
    // Comes before the commands because a missing tool would also return non-zero and look like an
    // invalid file. If either tool is absent, both checks are skipped.
    if (!HaveTool("desktop-file-validate") || !HaveTool("appstreamcli")) GTEST_SKIP() << "validators not installed";
    EXPECT_EQ(std::system(("desktop-file-validate " + dir + "org.kesselzorn.Kesselzorn.desktop").c_str()), 0);
    // --no-net keeps the result independent of a network connection.
    EXPECT_EQ(std::system(("appstreamcli validate --no-net " + dir + "org.kesselzorn.Kesselzorn.metainfo.xml >/dev/null").c_str()), 0);
}

TEST(WorldInstall, InstallPutsTheLauncherMetainfoAndIconsInPlace) {
    // The asset directory lies directly inside the build tree, so its parent is what cmake
    // --install expects.
    const std::string build = std::string(KZ_ASSET_DIR) + "/..";
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char prefixTemplate[] = "/tmp/kz-install-XXXXXX";
    ASSERT_NE(mkdtemp(prefixTemplate), nullptr);
    const std::string prefix = prefixTemplate;
    // --prefix replaces the prefix chosen at configure time, so the paths below can be looked up
    // under the temporary directory.
    ASSERT_EQ(std::system(("cmake --install " + build + " --prefix " + prefix + " >/dev/null").c_str()), 0);
    // Of the icons, only the smallest and the largest size are looked up. The check is an EXPECT,
    // so a missing file still lets the test reach the removal below.
    for (const std::string& file : {std::string("share/applications/org.kesselzorn.Kesselzorn.desktop"),
                                    std::string("share/metainfo/org.kesselzorn.Kesselzorn.metainfo.xml"),
                                    std::string("share/icons/hicolor/16x16/apps/org.kesselzorn.Kesselzorn.png"),
                                    std::string("share/icons/hicolor/256x256/apps/org.kesselzorn.Kesselzorn.png")})
        EXPECT_TRUE(std::ifstream(prefix + "/" + file).good()) << file;
    if (std::system(("rm -rf " + prefix).c_str()) != 0) ADD_FAILURE() << "could not remove " << prefix;
}

}  // namespace
