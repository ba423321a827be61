// The window class and the main window over SDL2: start-up of the video system,
// creation with the class menu and icon, showing, minimising, destruction, the
// client-area geometry below the menu strip, and the window surface the GDI part
// paints into.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/res.h"
#include "platform/win/win_internal.h"
#include "platform/draw/window_surface.h"

namespace {
constexpr ATOM kFirstClassAtom = 0xC000;  // atoms of registered classes, as the desktop numbers them
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int kDefaultWidth = 800;   // outer size used when the caller passes CW_USEDEFAULT
constexpr int kDefaultHeight = 600;
constexpr int kMinimumClientWidth = 160;
constexpr int kMinimumClientHeight = 90;
constexpr int kSmallIconSize = 16;
constexpr char kX11WindowClass[] = "kesselzorn";  // the desktop file matches this class

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    LPCWSTR menuName = nullptr;  // an integer resource id
};

std::vector<WindowClass>& Classes() {
    static std::vector<WindowClass> classes;
    return classes;
}

std::vector<std::unique_ptr<WindowObject>>& Windows() {
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

std::string& StartupError() {
    static std::string reason = "the game window could not be created";
    return reason;
}

const WindowClass* FindClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (const WindowClass& c : Classes()) {
        if (IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) == c.atom : c.name == name) return &c;
    }
    return nullptr;
}

// Loads and parses the class menu; false when the resource is missing or damaged.
bool LoadClassMenu(const WindowClass& cls, MenuObject* menu) {
    if (!cls.menuName) return true;  // a class without a menu
    HRSRC found = FindResourceW(cls.instance, cls.menuName, RT_MENU());
    if (!found) return false;
    const void* bytes = LockResource(LoadResource(cls.instance, found));
    const DWORD size = SizeofResource(cls.instance, found);
    return bytes && ParseMenuText(static_cast<const char*>(bytes), size, menu);
}

void SetIcon(WindowObject* w, HICON icon) {
    SDL_Surface* surface = IconToSurface(icon);
    if (!surface) return;
    SDL_SetWindowIcon(w->sdl, surface);
    SDL_FreeSurface(surface);
}

void ClientSize(const WindowObject* w, int* width, int* height) {
    int fullWidth = 0, fullHeight = 0;
    WindowPixelSize(w, &fullWidth, &fullHeight);
    *width = std::max(fullWidth, 0);
    *height = std::max(fullHeight - StripHeight(w), 0);
}

// The pixels the GDI part and the menu draw into: the window surface when it is
// XRGB8888 (the usual case), else a shadow surface copied on present.
SDL_Surface* Canvas(WindowObject* w) {
    SDL_Surface* surface = SDL_GetWindowSurface(w->sdl);
    if (!surface) return nullptr;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (!w->shadow || w->shadow->w != surface->w || w->shadow->h != surface->h) {
        SDL_FreeSurface(w->shadow);
        w->shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return w->shadow;
}

void ShowCanvas(WindowObject* w) {
    SDL_Surface* surface = SDL_GetWindowSurface(w->sdl);
    if (!surface) return;
    if (w->shadow && surface != w->shadow) SDL_BlitSurface(w->shadow, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(w->sdl);
}

// The first show reports the size and position, as a desktop does.
void ReportInitialGeometry(WindowObject* w) {
    HWND handle = w;
    int width = 0, height = 0;
    ClientSize(w, &width, &height);
    w->lastClientWidth = width;
    w->lastClientHeight = height;
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, static_cast<LPARAM>(MAKELONG(width, height)));
    if (!LiveWindow(handle)) return;
    POINT origin = {0, 0};
    ClientToScreen(handle, &origin);
    w->lastX = origin.x;
    w->lastY = origin.y;
    SendMessageW(handle, WM_MOVE, 0, static_cast<LPARAM>(MAKELONG(origin.x, origin.y)));
}
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether a desktop (X11 or Wayland) can be reached at all. Without one, SDL would
// quietly fall back to an invisible offscreen window, and a Wayland probe would
// print its own complaint; neither helps a player who started the game without a display.
bool DesktopSessionPresent() {
    if (Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::string socket = std::string(runtime) + "/wayland-0";
    return access(socket.c_str(), F_OK) == 0;
}

// SDL picked a driver without a screen although nobody asked for one (headless runs ask).
bool WindowlessDriverUnasked() {
    ForwardQuitSignalsToGameThread();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const bool windowless = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return windowless && !(asked && std::strstr(asked, driver));
}
}  // namespace

// ---- Layer-internal -----------------------------------------------------------------------

void SetStartupError(const std::string& reason) { StartupError() = reason; }

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Software presentation through the window surface: without a GPU, SDL's
    // default (software OpenGL) costs several times as much per frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The click that focuses the window also counts, as players expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kesselzorn");
    setenv("SDL_VIDEO_X11_WMCLASS", kX11WindowClass, 0);
    if (!DesktopSessionPresent()) {
        SetStartupError("no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetStartupError(std::string("no display to open the game window on (") + SDL_GetError() + ")");
        return false;
    }
    if (WindowlessDriverUnasked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetStartupError("no display to open the game window on (no desktop session could be reached)");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SurviveXErrors();
    // Wayland has no window framebuffer of its own: SDL presents the window surface through a
    // texture there, which the software-presentation hint above would forbid (no window would map).
    if (driver && std::strcmp(driver, "wayland") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SDL_StopTextInput();  // keys arrive as key events only; no input method in between
    return true;
}

WindowObject* LiveWindow(HWND window) {
    if (!window) return nullptr;
    for (const auto& w : Windows())
        if (w.get() == window) return w.get();
    return nullptr;
}

WindowObject* WindowOfSdlId(Uint32 id) {
    for (const auto& w : Windows())
        if (w->sdlId == id) return w.get();
    return nullptr;
}

bool IsGameXWindow(unsigned long xWindow) {
    if (xWindow == 0) return false;
    for (const auto& w : Windows())
        if (w->xWindow == xWindow) return true;
    return false;
}

WindowObject* FirstWindow() { return Windows().empty() ? nullptr : Windows().front().get(); }

static bool MenuTreeHolds(const MenuObject* tree, const MenuObject* menu) {
    if (!tree) return false;
    if (tree == menu) return true;
    for (const MenuItem& item : tree->items)
        if (MenuTreeHolds(item.popup.get(), menu)) return true;
    return false;
}

WindowObject* WindowOwningMenu(const MenuObject* menu) {
    if (!menu) return nullptr;
    for (const auto& w : Windows())
        if (MenuTreeHolds(w->menu.get(), menu)) return w.get();
    return nullptr;
}

float PixelScale(const WindowObject* w) {
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(w->sdl, &points, &unused);
    SDL_GetWindowSizeInPixels(w->sdl, &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

void WindowPixelSize(const WindowObject* w, int* width, int* height) {
    SDL_GetWindowSizeInPixels(w->sdl, width, height);
}

void RefreshMenuStrip(WindowObject* w) {
    if (w->minimized) return;
    SDL_Surface* canvas = Canvas(w);
    if (!canvas) return;
    MenuPaint(w, canvas);
    ShowCanvas(w);
}

// ---- Start-up ---------------------------------------------------------------------------

const char* PlatformStartupError() { return StartupError().c_str(); }

// Client sizes are physical pixels everywhere in this layer; nothing to switch.
BOOL SetProcessDPIAware() { return TRUE; }

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpfnWndProc || !wc->lpszClassName ||
        IS_INTRESOURCE(wc->lpszClassName)) {
        SetStartupError("the game window class is invalid");
        return 0;
    }
    if (FindClass(wc->lpszClassName)) {
        SetStartupError("the game window class is already registered");
        return 0;
    }
    if (!EnsureVideo()) return 0;
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.atom = static_cast<ATOM>(kFirstClassAtom + Classes().size());
    cls.proc = wc->lpfnWndProc;
    cls.instance = wc->hInstance ? wc->hInstance : GetModuleHandleW(nullptr);  // null: this executable
    cls.icon = wc->hIcon;
    cls.smallIcon = wc->hIconSm;
    cls.menuName = wc->lpszMenuName;
    Classes().push_back(cls);
    return cls.atom;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL menu) {
    if (!rect) return FALSE;
    // The desktop draws the frame outside the SDL window; only the menu strip is ours.
    if (menu) rect->top -= kMenuBarHeight;
    return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, void*) {
    const WindowClass* cls = FindClass(className);
    if (!cls) {
        SetStartupError("the game window class is not registered");
        return nullptr;
    }
    if (!EnsureVideo()) return nullptr;

    auto owned = std::make_unique<WindowObject>();
    WindowObject* w = owned.get();
    w->proc = cls->proc;
    w->icon = cls->icon ? cls->icon : cls->smallIcon;
    w->menu = std::make_unique<MenuObject>();
    if (!LoadClassMenu(*cls, w->menu.get())) {
        SetStartupError("the game's menu resource is missing or damaged");
        return nullptr;
    }

    const int outerWidth = width == CW_USEDEFAULT ? kDefaultWidth : std::max(width, 1);
    const int outerHeight = height == CW_USEDEFAULT ? kDefaultHeight : std::max(height, kMenuBarHeight + 1);
    const int posX = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x;
    const int posY = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) flags |= SDL_WINDOW_RESIZABLE;
    const std::string utf8Title = WideToUtf8(title);
    w->sdl = SDL_CreateWindow(utf8Title.c_str(), posX, posY, outerWidth, outerHeight, flags);
    if (!w->sdl) {
        SetStartupError(std::string("the game window could not be opened (") + SDL_GetError() + ")");
        return nullptr;
    }
    w->sdlId = SDL_GetWindowID(w->sdl);
    w->xWindow = XWindowOf(w->sdl);
    // Sizes are physical pixels: on a scaled output, ask for fewer window units.
    const float scale = PixelScale(w);
    if (std::fabs(scale - 1.0f) > 0.01f) {
        SDL_SetWindowSize(w->sdl, static_cast<int>(std::lround(outerWidth / scale)),
                          static_cast<int>(std::lround(outerHeight / scale)));
    }
    SDL_SetWindowMinimumSize(w->sdl, kMinimumClientWidth, kMinimumClientHeight + kMenuBarHeight);
    SetIcon(w, w->icon);
    Windows().push_back(std::move(owned));

    HWND handle = w;
    if (SendMessageW(handle, WM_CREATE, 0, 0) == -1) {
        // Refused by the window procedure: the window never existed for the caller.
        KillTimersOf(handle);
        ForgetRawInput(handle);
        ForgetCursorOwner(handle);
        PurgeMessagesOf(handle);
        SDL_DestroyWindow(w->sdl);
        auto& all = Windows();
        all.erase(std::remove_if(all.begin(), all.end(), [w](const auto& p) { return p.get() == w; }), all.end());
        SetStartupError("the game could not set itself up while creating its window");
        return nullptr;
    }
    return handle;
}

BOOL ShowWindow(HWND window, int showCommand) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    switch (showCommand) {
        case SW_HIDE:
            SDL_HideWindow(w->sdl);
            w->visible = false;
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            SDL_ShowWindow(w->sdl);
            SDL_MinimizeWindow(w->sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(w->sdl);
            SDL_MaximizeWindow(w->sdl);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(w->sdl);
            SDL_RestoreWindow(w->sdl);
            break;
        default:
            SDL_ShowWindow(w->sdl);
            SDL_RaiseWindow(w->sdl);
            break;
    }
    w->visible = true;
    w->invalid = true;
    if (!w->shownOnce) {
        w->shownOnce = true;
        MenuTraceLayout(w);
        ReportInitialGeometry(w);
    }
    return wasVisible;
}

BOOL DestroyWindow(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    MenuCancel(w);
    SendMessageW(window, WM_DESTROY, 0, 0);
    if (!LiveWindow(window)) return TRUE;  // destroyed from inside its own WM_DESTROY
    KillTimersOf(window);
    ForgetRawInput(window);
    ForgetCursorOwner(window);
    PurgeMessagesOf(window);
    SDL_FreeSurface(w->shadow);
    SDL_DestroyWindow(w->sdl);
    auto& all = Windows();
    all.erase(std::remove_if(all.begin(), all.end(), [w](const auto& p) { return p.get() == w; }), all.end());
    return TRUE;
}

BOOL IsIconic(HWND window) {
    const WindowObject* w = LiveWindow(window);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    const WindowObject* w = LiveWindow(window);
    if (!w || !rect) return FALSE;
    int width = 0, height = 0;
    if (!w->minimized) ClientSize(w, &width, &height);
    *rect = {0, 0, width, height};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    const WindowObject* w = LiveWindow(window);
    if (!w || !point) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    const float scale = PixelScale(w);
    point->x += static_cast<LONG>(std::lround(x * scale));
    point->y += static_cast<LONG>(std::lround(y * scale)) + StripHeight(w);
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSMICON:
        case SM_CYSMICON:
            return kSmallIconSize;
        default:
            return 0;
    }
}

// Toggles borderless fullscreen on the window's display, as F11 does on the desktop.
// The flag follows only a change SDL made, so it always tells the real state.
void ToggleFullscreen(WindowObject* w) {
    const bool wanted = !w->fullscreen;
    if (SDL_SetWindowFullscreen(w->sdl, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    w->fullscreen = wanted;
    w->invalid = true;
}

// ---- The window surface (window_surface.h) -------------------------------------------------

bool LockClientPixels(HWND window, ClientPixels* out) {
    WindowObject* w = LiveWindow(window);
    if (!w || !out || w->minimized) return false;
    SDL_Surface* canvas = Canvas(w);
    const int strip = StripHeight(w);
    if (!canvas || canvas->h <= strip || canvas->w <= 0) return false;
    SDL_assert(canvas->format->BytesPerPixel == 4 && "the canvas is XRGB8888");
    out->pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + strip * canvas->pitch);
    out->width = canvas->w;
    out->height = canvas->h - strip;
    out->stride = canvas->pitch;
    return true;
}

void PresentWindow(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w || w->minimized) return;
    SDL_Surface* canvas = Canvas(w);
    if (!canvas) return;
    MenuPaint(w, canvas);
    ShowCanvas(w);
}
