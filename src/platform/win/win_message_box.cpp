// The modal message box: its own small window, owned by (modal for) the main
// window, titled with the caption, with the information icon, the text lines
// (long lines wrapped at word boundaries) and an OK button that Enter, Space,
// Esc, a click or the box's close button press. While it is open its nested loop
// keeps dispatching the queue to the window procedure (so the game behind it
// keeps painting); the owner receives no mouse or key input meanwhile.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/win_ui_draw.h"

namespace {
// Shows one modal box at a time and blocks in MessageBoxW until it is dismissed. Layout wraps the
// text and fixes the box size, which must happen before the window is placed and created; Paint,
// ButtonRect and OnButton then work from the same measurements. All state sits in g_box. While the
// nested loop runs, BoxHandleEvent claims input and turns it into repaints or a PressOk, which
// merely sets a flag; the loop watches that flag, and MessageBoxW alone destroys the window and
// resets the state.
constexpr double kTextPixels = 15.0;
constexpr double kLineHeight = 21.0;
constexpr double kMaxTextWidth = 560.0;     // lines wrap at this width
constexpr double kMargin = 24.0;
constexpr double kIconSize = 32.0;
constexpr double kIconGap = 16.0;
constexpr double kFooterHeight = 52.0;
constexpr double kButtonWidth = 92.0;
constexpr double kButtonHeight = 28.0;
constexpr double kButtonRightMargin = 14.0;
constexpr double kMinBoxWidth = 300.0;
constexpr double kTextAscent = 15.0;        // baseline below a line's top
constexpr double kFocusRingWidth = 2.0;
constexpr double kIconDotRadius = 2.3;
constexpr double kIconStemWidth = 4.0;

// The two flags differ: open says that the box exists and claims input, closed asks the nested
// loop to end. Assigning a fresh Box resets everything, so no hover or press state carries over to
// the next box.
struct Box {
    bool open = false;
    bool closed = false;
    WindowObject* owner = nullptr;
    SDL_Window* sdl = nullptr;
    Uint32 sdlId = 0;
    std::vector<std::string> lines;  // after wrapping
    // These are the units the window is created with. On a high-density display the surface can be
    // larger, and Paint scales up to it.
    int width = 0, height = 0;       // pixels
    bool buttonHot = false;
    bool buttonPressed = false;
};

Box g_box;

// The result has at least one entry: empty text gives one empty line, and a trailing newline adds
// an empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Wraps one line at spaces so that no piece is wider than the text column
// (a single word wider than the column stays whole).
void WrapLine(cairo_t* cr, const std::string& line, std::vector<std::string>* out) {
    // A line that fits is kept exactly as it is, leading spaces included; the word loop below
    // would drop those.
    if (ui::TextWidth(cr, line) <= kMaxTextWidth) {
        out->push_back(line);
        return;
    }
    std::string current;
    size_t start = 0;
    // The test is <= so that a line ending in a space still yields its last, empty word.
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(start, end - start);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // Without the check for an empty current, a first word wider than the column would push an
        // empty line ahead of itself.
        if (!current.empty() && ui::TextWidth(cr, candidate) > kMaxTextWidth) {
            out->push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        start = end + 1;
    }
    out->push_back(current);
}

// Measures with a context of its own because no window exists yet. The font must match the one
// Paint selects, or the wrapped lines would not fit the space reserved here.
void Layout(const std::string& text) {
    cairo_t* cr = ui::MeasuringContext();
    ui::SetUiFont(cr, kTextPixels);
    g_box.lines.clear();
    for (const std::string& line : SplitLines(text)) WrapLine(cr, line, &g_box.lines);
    double widest = 0;
    for (const std::string& line : g_box.lines) widest = std::max(widest, ui::TextWidth(cr, line));
    cairo_destroy(cr);
    const double textHeight = kLineHeight * static_cast<double>(g_box.lines.size());
    // With the widest line at 100 the sum is 24 + 32 + 16 + 100 + 24 = 196, so the minimum of 300
    // applies; a full 560 column gives 656.
    g_box.width = static_cast<int>(std::ceil(std::max(kMinBoxWidth, kMargin + kIconSize + kIconGap + widest + kMargin)));
    // One line is shorter than the icon, so the height is 24 + 32 + 24 + 52 = 132. Three lines
    // take 63 and give 163.
    g_box.height = static_cast<int>(std::ceil(kMargin + std::max(kIconSize, textHeight) + kMargin + kFooterHeight));
}

// Painting and hit testing both take the button's place from here, so they cannot drift apart. In
// a 300 by 132 box its corner is at x = 194, y = 92.
void ButtonRect(double* x, double* y) {
    *x = g_box.width - kButtonRightMargin - kButtonWidth;
    *y = g_box.height - kFooterHeight + (kFooterHeight - kButtonHeight) / 2;
}

bool OnButton(int px, int py) {
    double x = 0, y = 0;
    ButtonRect(&x, &y);
    return px >= x && px < x + kButtonWidth && py >= y && py < y + kButtonHeight;
}

void PaintInformationIcon(cairo_t* cr, double x, double y) {
    const double r = kIconSize / 2;
    ui::SetColour(cr, ui::kAccent);
    cairo_arc(cr, x + r, y + r, r, 0, 2 * M_PI);
    cairo_fill(cr);
    ui::SetColour(cr, 0xFFFFFF);
    cairo_arc(cr, x + r, y + r * 0.55, kIconDotRadius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, x + r - kIconStemWidth / 2, y + r * 0.85, kIconStemWidth, r * 0.85);
    cairo_fill(cr);
}

void Paint() {
    // Fetched anew for each paint, since SDL can replace a window's surface when the window
    // changes size.
    SDL_Surface* surface = SDL_GetWindowSurface(g_box.sdl);
    if (!surface) return;
    const Uint32 format = surface->format->format;
    SDL_Surface* canvas = surface;
    // Cairo draws straight into these two formats. For others it draws on a temporary 32-bit
    // canvas, which the blit at the end converts.
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888)
        canvas = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!canvas) return;
    cairo_t* cr = ui::CairoOnSurface(canvas);
    // A surface 600 wide for a box 300 wide gives scale 2; everything below can then use layout
    // units.
    const double scale = static_cast<double>(canvas->w) / std::max(g_box.width, 1);
    cairo_scale(cr, scale, scale);
    ui::SetColour(cr, ui::kBoxBackground);
    cairo_paint(cr);
    ui::SetColour(cr, ui::kBoxFooter);
    cairo_rectangle(cr, 0, g_box.height - kFooterHeight, g_box.width, kFooterHeight);
    cairo_fill(cr);

    PaintInformationIcon(cr, kMargin, kMargin);
    ui::SetUiFont(cr, kTextPixels);
    ui::SetColour(cr, ui::kText);
    const double textX = kMargin + kIconSize + kIconGap;
    const double textHeight = kLineHeight * static_cast<double>(g_box.lines.size());
    // Text shorter than the icon is centred against it: one line starts (32 - 21) / 2 = 5.5 lower.
    // From two lines on, the offset is held at 0 and the text starts at the margin.
    const double textTop = kMargin + std::max(0.0, (kIconSize - textHeight) / 2);
    for (size_t i = 0; i < g_box.lines.size(); ++i)
        ui::DrawText(cr, textX, textTop + kTextAscent + kLineHeight * static_cast<double>(i), g_box.lines[i]);

    double bx = 0, by = 0;
    ButtonRect(&bx, &by);
    const unsigned fill = g_box.buttonPressed ? ui::kButtonPressedFill
                          : g_box.buttonHot   ? ui::kButtonHotFill
                                              : ui::kButtonFill;
    ui::FillFramedRect(cr, bx, by, kButtonWidth, kButtonHeight, fill, ui::kButtonBorder);
    // The default button carries the focus ring: Enter presses it.
    ui::SetColour(cr, ui::kAccent);
    cairo_set_line_width(cr, kFocusRingWidth);
    // Cairo centres a stroke on its path, so the path is inset by half the ring's width to keep
    // the ring inside the button.
    cairo_rectangle(cr, bx + kFocusRingWidth / 2, by + kFocusRingWidth / 2, kButtonWidth - kFocusRingWidth,
                    kButtonHeight - kFocusRingWidth);
    cairo_stroke(cr);
    ui::SetColour(cr, ui::kText);
    const std::string label = "OK";
    ui::DrawText(cr, bx + (kButtonWidth - ui::TextWidth(cr, label)) / 2, by + kButtonHeight / 2 + 5, label);
    ui::FinishCairo(cr);
    if (canvas != surface) {
        SDL_BlitSurface(canvas, nullptr, surface, nullptr);
        SDL_FreeSurface(canvas);
    }
    SDL_UpdateWindowSurface(g_box.sdl);
}

void PlaceOverOwner(int* x, int* y) {
    *x = *y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    if (!g_box.owner) return;
    int ox = 0, oy = 0, ow = 0, oh = 0;
    SDL_GetWindowPosition(g_box.owner->sdl, &ox, &oy);
    SDL_GetWindowSize(g_box.owner->sdl, &ow, &oh);
    *x = ox + (ow - g_box.width) / 2;
    *y = oy + (oh - g_box.height) / 2;
}

// Trace text with line breaks, backslashes and quotes escaped, on one line.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Only asks for closing. The window stays valid until the nested loop has ended, so an event
// handler may still paint after this.
void PressOk() {
    g_box.closed = true;
    DialogTrace("message box ok");
}

void HandleBoxMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        const bool hot = OnButton(e.motion.x, e.motion.y);
        if (hot != g_box.buttonHot) {
            g_box.buttonHot = hot;
            Paint();
        }
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        g_box.buttonPressed = OnButton(e.button.x, e.button.y);
        if (g_box.buttonPressed) Paint();
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        // A click needs both the press and the release on the button; dragging off before letting
        // go cancels it.
        const bool click = g_box.buttonPressed && OnButton(e.button.x, e.button.y);
        g_box.buttonPressed = false;
        if (click) {
            PressOk();
        } else {
            Paint();
        }
    }
}

// The default branch reads the wheel member of the event union, so callers may pass only the four
// mouse event types.
Uint32 MouseWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        default: return e.wheel.windowID;
    }
}
}  // namespace

bool BoxIsOpen() { return g_box.open; }

// True means the event is used up and must not reach the owner; false lets the caller handle it as
// usual.
bool BoxHandleEvent(const SDL_Event& e) {
    if (!g_box.open) return false;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.windowID != g_box.sdlId) return false;  // the owner's window events go on as usual
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) PressOk();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Paint();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && g_box.buttonHot) {
                g_box.buttonHot = false;
                Paint();
            }
            return true;
        case SDL_KEYDOWN: {
            // Keys meant for the owner belong to the box while it is open.
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool altF4 = sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT);
            if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE || sym == SDLK_ESCAPE || altF4) PressOk();
            return true;
        }
        case SDL_KEYUP:
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            // Mouse events over other windows are swallowed without effect, which is what makes
            // the box modal even where the window system does not enforce it.
            if (MouseWindowId(e) == g_box.sdlId) HandleBoxMouse(e);
            return true;  // the owner is disabled while the box is open
        default:
            return false;
    }
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT) {
    // The nested loop dispatches to the window procedure, which could call this again; a second
    // box would overwrite g_box, so it is refused with 0.
    if (g_box.open || !EnsureVideo()) return 0;
    WindowObject* ownerWindow = LiveWindow(owner);
    if (ownerWindow) MenuCancel(ownerWindow);
    const std::string utf8Text = WideToUtf8(text);
    const std::string utf8Caption = WideToUtf8(caption);

    g_box = Box{};
    g_box.owner = ownerWindow;
    Layout(utf8Text);
    int x = 0, y = 0;
    PlaceOverOwner(&x, &y);
    // Created hidden, so that the modal link and icon are in place before it appears.
    g_box.sdl = SDL_CreateWindow(utf8Caption.c_str(), x, y, g_box.width, g_box.height,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SKIP_TASKBAR);
    if (!g_box.sdl) return 0;
    g_box.sdlId = SDL_GetWindowID(g_box.sdl);
    if (ownerWindow) {
        SDL_SetWindowModalFor(g_box.sdl, ownerWindow->sdl);  // X11 only; elsewhere the box is merely on top
        if (ownerWindow->icon)
            if (SDL_Surface* icon = IconToSurface(ownerWindow->icon)) {
                SDL_SetWindowIcon(g_box.sdl, icon);
                SDL_FreeSurface(icon);
            }
    }
    g_box.open = true;
    SetCursorSuspended(true);
    DialogTrace("message box caption=\"%s\"", Escaped(utf8Caption).c_str());
    DialogTrace("message box text=\"%s\"", Escaped(utf8Text).c_str());
    SDL_ShowWindow(g_box.sdl);
    SDL_RaiseWindow(g_box.sdl);
    Paint();

    // The nested loop: everything queued still reaches the window procedure.
    MSG msg;
    while (!g_box.closed) {
        // Pressing OK queues no message, so the closed flag is passed as the stop flag;
        // NextMessage checks it after translating events and returns a negative value.
        const int got = NextMessage(&msg, true, &g_box.closed);
        if (got == 0) {
            // NextMessage cleared the pending quit when it reported it, so it has to be posted
            // again.
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave WM_QUIT for the outer loop
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // Looks the handle up again, because the dispatched message may have destroyed the owner;
        // from then on ownerWindow must not be dereferenced.
        if (ownerWindow && !LiveWindow(owner)) break;  // the owner went away: its box goes with it
    }

    SDL_DestroyWindow(g_box.sdl);
    // Clears open as well, so input reaches the owner again.
    g_box = Box{};
    SetCursorSuspended(false);
    if (WindowObject* w = LiveWindow(owner)) {
        SDL_RaiseWindow(w->sdl);  // focus returns to the owner
        InvalidateRect(owner, nullptr, FALSE);
    }
    DialogTrace("message box closed");
    return IDOK;
}
