// Frame composition and presentation: the title, a busy duel and the busiest
// result scenes at three window sizes on 1, 2 and 4 drawing threads, a memcpy of
// a frame of each size as the memory floor to compare them with, and the
// start-up path that decodes and checks every image.
//
//   kz_bench --benchmark_filter='Frame|StartUp'
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_scenes.h"
#include "app/asset_loading.h"
#include "app/back_buffer.h"
#include "app/game_state.h"
#include "app/win_main.h"
#include "frame/frame_render.h"
#include "frame/frame_script.h"
#include "platform/gdi.h"
#include "platform/testing/headless.h"
#include "platform/draw/gdiplus_cells.h"
#include "platform/draw/strip_workers.h"
#include "platform/win.h"

namespace {

// ---- Scenes ----

constexpr float kFrameSeconds = 1.0f / 60.0f;

const char kTitleScene[] = R"(
phase = Title
ambientClock = 7.3
)";

// Everything a duel can show at once: both fighters striking, one in the air,
// both splashes, the caption, the flyer with its drop, a lightning flash, the
// cheering woman, a splatted CPU face and well-filled carafes and hearts.
const char kBusyDuelScene[] = R"(
start
phase = Duel
ambientClock = 42.7
fightClock = 83.4
player.x = 420
player.state = Jump
player.stateTime = 0.3
player.stateDuration = 0.84
player.lift = 60
player.health = 64
cpu.x = 520
cpu.state = BodyStrike
cpu.stateTime = 0.3
cpu.stateDuration = 0.6
cpu.health = 46
cpu.splatTimer = 1.2
hitSplash[0].x = 415
hitSplash[0].y = 200
hitSplash[0].age = 0.08
hitSplash[0].direction = -1
hitSplash[1].x = 524
hitSplash[1].y = 230
hitSplash[1].age = 0.12
hitSplash[1].direction = 1
caption = TREFFER
captionTimer = 0.3
carafe[0] = 54
carafe[1] = 36
cheer = 70
cheerTimer = 2.2
cheerOnRight = true
flyerTimer = 3.1
dropPhase = 1
dropX = 300
dropY = 260
flashTimer = 0.04
flashX = 180
flashShape = 7
)";

// A winner by head strike in the middle of the reward walk while the salute
// is long over; the cleft body lies in its pool.
const char kCleftWinnerScene[] = R"(
start
phase = Duel
player.x = 420
cpu.x = 520
cpu.health = 0
cpu.state = Collapse
cpu.stateDuration = 0.55
cpu.slainByHeadStrike = true
cheerTimer = 2
cheerOnRight = true
run 0.01
resultClock = 2.6
ambientClock = 40
flashTimer = 0.05
flyerTimer = 2
)";

// Two cleft bodies, the first being dragged off while the second bleeds.
const char kCleftDrawScene[] = R"(
start
phase = Duel
player.x = 300
player.health = 0
player.state = Collapse
player.stateDuration = 0.55
player.slainByHeadStrike = true
cpu.x = 600
cpu.health = 0
cpu.state = Collapse
cpu.stateDuration = 0.55
cpu.slainByHeadStrike = true
run 0.01
resultClock = 9.5
ambientClock = 40
flashTimer = 0.05
flyerTimer = 2
)";

struct Scene {
    const char* name;
    const char* script;
};
const Scene kScenes[] = {{"Title", kTitleScene},
                         {"BusyDuel", kBusyDuelScene},
                         {"ResultBeheadedDraw", kzbench::kBeheadedDrawScene},
                         {"ResultCleftWinner", kCleftWinnerScene},
                         {"ResultCleftDraw", kCleftDrawScene}};
constexpr int kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);

struct Size {
    int width, height;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {3840, 2160}};

// ---- One loaded game and one window per size ----

LRESULT PassiveProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

GameState& LoadedGame() {
    static GameState* g = [] {
        PlatformUseHeadless();
        auto* state = new GameState;
        std::string error;
        if (!OpenFrameRenderer(*state, &error)) {
            std::fprintf(stderr, "kz_bench: %s\n", error.c_str());
            std::exit(1);
        }
        // Cells prepared on their own threads, as in the game (the frame
        // renderer prepares them on the drawing thread, for repeatable pictures).
        SetCellPreparationInline(false);
        return state;
    }();
    return *g;
}

HWND WindowOfSize(int sizeIndex) {
    static HWND windows[3] = {};
    if (!windows[sizeIndex]) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = PassiveProc;
            wc.lpszClassName = L"KesselzornBench";
            RegisterClassExW(&wc);
            registered = true;
        }
        RECT r = {0, 0, kSizes[sizeIndex].width, kSizes[sizeIndex].height};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);  // the client area below the menu strip is the size
        windows[sizeIndex] = CreateWindowExW(0, L"KesselzornBench", L"Kesselzorn bench", WS_OVERLAPPEDWINDOW,
                                             CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                                             nullptr, nullptr, nullptr, nullptr);
        ShowWindow(windows[sizeIndex], SW_SHOWNORMAL);
    }
    return windows[sizeIndex];
}

std::string FrameLabel(int scene, int width, int height, int threads) {
    return std::string(kScenes[scene].name) + " " + std::to_string(width) + "x" + std::to_string(height) +
           " threads " + std::to_string(threads);
}

// One frame's worth of the ambient clock: the clouds, smoke, flames and lights
// move on as in play, so only what truly stands still (the panel, the top bar)
// may be left from the frame before.
void AdvanceAmbience(GameState& g) { g.ambientClock += kFrameSeconds; }

bool PrepareScene(GameState& g, int scene) {
    ResetToStartState(g);
    ScriptOptions options;
    std::string error;
    if (!RunFrameScript(g, kScenes[scene].script, options, &error)) {
        std::fprintf(stderr, "kz_bench: scene %s: %s\n", kScenes[scene].name, error.c_str());
        return false;
    }
    return true;
}

// Args: scene, size, threads. Compose into the back buffer, then show it in the
// window: the whole of a WM_PAINT.
void BM_FramePaint(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    GameState& g = LoadedGame();
    HWND window = WindowOfSize(size);
    if (!window || !PrepareScene(g, scene)) {
        state.SkipWithError("no window or scene");
        return;
    }
    SetWorkerThreads(threads);
    // Builds the back buffer for this size; the cells this scene draws are
    // then prepared, as they would be a few frames into play.
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        PaintWindow(g, window);
        WaitForCellPreparation();
    }
    for (auto _ : state) {
        AdvanceAmbience(g);
        PaintWindow(g, window);
    }
    state.SetLabel(FrameLabel(scene, g.backBuffer.width, g.backBuffer.height, threads));
    if (g.backBuffer.width != kSizes[size].width || g.backBuffer.height != kSizes[size].height)
        state.SkipWithError("the drawn size is not the size asked for");
}

// Composition alone, without the copy to the window.
void BM_FrameCompose(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    GameState& g = LoadedGame();
    if (!PrepareScene(g, scene)) {
        state.SkipWithError("bad scene");
        return;
    }
    SetWorkerThreads(threads);
    const int w = kSizes[size].width, h = kSizes[size].height;
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        ComposeInto(g, w, h);
        PlatformFinishDrawing(g.backBuffer.drawDc);
        WaitForCellPreparation();
    }
    for (auto _ : state) {
        AdvanceAmbience(g);
        ComposeInto(g, w, h);
        PlatformFinishDrawing(g.backBuffer.drawDc);  // everything recorded is on the pixels
    }
    state.SetLabel(FrameLabel(scene, g.backBuffer.width, g.backBuffer.height, threads));
}

// The memory floor: one frame of each size copied with memcpy (4 bytes a pixel).
void BM_FrameMemcpy(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    const size_t bytes = static_cast<size_t>(s.width) * s.height * sizeof(uint32_t);
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height));
}

void FrameArgs(benchmark::internal::Benchmark* b) {
    for (int scene = 0; scene < kSceneCount; ++scene)
        for (int size = 0; size < 3; ++size)
            for (int threads : {1, 2, 4}) b->Args({scene, size, threads});
}
BENCHMARK(BM_FramePaint)->Apply(FrameArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCompose)->Apply(FrameArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMemcpy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of the process in MiB, from the kernel's status file.
double ResidentMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return static_cast<double>(kib) / 1024.0;
}

// Start-up: the backdrop loaded and every image checked in full (checksums, the
// complete inflate) and size-checked, as window creation does, then released
// again. Their pixels are decoded later (behind the title, or when first drawn):
// not part of this figure.
void BM_StartUp(benchmark::State& state) {
    SetWorkerThreads(static_cast<int>(state.range(0)));
    SetImageDecodeThreads(static_cast<int>(state.range(0)));
    double resident = 0;
    for (auto _ : state) {
        auto g = std::make_unique<GameState>();
        std::string error;
        if (!OpenFrameRenderer(*g, &error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        resident = ResidentMiB();
        ReleaseGraphics(*g);
        state.ResumeTiming();
    }
    state.counters["resident_MiB"] = resident;
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
