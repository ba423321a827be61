/*
 * Runs the program from start-up to exit code: it starts the drawing library, registers the window
 * class, begins the image check, creates the window and handles messages until the quit message.
 * The game itself is set up in WM_CREATE, inside CreateWindowExW, so a null window also stands for
 * a failure there. Once the class is registered, success and failure share one teardown: sound,
 * graphics, then the drawing library.
 */
#include "app/win_main.h"

#include <cstdio>

#include "app/asset_loading.h"
#include "app/frame_times.h"
#include "app/window_proc.h"
#include "audio/sound.h"
#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/win.h"
#include "render/compose.h"
#include "shared/resource_ids.h"

namespace {
constexpr wchar_t kClassName[] = L"Kesselzorn";
constexpr wchar_t kWindowTitle[] = L"Kesselzorn";
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 720;

void DeleteDcIfAny(HDC& dc) {
    if (dc) DeleteDC(dc);
    dc = nullptr;
}
void DeleteObjectIfAny(HGDIOBJ& object) {
    if (object) DeleteObject(object);
    object = nullptr;
}
}  // namespace

// Also runs after a start-up that stopped halfway, so handles may be null. DCs go first because
// GDI does not delete a bitmap still selected into one.
void ReleaseGraphics(GameState& g) {
    BackBuffer& b = g.backBuffer;
    DeleteDcIfAny(b.drawDc);
    DeleteDcIfAny(b.sourceDc);
    DeleteDcIfAny(b.backdropDc);
    ReleaseHudFonts();
    DeleteObjectIfAny(b.backdropBitmap);
    DeleteObjectIfAny(b.drawBitmap);
    DeleteObjectIfAny(b.backdropScaled);
    // With the size at 0, the deleted buffer cannot pass for one that already fits.
    b.width = b.height = 0;
    ReleaseImages(g);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    ULONG_PTR token = 0;
    const GdiplusStartupInput startup;
    if (GdiplusStartup(&token, &startup, nullptr) != Ok) {
        std::fprintf(stderr, "kesselzorn: the drawing system could not start\n");
        return 1;
    }
    GameState& g = g_game;
    // Must be set before the image check begins: its worker threads look up resources through it.
    g.instance = instance;
    SeedGenerators(g);
    SetProcessDPIAware();

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kResIconGroup));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kResIconGroup), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_SHARED));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW());
    wc.lpszMenuName = MAKEINTRESOURCEW(kResMenu);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) {
        std::fprintf(stderr, "kesselzorn: %s\n", PlatformStartupError());
        GdiplusShutdown(token);
        return 1;
    }
    // The display is open and a quit signal is handled from here on: the images
    // are checked on other cores while the window is made (its creation waits for them).
    StartLoadingImages(g);

    RECT outer = {0, 0, kClientWidth, kClientHeight};
    // Adds the frame and the menu around the client size; left and top can turn negative, so the
    // window size is taken from differences.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    int exitCode = 1;
    HWND window = CreateWindowExW(0, kClassName, kWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                  nullptr);
    if (window) {
        ShowWindow(window, showCommand);
        MSG msg = {};
        BOOL got;
        FrameTimeLog frameTimes;  // KZ_FRAME_TIMES: measuring only
        // GetMessageW gives 0 for the quit message and -1 for an error, so testing for non-zero
        // would keep looping on errors.
        while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
            frameTimes.BeginMessage();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            frameTimes.EndMessage(msg.message == WM_PAINT);
        }
        exitCode = got == 0 ? static_cast<int>(msg.wParam) : 1;
    } else if (QuitRequestPending()) {
        exitCode = 0;  // asked to end while starting: as when asked on the title
    } else {
        std::fprintf(stderr, "kesselzorn: %s\n", PlatformStartupError());
    }

    CloseSoundChannels(g);
    // Also ends an image check still running when creation failed early; the images must go before
    // the drawing library shuts down.
    ReleaseGraphics(g);
    GdiplusShutdown(token);
    return exitCode;
}
