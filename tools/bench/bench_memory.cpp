// The whole program's footprint: resident memory after start-up (the game's
// window created, every image checked, the title painted, the other images
// decoding behind it on background threads: a figure that depends on how far they got) and
// while the busiest Result scene is painted at 1920x1080; and CPU use of the
// real message loop on the real clock for three seconds while inactive (a duel
// paused: there must be no timer and no steps) and while playing (a duel at 60
// frames a second).
//
// Each figure is taken in a fresh child process of this program, so that what
// other benchmarks loaded does not count. The window is offscreen unless DISPLAY
// is set (then it opens there: CPU use while inactive is only true on a real X
// server, see OnDisplay):
//
//   kz_bench --benchmark_filter=Footprint
//   xvfb-run -s "-screen 0 1920x1080x24" kz_bench --benchmark_filter=Footprint
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>

#include "bench_scenes.h"
#include "app/game_state.h"
#include "app/window_proc.h"
#include "frame/frame_script.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/win.h"
#include "shared/resource_ids.h"

namespace {

constexpr char kChildVariable[] = "KZ_BENCH_FOOTPRINT";

long StatusKib(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (!std::strncmp(line, field, length) && std::sscanf(line + length, ": %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ---- In the child ----------------------------------------------------------------------

// What the window procedure got (read by the measuring thread).
std::atomic<long> g_timers{0}, g_paints{0};

LRESULT CountingProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++g_timers;
    if (message == WM_PAINT) ++g_paints;
    return MainWindowProc(w, message, wParam, lParam);
}

// Offscreen, unless a display is at hand: SDL's offscreen driver has no way to
// wait for events and looks for them every millisecond, so CPU use while
// inactive is only true to the program on a real X server (Xvfb will do).
bool OnDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

HWND CreateGameWindow() {
    if (OnDisplay()) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
        PlatformUseHeadless();
    }
    ULONG_PTR token = 0;
    const GdiplusStartupInput startup;
    if (GdiplusStartup(&token, &startup, nullptr) != Ok) return nullptr;
    g_game.instance = GetModuleHandleW(nullptr);
    SeedGenerators(g_game);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = g_game.instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW());
    wc.lpszMenuName = MAKEINTRESOURCEW(kResMenu);
    wc.lpszClassName = L"Kesselzorn";
    if (!RegisterClassExW(&wc)) return nullptr;
    RECT outer = {0, 0, 1280, 720};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    HWND w = CreateWindowExW(0, L"Kesselzorn", L"Kesselzorn", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, g_game.instance,
                             nullptr);
    if (w) ShowWindow(w, SW_SHOWDEFAULT);
    return w;
}

struct Measured {
    double process = 0, window = 0;  // seconds of CPU: the whole process, the window thread
    long timers = 0, paints = 0;
    double simulated = 0;            // seconds the game's clocks advanced
};

// The real message loop on the real clock. A helper thread lets it settle for
// half a second, measures the next `seconds`, and then ends the loop (an
// exposed window is the one wake-up the loop turns into a message: a paint,
// after the measurement).
Measured RunLoop(HWND w, double seconds) {
    std::atomic<bool> stop{false};
    clockid_t windowClock;
    pthread_getcpuclockid(pthread_self(), &windowClock);
    auto windowSeconds = [&] {
        timespec t{};
        clock_gettime(windowClock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    // The duel's clocks are read from the other thread while the loop runs:
    // coarse, but enough to see whether time was simulated.
    auto gameSeconds = [&] { return g_game.fightClock + g_game.resultClock; };
    Measured m;
    std::thread measure([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        m = {-CpuSeconds(RUSAGE_SELF), -windowSeconds(), -g_timers.load(), -g_paints.load(), -gameSeconds()};
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        m.process += CpuSeconds(RUSAGE_SELF);
        m.window += windowSeconds();
        m.timers += g_timers.load();
        m.paints += g_paints.load();
        m.simulated += gameSeconds();
        stop = true;
        SDL_Event wake = {};
        wake.type = SDL_WINDOWEVENT;
        wake.window.windowID = PlatformSdlWindowId(w);
        wake.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&wake);
    });
    MSG msg;
    while (!stop && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    measure.join();
    return m;
}

// Prints "key=value ..." for the parent and ends the process.
[[noreturn]] void Child(const std::string& what) {
    HWND w = CreateGameWindow();
    if (!w) {
        std::printf("error=no_window\n");
        std::fflush(stdout);
        std::_Exit(1);
    }
    MSG msg;
    for (int i = 0; i < 4 && PlatformPeekMessage(&msg); ++i) DispatchMessageW(&msg);  // the first paints
    if (what == "memory") {
        const long startup = StatusKib("VmRSS");
        // The busiest result scene, painted at 1920x1080 for a while.
        SDL_Window* sdl = SDL_GetWindowFromID(PlatformSdlWindowId(w));
        RECT client = {};
        GetClientRect(w, &client);
        int outerWidth = 0, outerHeight = 0;
        SDL_GetWindowSize(sdl, &outerWidth, &outerHeight);
        SDL_SetWindowSize(sdl, 1920, 1080 + outerHeight - (client.bottom - client.top));
        ScriptOptions options;
        std::string error;
        if (!RunFrameScript(g_game, kzbench::kBeheadedDrawScene, options, &error)) {
            std::printf("error=scene\n");
            std::fflush(stdout);
            std::_Exit(1);
        }
        g_game.phase = Result;
        for (int frame = 0; frame < 120; ++frame) {
            InvalidateRect(w, nullptr, FALSE);
            while (PlatformPeekMessage(&msg)) DispatchMessageW(&msg);
        }
        std::printf("startup_rss_kib=%ld result_rss_kib=%ld peak_rss_kib=%ld\n", startup, StatusKib("VmRSS"),
                    StatusKib("VmHWM"));
        std::fflush(stdout);
        std::_Exit(0);
    }
    // A duel, running or paused with Esc (a pause stays a pause whatever focus
    // the window gets).
    const bool playing = what == "playing";
    MainWindowProc(w, WM_SETFOCUS, 0, 0);
    MainWindowProc(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // "DUELL BEGINNEN"
    MainWindowProc(w, WM_LBUTTONUP, 0, 0);
    if (!playing) MainWindowProc(w, WM_KEYDOWN, VK_ESCAPE, 0);
    const double seconds = 3.0;
    const Measured m = RunLoop(w, seconds);
    std::printf("cpu_pct=%.2f window_thread_pct=%.2f timer_messages=%ld paints=%ld simulated_s=%.3f on_display=%d\n",
                m.process * 100 / seconds, m.window * 100 / seconds, m.timers, m.paints, m.simulated,
                OnDisplay() ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs before main: in a child started by the parent below, measure and leave.
const bool g_isChild = [] {
    const char* what = std::getenv(kChildVariable);
    if (what) Child(what);
    return false;
}();

// ---- In the parent -------------------------------------------------------------------

std::map<std::string, double> RunChild(const char* what) {
    std::map<std::string, double> facts;
    int fds[2];
    if (pipe(fds) != 0) return facts;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        setenv(kChildVariable, what, 1);
        execl("/proc/self/exe", "kz_bench", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find_first_of(" \n", at);
        const std::string pair = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) facts[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return facts;
}

void Report(benchmark::State& state, const char* what) {
    std::map<std::string, double> facts;
    for (auto _ : state) facts = RunChild(what);
    if (facts.empty() || facts.count("error")) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    for (const auto& [name, value] : facts)
        state.counters[name.size() > 4 && name.substr(name.size() - 4) == "_kib" ? name.substr(0, name.size() - 4) + "_MiB"
                                                                                 : name] =
            name.size() > 4 && name.substr(name.size() - 4) == "_kib" ? value / 1024.0 : value;
}

void BM_FootprintMemory(benchmark::State& state) { Report(state, "memory"); }
void BM_FootprintCpuInactive(benchmark::State& state) { Report(state, "inactive"); }
void BM_FootprintCpuPlaying(benchmark::State& state) { Report(state, "playing"); }
BENCHMARK(BM_FootprintMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FootprintCpuInactive)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FootprintCpuPlaying)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
