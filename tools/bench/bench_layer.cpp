// The drawing layer on its own: a synthetic frame of the game's weight (20
// sprite cells, 150 ellipses, gradient fills in clip paths, 15 strings) at three
// sizes on 1, 2 and 4 threads, the copy that presents a frame, the halftone
// stretch of the backdrop, and PNG decoding of the game's images.
//
//   kz_bench --benchmark_filter='Layer'
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <thread>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/res.h"
#include "platform/draw/gdiplus_cells.h"
#include "platform/draw/strip_workers.h"
#include "shared/resource_ids.h"

namespace {

// Measures drawing into off-screen device contexts and the decoding of image resources. LayerFrame
// composes a whole frame from a backdrop copy, SceneWithGdiplus and TextLayer, while the later
// benchmarks time a single kind of operation. TheImages decodes the sprite sheets once and shares
// them between runs; the drawing benchmarks build their own Buffer per run. The worker thread
// count outlives a run, so a benchmark that changes it reads the old value first and puts it back
// at the end. The scene is laid out in units of this canvas and scaled to the buffer.
constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;

// The images of the frame, decoded once from the game's own resources.
struct Images {
    // The two fighter sheets have 8 columns and 3 rows: 1680 / 210 by 876 / 292 here, 2360 / 295
    // by 867 / 289 below. Source offsets are column or row times the cell size, so 630, 584 in
    // this sheet is column 3, row 2.
    GpImage* guard = nullptr;   // 1680 x 876, cells 210 x 292
    GpImage* strike = nullptr;  // 2360 x 867, cells 295 x 289
    GpImage* flames = nullptr;  // 6 x 4 cells of 256
    GpImage* smoke = nullptr;   // cells of 144 x 192
    GpImage* clouds = nullptr;  // 560 x 145
    GpImage* raven = nullptr;   // cells of 256
    GpImage* flyer = nullptr;   // cells of 320
};

// Returns null when the resource does not exist. Otherwise the caller owns the image, as
// LayerDecodeAllImages shows by disposing of it.
GpImage* Decode(int id) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA());
    if (!found) return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
                                        SizeofResource(module, found));
    GpImage* image = nullptr;
    GdipCreateBitmapFromStream(stream, &image);
    IStreamRelease(stream);
    return image;
}

const Images& TheImages() {
    // A function-local static is initialized once even if several threads arrive together, so GDI+
    // startup and decoding happen on the first call and later calls just return the reference.
    static const Images images = [] {
        ULONG_PTR token = 0;
        const GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
        // The values are matched to the fields of Images by position. All are GpImage pointers, so
        // a swapped pair would still compile and draw from the wrong sheet.
        return Images{Decode(kResPlayer00Guard), Decode(kResCpu03Horizontal), Decode(kResFlames), Decode(kResSmoke),
                      Decode(kResClouds),        Decode(kResRaven),           Decode(kResFlyer)};
    }();
    return images;
}

// A back buffer of the given size with a backdrop to copy from.
struct Buffer {
    // The struct owns its handles and frees them in the destructor. Pass it by reference, because
    // a copy would free them a second time.
    HDC dc, backdropDc;
    HBITMAP bitmap, backdrop;
    HGDIOBJ oldBitmap, oldBackdrop;
    HFONT fonts[4];
    int width, height;

    Buffer(int w, int h) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        backdropDc = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        backdrop = CreateCompatibleBitmap(dc, w, h);
        // SelectObject returns what was selected before; the destructor needs it to get the bitmap
        // out of the context again.
        oldBitmap = SelectObject(dc, bitmap);
        oldBackdrop = SelectObject(backdropDc, backdrop);
        // Bands are 16 rows high and the last may reach past the bottom, where it is clipped: at
        // height 1080 it runs from 1072 to 1088. The red value wraps with y % 200 to stay within a
        // byte, so y = 208 gives 48.
        for (int y = 0; y < h; y += 16) {  // something other than black to copy
            SetDCBrushColor(backdropDc, RGB(40 + y % 200, 30, 60));
            const RECT band{0, y, w, y + 16};
            FillRect(backdropDc, &band, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
        // Negative heights ask for character height rather than line height. They are logical
        // units, which TextLayer's mapping scales to the buffer.
        const int heights[] = {-13, -16, -20, -26};
        for (int i = 0; i < 4; ++i)
            fonts[i] = CreateFontW(heights[i], 0, 0, 0, i % 2 ? FW_BOLD : FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    }
    ~Buffer() {
        // The original bitmaps go back first, since GDI does not delete a bitmap that is still
        // selected into a context.
        SelectObject(dc, oldBitmap);
        SelectObject(backdropDc, oldBackdrop);
        DeleteDC(dc);
        DeleteDC(backdropDc);
        DeleteObject(bitmap);
        DeleteObject(backdrop);
        for (HFONT f : fonts) DeleteObject(f);
    }
};

// Draws one cell of a sheet with its top left corner at x, y. The origin moves to the middle of
// the top edge, so a mirrored cell covers the same rectangle as a plain one: x = 700 and w = 315
// put the origin at 857.5 and span 700 to 1015 either way.
void Cell(GpGraphics* g, GpImage* image, float x, float y, float w, float h, int sx, int sy, int sw, int sh,
          bool mirrored) {
    GraphicsState state = 0;
    GdipSaveGraphics(g, &state);
    GdipTranslateWorldTransform(g, x + w / 2, y);
    if (mirrored) GdipScaleWorldTransform(g, -1, 1);
    GdipDrawImageRectRect(g, image, -w / 2, 0, w, h, static_cast<REAL>(sx), static_cast<REAL>(sy),
                          static_cast<REAL>(sw), static_cast<REAL>(sh), UnitPixel, nullptr, nullptr, nullptr);
    GdipRestoreGraphics(g, state);
}

// Builds a closed outline symmetrical about x = 0, reaching from y = 2 to 51. Each segment starts
// where the last one ended, and closing the figure adds the top edge. The caller deletes the path.
GpPath* Carafe() {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathLineI(path, -5, 2, -5, 12);
    GdipAddPathBezierI(path, -5, 12, -6, 19, -20, 20, -20, 35);
    GdipAddPathBezierI(path, -20, 35, -20, 48, -13, 51, 0, 51);
    GdipAddPathBezierI(path, 0, 51, 13, 51, 20, 48, 20, 35);
    GdipAddPathBezierI(path, 20, 35, 20, 20, 6, 19, 5, 12);
    GdipAddPathLineI(path, 5, 12, 5, 2);
    GdipClosePathFigure(path);
    return path;
}

// Two mirrored curves that meet at (0, 9) and (0, -8). The control points reach out to 20, but the
// curve itself stays inside the 24 by 24 rectangle that the scene passes for its gradient. The
// caller deletes the path.
GpPath* Heart() {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathBezierI(path, 0, 9, -20, -3, -9, -18, 0, -8);
    GdipAddPathBezierI(path, 0, -8, 9, -18, 20, -3, 0, 9);
    GdipClosePathFigure(path);
    return path;
}

// A gradient clipped to a curved shape, then its outline: the carafes and hearts.
void ClippedGradient(GpGraphics* g, GpPath* shape, float x, float y, const GpRect& rect, GpPen* pen) {
    GraphicsState state = 0;
    GdipSaveGraphics(g, &state);
    GdipTranslateWorldTransform(g, x, y);
    GpSolidFill* glass = nullptr;
    GdipCreateSolidFill(0xA045434D, &glass);
    GdipFillPath(g, glass, shape);
    GdipDeleteBrush(glass);
    // The second save covers the clip alone. Restoring it before the outline is drawn keeps the
    // translation but lets the pen's outer half show, which the clip would cut away.
    GraphicsState inner = 0;
    GdipSaveGraphics(g, &inner);
    GdipSetClipPath(g, shape, CombineModeIntersect);
    GpLineGradient* gradient = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(&rect, 0xFFF54138, 0xFF650918, 90, FALSE, WrapModeTile, &gradient);
    // The fill begins a third of the way down, leaving only the translucent glass colour above.
    // For the carafe that is 2 + 50 / 3 = 18, and the fill runs to 68. It overshoots the shape at
    // the sides and bottom, so the clip decides the visible edge.
    GdipFillRectangle(g, gradient, static_cast<REAL>(rect.X - 1), static_cast<REAL>(rect.Y + rect.Height / 3),
                      static_cast<REAL>(rect.Width + 2), static_cast<REAL>(rect.Height));
    GdipDeleteBrush(gradient);
    GdipRestoreGraphics(g, inner);
    GdipDrawPath(g, pen, shape);
    GdipRestoreGraphics(g, state);
}

// Time t, in seconds, moves the clouds and picks the smoke and flame cells; the rest of the scene
// is fixed, so the amount of work stays nearly the same from frame to frame. It must not be
// negative, or the cell indices would be too.
void SceneWithGdiplus(HDC dc, const Images& im, int width, int height, float t) {
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(dc, &g);
    GdipSetPageUnit(g, UnitPixel);
    GdipScaleWorldTransform(g, width / kCanvasWidth, height / kCanvasHeight);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);

    // Sky: three cloud copies inside a jagged ridge clip, then three smoke plumes (6 cells).
    GraphicsState state = 0;
    GdipSaveGraphics(g, &state);
    // In these units the sky is 840 wide: 840 x 2.2857 = 1920.
    GdipScaleWorldTransform(g, 2.2857143878936768f, 2.2832980155944824f);
    GraphicsState sky = 0;
    GdipSaveGraphics(g, &sky);
    // The polygon runs along the top from left to right, then the loop returns from x = 840 to x =
    // 0 along a sine between y = 10 and 110.
    std::vector<GpPointF> ridge = {{0, 0}, {840, 0}};
    for (int i = 0; i <= 62; ++i) ridge.push_back({840.0f - i * 840.0f / 62, 60.0f + 50 * std::sin(i * 0.7f)});
    GpPath* clip = nullptr;
    GdipCreatePath(FillModeAlternate, &clip);
    GdipAddPathPolygon(clip, ridge.data(), static_cast<INT>(ridge.size()));
    GdipSetClipPath(g, clip, CombineModeIntersect);
    // The offset stays below 560, the width of one cloud image, so copies at f - 560, f and f +
    // 560 cover all 840 units. At t = 90 it is 630 - 560 = 70, which puts them at -490, 70 and
    // 630.
    const float f = std::fmod(t * 7, 560.0f);
    for (int i = -1; i <= 1; ++i) GdipDrawImageRect(g, im.clouds, i * 560 + f, 0, 560, 145);
    // Dropping the ridge clip here lets the plumes below it be drawn uncut.
    GdipRestoreGraphics(g, sky);
    GdipDeletePath(clip);
    const float plumes[3][2] = {{-5, 58}, {705, 58}, {669, 12}};
    for (int i = 0; i < 3; ++i) {
        // A plume loops through 40 cells, 5 to a row, in its own block of 8 rows (8 x 192 = 1536).
        // For n = 13 and i = 1 the source is x = 3 x 144 = 432, y = 1536 + 2 x 192 = 1920.
        const int n = static_cast<int>(t * 16) % 40;
        GdipDrawImageRectRect(g, im.smoke, plumes[i][0], plumes[i][1], 144, 192, static_cast<REAL>(n % 5 * 144),
                              static_cast<REAL>(i * 1536 + n / 5 * 192), 144, 192, UnitPixel, nullptr, nullptr,
                              nullptr);
    }
    GdipRestoreGraphics(g, state);

    // Sprite cells: flames, fighters (one mirrored), raven, flyer: 11 more, 20 in all.
    const int flame = static_cast<int>(t * 17) % 24;
    Cell(g, im.flames, -22, 458, 144, 116, flame % 6 * 256, flame / 6 * 256, 256, 256, false);
    Cell(g, im.flames, 1806, 464, 144, 116, (flame + 9) % 24 % 6 * 256, (flame + 9) % 24 / 6 * 256, 256, 256, false);
    Cell(g, im.guard, 700, 452, 315, 438, 210, 0, 210, 292, false);
    Cell(g, im.strike, 980, 450, 442, 433, 295 * 3, 289, 295, 289, false);
    Cell(g, im.guard, 1250, 452, 315, 438, 420, 292, 210, 292, true);
    Cell(g, im.raven, 1500, 820, 130, 130, 256, 256, 256, 256, true);
    Cell(g, im.flyer, 400, 160, 170, 170, 640, 320, 320, 320, false);
    Cell(g, im.flyer, 1200, 230, 170, 170, 960, 640, 320, 320, true);
    Cell(g, im.strike, 300, 450, 442, 433, 0, 0, 295, 289, true);
    Cell(g, im.raven, 260, 840, 130, 130, 0, 512, 256, 256, false);
    Cell(g, im.guard, 1600, 460, 200, 280, 630, 584, 210, 292, false);

    // 150 ellipses: splashes and drops unsmoothed, pools and neck blood smoothed.
    GpSolidFill* blood = nullptr;
    GdipCreateSolidFill(0xC0A01D19, &blood);
    // Integer remainders scatter the ellipses the same way in every frame. For k = 20, x is 600 +
    // 740 % 700 = 640 and y is 300 + 1060 % 500 = 360.
    for (int k = 0; k < 90; ++k)
        GdipFillEllipse(g, blood, 600.0f + k * 37 % 700, 300.0f + k * 53 % 500, static_cast<REAL>(k % 3 + 5),
                        static_cast<REAL>(k % 2 + 3));
    GdipSaveGraphics(g, &state);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    for (int k = 0; k < 60; ++k)
        GdipFillEllipse(g, blood, 500.0f + k * 79 % 900, 870.0f + k % 10 * 2, 4.0f + k % 5 * 1.6f, 4.8f);
    GdipRestoreGraphics(g, state);
    GdipDeleteBrush(blood);

    // Bottom panel: gradient strip, gold line, two carafes, five hearts, lightning.
    GdipSaveGraphics(g, &state);
    // The panel is laid out on a 960 by 540 grid, so y = 474 is canvas row 948 and the 1.5 wide
    // pen covers 3 canvas units.
    GdipScaleWorldTransform(g, 2, 2);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    const GpRect panel{0, 474, 960, 66};
    GpLineGradient* strip = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(&panel, 0xFF2F2523, 0xFF131117, 90, FALSE, WrapModeTile, &strip);
    GdipFillRectangleI(g, strip, 0, 474, 960, 66);
    GdipDeleteBrush(strip);
    GpPen* gold = nullptr;
    GdipCreatePen1(0xFFAF7D42, 1.5f, UnitWorld, &gold);
    GdipDrawLineI(g, gold, 0, 475, 960, 475);
    GpPath* carafe = Carafe();
    ClippedGradient(g, carafe, 56, 482, {-20, 2, 40, 50}, gold);
    ClippedGradient(g, carafe, 904, 482, {-20, 2, 40, 50}, gold);
    GdipDeletePath(carafe);
    GpPath* heart = Heart();
    for (int i = 0; i < 5; ++i) ClippedGradient(g, heart, 297.0f + 28 * i, 515, {-12, -12, 24, 24}, gold);
    GdipDeletePath(heart);
    GpPen* glow = nullptr;
    GdipCreatePen1(0x5AB4C8FF, 6, UnitWorld, &glow);
    std::vector<GpPointF> bolt;
    for (int i = 0; i < 11; ++i) bolt.push_back({180.0f + (i % 2 ? 9 : -7) * std::sin(i * 1.3f), 10.0f + i * 9});
    // The wide translucent stroke goes first so that the thin gold one lies on top of it. The
    // count must match the points pushed above.
    GdipDrawLines(g, glow, bolt.data(), 11);
    GdipDrawLines(g, gold, bolt.data(), 11);
    GdipDeletePen(glow);
    GdipDeletePen(gold);
    GdipRestoreGraphics(g, state);
    GdipDeleteGraphics(g);
}

void TextLayer(const Buffer& b) {
    const int saved = SaveDC(b.dc);
    // The mode has to be set before the extents, which fixed mapping modes ignore. From here on
    // coordinates are on a 960 by 540 grid: at a width of 1920, the 13 unit font comes out 26
    // pixels high.
    SetMapMode(b.dc, MM_ANISOTROPIC);
    SetWindowExtEx(b.dc, 960, 540, nullptr);
    SetViewportExtEx(b.dc, b.width, b.height, nullptr);
    SetBkMode(b.dc, TRANSPARENT);
    SetDCBrushColor(b.dc, RGB(24, 26, 36));
    const RECT bar{0, 0, 960, 71};
    FillRect(b.dc, &bar, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    const wchar_t* texts[] = {L"01   /   DIE WACHE",
                              L"CPU   /   DER SCHMELZRITTER",
                              L"KESSELZORN",
                              L"54 / 100",
                              L"36 / 100",
                              L"JUBEL DER BARBARINNEN",
                              L"KAMPFZEIT",
                              L"01:23",
                              L"Sicht verdeckt",
                              L"G I E S S E R E I    /    A R E N A   I",
                              L"Duell gewonnen",
                              L"KLICKEN   /   REVANCHE",
                              L"Deine Siege   3     /     CPU   1     /     Remis   0",
                              L"Pause",
                              L"DUELL BEGINNEN"};
    // The bound must equal the number of strings. Fonts repeat every four strings, and every third
    // string is left aligned while the others are centred on their x.
    for (int i = 0; i < 15; ++i) {
        HGDIOBJ old = SelectObject(b.dc, b.fonts[i % 4]);
        SetTextAlign(b.dc, (i % 3 ? TA_CENTER : TA_LEFT) | TA_TOP);
        SetTextColor(b.dc, RGB(245, 230, 200));
        TextOutW(b.dc, 60 + i * 57, 8 + i * 34, texts[i], static_cast<int>(std::wcslen(texts[i])));
        SelectObject(b.dc, old);
    }
    // This also undoes the mapping. Otherwise the next frame's BitBlt would take its pixel sizes
    // as grid units, and 1920 would mean 3840 pixels.
    RestoreDC(b.dc, saved);
}

void LayerFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    // Read before the change below, so that the benchmarks that follow run with the setting they
    // would have had.
    const int threads = WorkerThreads();
    SetWorkerThreads(static_cast<int>(state.range(1)));
    const Images& images = TheImages();
    Buffer buffer(width, height);
    float t = 0;
    // One frame first: the cells' padded copies and the buffer's first touch are start-up costs.
    SceneWithGdiplus(buffer.dc, images, width, height, t);
    for (auto _ : state) {
        // The copy covers the whole previous frame, so translucent shapes do not build up from one
        // iteration to the next.
        BitBlt(buffer.dc, 0, 0, width, height, buffer.backdropDc, 0, 0, SRCCOPY);
        SceneWithGdiplus(buffer.dc, images, width, height, t);
        TextLayer(buffer);
        // Time advances by a fixed step, not by the clock, so slow and fast runs go through the
        // same sequence of animation cells.
        t += 1.0f / 60;
    }
    SetWorkerThreads(threads);
}
// The argument lists are in the order that state.range reads them, width and then threads, and
// their product gives nine runs.
BENCHMARK(LayerFrame)
    ->ArgNames({"width", "threads"})
    ->ArgsProduct({{1280, 1920, 3840}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond);

// Sprite cells alone, 20 a frame at 1920 by 1080 (or 3840 by 2160, every size
// doubled): enlarged 1.5 times as the fighters are, mirrored or not, and shrunk
// to 0.375 as the flames are; drawn onto the pixels (a stretched read of one
// pixel flushes the frame), half a pixel apart from one frame to the next so
// that no strip is kept from the frame before. Measured once the cells are prepared.
void LayerSpriteCells(benchmark::State& state) {
    const bool mirrored = state.range(0) != 0;
    const float size = static_cast<float>(state.range(2)) / 1920;
    // Benchmark arguments are integers, hence thousandths. 1500 at width 3840 gives 1.5 x 2 = 3,
    // so a 295 wide cell is drawn 885 wide.
    const float scale = static_cast<float>(state.range(1)) / 1000 * size;
    const int threads = WorkerThreads();
    // With one worker thread the figure is the cost of the drawing itself, not of how it is
    // divided.
    SetWorkerThreads(1);
    const Images& images = TheImages();
    Buffer buffer(static_cast<int>(state.range(2)), static_cast<int>(state.range(2)) * 9 / 16), probe(1, 1);
    int frames = 0;
    auto frame = [&] {
        const float shift = (frames++ % 2) * 0.5f;
        GpGraphics* g = nullptr;
        GdipCreateFromHDC(buffer.dc, &g);
        GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        // Column i % 8 and row i % 3 repeat together only after 24 steps, so the 20 sprites read
        // 20 different cells. For i = 10 that is column 2, row 1. At 1.5 times the size the last
        // few run off the right edge.
        for (int i = 0; i < 20; ++i)
            Cell(g, images.strike, (40.0f + i * 90) * size + shift, (100.0f + i * 20) * size + shift, 295 * scale,
                 289 * scale, 295 * (i % 8), 289 * (i % 3), 295, 289, mirrored);
        GdipDeleteGraphics(g);
        StretchBlt(probe.dc, 0, 0, 1, 1, buffer.dc, 0, 0, 2, 2, SRCCOPY);
    };
    // This untimed frame uses all the cells that the timed ones will, so the wait after it covers
    // their preparation.
    frame();
    WaitForCellPreparation();
    for (auto _ : state) frame();
    SetWorkerThreads(threads);
}
BENCHMARK(LayerSpriteCells)
    ->ArgNames({"mirrored", "scale_permille", "width"})
    ->ArgsProduct({{0, 1}, {1500, 375}, {1920, 3840}})
    ->Unit(benchmark::kMillisecond);

// What presenting costs on the layer's side: the back buffer copied into a
// window-sized surface.
void LayerPresentCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    Buffer from(width, height), to(width, height);
    // One untimed copy first, so that the first touch of the target's memory is not measured. The
    // source is the backdrop because that is the bitmap the constructor fills.
    BitBlt(to.dc, 0, 0, width, height, from.backdropDc, 0, 0, SRCCOPY);
    for (auto _ : state) BitBlt(to.dc, 0, 0, width, height, from.backdropDc, 0, 0, SRCCOPY);
}
BENCHMARK(LayerPresentCopy)->ArgName("width")->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// The backdrop's halftone stretch, once per back-buffer size.
void LayerHalftoneBackdrop(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    HBITMAP picture = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kResBackdrop));
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    Buffer to(width, height);
    // The stretch mode belongs to the context and holds for all iterations, so it is set once
    // outside the timing.
    SetStretchBltMode(to.dc, HALFTONE);
    // The source area is 1672 wide, so a width of 1280 measures shrinking, while 1920 and 3840
    // measure enlarging by about 1.15 and 2.3.
    for (auto _ : state) StretchBlt(to.dc, 0, 0, width, height, source, 0, 0, 1672, 941, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}
BENCHMARK(LayerHalftoneBackdrop)->ArgName("width")->Arg(1280)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// Decoding every image of the game, on one thread and on several (as the loader does).
void LayerDecodeAllImages(benchmark::State& state) {
    std::vector<int> ids;
    // Walks the whole range of identifiers and skips those without a resource. It relies on the
    // two constants being the lowest and highest image identifiers; one outside them would be left
    // out.
    for (int id = kResPlayer00Guard; id <= kResCaptions; ++id)
        if (FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), RT_RCDATA())) ids.push_back(id);
    const int threads = static_cast<int>(state.range(0));
    double pixels = 0;
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        std::atomic<double> decoded{0};
        auto work = [&] {
            // Each thread takes the next unclaimed index, so a large image does not hold up a
            // fixed share of the rest. With 3 images and 2 threads, indices 0 to 2 are decoded,
            // and 3 and 4 end the two loops.
            for (size_t i = next++; i < ids.size(); i = next++) {
                GpImage* image = Decode(ids[i]);
                UINT w = 0, h = 0;
                GdipGetImageWidth(image, &w);
                GdipGetImageHeight(image, &h);
                double expected = decoded.load();
                // Adds to the shared total without a lock. A failed exchange loads the current
                // total into expected, so the retry adds to the fresh value and the body has
                // nothing to do.
                while (!decoded.compare_exchange_weak(expected, expected + static_cast<double>(w) * h)) {
                }
                GdipDisposeImage(image);
            }
        };
        std::vector<std::thread> helpers;
        // Counting starts at 1 because the calling thread works too; with one thread no helper is
        // started.
        for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
        work();
        // The helpers use this iteration's counters by reference, so they must finish before the
        // total is read and the counters go out of scope.
        for (std::thread& h : helpers) h.join();
        pixels += decoded.load();
    }
    state.counters["images"] = static_cast<double>(ids.size());
    // The rate divides the megapixels of all iterations by the measured time. That is wall time,
    // because the registration asks for real time; the main thread's CPU time would leave out the
    // helpers' work.
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(LayerDecodeAllImages)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
