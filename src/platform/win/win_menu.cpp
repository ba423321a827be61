// The drawn menu bar: a strip above the client area with the top-level items,
// a drop-down for a popup item with radio marks, hover and open highlights, and
// keyboard access (F10, Alt+mnemonic, arrows, Enter, Esc, item letters).
//
// Opening sends WM_ENTERMENULOOP; while open, the menu takes all mouse and key
// input of the window; closing sends WM_EXITMENULOOP and then, if an item was
// chosen, posts WM_COMMAND with its id (so the command arrives after the loop
// has ended, as on the desktop).
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/win_ui_draw.h"

namespace {
// The sizes used by BarLayout and PopupBox drive both hit testing and painting, so changing one
// moves an item's drawing and its clickable area together.
constexpr double kFontPixels = 14.0;
constexpr double kBarLeftMargin = 4.0;
constexpr double kBarItemPadding = 9.0;     // left and right of a bar item's label
constexpr double kBarItemInset = 2.0;       // highlight inset from the strip's top and bottom
constexpr double kBarBaseline = 17.5;
constexpr double kPopupItemHeight = 28.0;
constexpr double kPopupPadding = 4.0;       // above the first and below the last item
constexpr double kPopupGutter = 34.0;       // room for the radio mark
constexpr double kPopupRightPadding = 28.0;
constexpr double kPopupMinWidth = 180.0;
constexpr double kPopupBaselineOffset = 18.5;
constexpr double kRadioRadius = 3.5;
constexpr double kRadioCentreX = 17.0;
constexpr double kShadowOffset = 3.0;
// Must stay below every valid index: the `< 0` tests and the `index > current` search in NextOf
// depend on it.
constexpr int kNone = -1;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    // The right and bottom edges are excluded, so a point on the border between two touching boxes
    // belongs to just one of them.
    bool Contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A non-null `window` is what makes the menu open. Enter and Leave replace the whole record, so no
// highlight or button state carries over from one opening to the next.
struct MenuLoop {
    WindowObject* window = nullptr;  // the window whose menu is open, or null
    bool keyboard = false;           // opened or driven by keys: mnemonics are underlined
    int barIndex = kNone;            // highlighted top-level item
    bool dropped = false;            // the highlighted popup item shows its drop-down
    int popupIndex = kNone;          // highlighted drop-down item
    bool buttonDown = false;         // the left button went down inside the menu
};

MenuLoop g_loop;
WindowObject* g_hoverWindow = nullptr;  // hover highlight while the menu is closed
int g_hoverIndex = kNone;

// Returns one box per item in item order, so an index into the result is also an index into
// `menu.items`. Nothing is cached; each call measures the labels again.
std::vector<Box> BarLayout(const MenuObject& menu) {
    cairo_t* cr = ui::MeasuringContext();
    ui::SetUiFont(cr, kFontPixels);
    std::vector<Box> boxes;
    double x = kBarLeftMargin;
    for (const MenuItem& item : menu.items) {
        // Rounding up keeps the item edges on whole pixels. A label 40.3 wide gives 40.3 + 18 =
        // 58.3, so 59: the first item spans 4 to 63 and the next starts at 63.
        const double w = std::ceil(ui::TextWidth(cr, item.label) + 2 * kBarItemPadding);
        boxes.push_back({x, kBarItemInset, w, kMenuBarHeight - 2 * kBarItemInset});
        x += w;
    }
    cairo_destroy(cr);
    return boxes;
}

// The drop-down of bar item `index`, in window pixels.
Box PopupBox(const WindowObject* w, const MenuObject& popup, const Box& barItem) {
    cairo_t* cr = ui::MeasuringContext();
    ui::SetUiFont(cr, kFontPixels);
    double widest = 0;
    for (const MenuItem& item : popup.items) widest = std::max(widest, ui::TextWidth(cr, item.label));
    cairo_destroy(cr);
    Box box;
    // With a widest label of 100 the sum is 34 + 100 + 28 = 162, so the minimum of 180 applies; a
    // label of 150 gives 212.
    box.w = std::max(kPopupMinWidth, std::ceil(kPopupGutter + widest + kPopupRightPadding));
    box.h = 2 * kPopupPadding + kPopupItemHeight * static_cast<double>(popup.items.size());
    int windowWidth = 0, windowHeight = 0;
    WindowPixelSize(w, &windowWidth, &windowHeight);
    // Slides the drop-down left when it would pass the right edge: an item at 300 in a window 400
    // wide with a box of 180 gives 220. The outer max pins it to the left edge when the window is
    // narrower than the box.
    box.x = std::max(0.0, std::min(barItem.x, windowWidth - box.w));
    box.y = kMenuBarHeight;
    return box;
}

// Gives null for a null window, a window without a menu and any index out of range, kNone
// included, so callers may pass a highlight index unchecked. The pointer refers into the menu's
// own item list.
const MenuItem* BarItem(const WindowObject* w, int index) {
    if (!w || !w->menu || index < 0 || index >= static_cast<int>(w->menu->items.size())) return nullptr;
    return &w->menu->items[static_cast<size_t>(index)];
}

// A non-null result also proves that the loop's window, its menu and `barIndex` are valid, which
// callers rely on when they index the layout with `barIndex`.
const MenuObject* OpenPopup() {
    const MenuItem* item = BarItem(g_loop.window, g_loop.barIndex);
    return g_loop.dropped && item && item->popup ? item->popup.get() : nullptr;
}

int HitBar(const WindowObject* w, double x, double y) {
    // The whole strip height counts as the item, including the inset rows above and below its
    // highlight; only x is compared with the boxes. The window must have a menu.
    if (y < 0 || y >= kMenuBarHeight) return kNone;
    const std::vector<Box> boxes = BarLayout(*w->menu);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (x >= boxes[i].x && x < boxes[i].x + boxes[i].w) return static_cast<int>(i);
    return kNone;
}

// `inside` is reported apart from the item because the padding above the first and below the last
// item belongs to the drop-down but hits no item.
int HitPopup(double x, double y, bool* inside) {
    *inside = false;
    const MenuObject* popup = OpenPopup();
    if (!popup) return kNone;
    const Box box = PopupBox(g_loop.window, *popup, BarLayout(*g_loop.window->menu)[g_loop.barIndex]);
    if (!box.Contains(x, y)) return kNone;
    *inside = true;
    // The floor matters above the first item. With the box at 26, y = 57 gives 27 / 28, so item 0,
    // while y = 28 gives -2 / 28, which floors to -1; plain truncation would make that item 0.
    const int index = static_cast<int>(std::floor((y - box.y - kPopupPadding) / kPopupItemHeight));
    return index >= 0 && index < static_cast<int>(popup->items.size()) ? index : kNone;
}

// The loop is marked open before the message goes out, so the window procedure already sees an
// open menu. It runs inside this call and may close the menu again, so callers check
// `g_loop.window` before they select anything.
void Enter(WindowObject* w, bool keyboard) {
    g_hoverWindow = nullptr;
    g_hoverIndex = kNone;
    g_loop = MenuLoop{};
    g_loop.window = w;
    g_loop.keyboard = keyboard;
    SetCursorSuspended(true);
    DialogTrace("menu enter");
    SendMessageW(w, WM_ENTERMENULOOP, FALSE, 0);
}

// Ends the loop; a non-zero command is posted after WM_EXITMENULOOP.
void Leave(UINT command) {
    // Kept in a local because the loop record is cleared before the messages are sent.
    WindowObject* w = g_loop.window;
    if (!w) return;
    // Clearing first means that a MenuCancel made from the WM_EXITMENULOOP handler finds no open
    // menu, and the exit message is not sent twice.
    g_loop = MenuLoop{};
    SetCursorSuspended(false);
    InvalidateRect(w, nullptr, FALSE);  // the drop-down covered part of the client area
    DialogTrace("menu exit");
    SendMessageW(w, WM_EXITMENULOOP, FALSE, 0);
    // The exit handler may have destroyed the window, so it is looked up again before use. A
    // command of 0 means that nothing was chosen.
    if (command && LiveWindow(w)) {
        DialogTrace("menu command %u", command);
        PostMessageW(w, WM_COMMAND, MAKELONG(static_cast<WORD>(command), 0), 0);
    }
    if (LiveWindow(w)) RefreshMenuStrip(w);
}

void Refresh() {
    if (g_loop.window) RefreshMenuStrip(g_loop.window);
}

void TracePopupLayout() {
    if (!DialogTraceOn()) return;
    const MenuItem* item = BarItem(g_loop.window, g_loop.barIndex);
    // Needs a highlighted item that has a popup, since neither is checked here; SelectBar calls
    // this only once `dropped` is true.
    const Box box = PopupBox(g_loop.window, *item->popup, BarLayout(*g_loop.window->menu)[g_loop.barIndex]);
    for (size_t i = 0; i < item->popup->items.size(); ++i) {
        // The half step finds the middle of the row: item 0 is centred at 26 + 4 + 14 = 44 and
        // item 1 at 72.
        const double centreY = box.y + kPopupPadding + kPopupItemHeight * (static_cast<double>(i) + 0.5);
        DialogTrace("menu popup item %zu centre=%d,%d \"%s\"", i, static_cast<int>(box.x + box.w / 2),
                    static_cast<int>(centreY), item->popup->items[i].label.c_str());
    }
}

// Highlights bar item `index`; with `drop`, shows its drop-down if it has one.
void SelectBar(int index, bool drop, int popupIndex) {
    // Read before the index changes, so selecting an item whose drop-down already shows does not
    // trace its layout again.
    const bool wasShowing = g_loop.dropped && g_loop.barIndex == index;
    g_loop.barIndex = index;
    const MenuItem* item = BarItem(g_loop.window, index);
    // Stays false for a plain item even when a drop was asked for, so `dropped` implies that the
    // highlighted item has a popup.
    g_loop.dropped = drop && item && item->popup;
    g_loop.popupIndex = g_loop.dropped ? popupIndex : kNone;
    if (g_loop.dropped && !wasShowing) TracePopupLayout();
}

// Enter on a bar item: drop its popup, or choose it.
void ActivateBar(int index) {
    const MenuItem* item = BarItem(g_loop.window, index);
    if (!item) return;
    if (item->popup) {
        // Highlights the first entry, so that the keyboard has a place to start; the mouse paths
        // pass kNone and let the pointer decide.
        SelectBar(index, true, 0);
        Refresh();
    } else {
        Leave(item->id);
    }
}

// The items of `menu` answering to character `c`: those with that mnemonic, or,
// where no item has it, those without a mnemonic that start with it.
std::vector<int> ItemsForCharacter(const MenuObject& menu, char32_t c) {
    // `c` must be lower case, as stored mnemonics are. The result is in ascending order, which
    // NextOf needs.
    std::vector<int> found;
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].mnemonic == c) found.push_back(static_cast<int>(i));
    if (!found.empty()) return found;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        // An empty label yields the terminating zero here, which equals no letter or digit. The
        // unsigned type keeps std::tolower within its valid range, and the 0x80 test below skips
        // labels that start with a multi-byte UTF-8 character.
        const unsigned char first = static_cast<unsigned char>(item.label[0]);
        if (item.mnemonicIndex < 0 && first < 0x80 && static_cast<char32_t>(std::tolower(first)) == c)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

// Among several items sharing a character, the one after `current` (wrapping).
int NextOf(const std::vector<int>& items, int current) {
    // `items` must be ascending and not empty. For {1, 3}, a current 1 gives 3, a current 3 wraps
    // to 1, and kNone gives 1.
    for (int index : items)
        if (index > current) return index;
    return items.front();
}

// A character key on the bar: a unique item is activated, shared ones take turns being highlighted.
void BarCharacter(char32_t c) {
    const std::vector<int> items = ItemsForCharacter(*g_loop.window->menu, c);
    if (items.empty()) return;
    if (items.size() == 1) {
        ActivateBar(items.front());
        return;
    }
    // Shared letters only move the highlight and close any drop-down; Enter or Down then activates
    // the item.
    SelectBar(NextOf(items, g_loop.barIndex), false, kNone);
    Refresh();
}

char32_t CharacterOfKey(SDL_Keycode sym) {
    // SDL key codes for letters and digits equal their lower-case ASCII values, so the code can be
    // used directly as a character.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) return static_cast<char32_t>(sym);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char32_t>('1' + (sym - SDLK_KP_1));
    return 0;
}

void HandleKey(const SDL_KeyboardEvent& e) {
    // Key releases have no effect here, though MenuHandleEvent still reports them as consumed.
    if (e.type != SDL_KEYDOWN) return;
    // Any key press turns the mnemonic underlines on, even in a menu opened by mouse; they appear
    // with the next repaint.
    g_loop.keyboard = true;
    // At least 1 on opening, because both callers of Enter require an item; the arrow keys divide
    // by it.
    const int barCount = static_cast<int>(g_loop.window->menu->items.size());
    const MenuObject* popup = OpenPopup();
    switch (e.keysym.sym) {
        case SDLK_ESCAPE:
            // Esc works in two steps: the first press closes the drop-down and keeps the bar item
            // highlighted, the second leaves the menu.
            if (popup) {
                g_loop.dropped = false;
                g_loop.popupIndex = kNone;
                Refresh();
            } else {
                Leave(0);
            }
            return;
        case SDLK_F10:
        case SDLK_LALT:
        case SDLK_RALT:
            // The key that opened the menu may still be held, and its repeats would close the menu
            // at once.
            if (!e.repeat) Leave(0);
            return;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            const int step = e.keysym.sym == SDLK_LEFT ? -1 : 1;
            const int start = g_loop.barIndex < 0 ? 0 : g_loop.barIndex;
            // Adding the count keeps the sum from going negative: with 3 items, Left from 0 gives
            // (0 - 1 + 3) % 3 = 2. A showing drop-down carries over to the new item, unless that
            // item has none.
            SelectBar((start + step + barCount) % barCount, popup != nullptr, 0);
            Refresh();
            return;
        }
        case SDLK_DOWN:
        case SDLK_UP: {
            if (!popup) {
                if (e.keysym.sym == SDLK_DOWN) ActivateBar(std::max(g_loop.barIndex, 0));
                return;
            }
            const int count = static_cast<int>(popup->items.size());
            const int step = e.keysym.sym == SDLK_UP ? -1 : 1;
            // With nothing highlighted, the start lies just outside the list, so Down lands on the
            // first item and Up on the last.
            const int from = g_loop.popupIndex < 0 ? (step > 0 ? -1 : count) : g_loop.popupIndex;
            // The remainder of a negative number is negative in C++, hence the second addition: Up
            // from 0 with 3 items gives -1, then 2.
            g_loop.popupIndex = ((from + step) % count + count) % count;
            Refresh();
            return;
        }
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (popup) {
                // The id is read before Leave runs, so it does not matter what the exit handler
                // does to the menu. With no item highlighted the key is ignored and the menu stays
                // open.
                if (g_loop.popupIndex >= 0) Leave(popup->items[static_cast<size_t>(g_loop.popupIndex)].id);
            } else {
                ActivateBar(std::max(g_loop.barIndex, 0));
            }
            return;
        default:
            break;
    }
    const char32_t c = CharacterOfKey(e.keysym.sym);
    if (!c) return;
    if (!popup) {
        BarCharacter(c);
        return;
    }
    const std::vector<int> items = ItemsForCharacter(*popup, c);
    // In a drop-down a letter that fits one item chooses it at once, while a shared letter only
    // moves the highlight.
    if (items.size() == 1) {
        Leave(popup->items[static_cast<size_t>(items.front())].id);
    } else if (!items.empty()) {
        g_loop.popupIndex = NextOf(items, g_loop.popupIndex);
        Refresh();
    }
}

void HandleMouse(const SDL_Event& e) {
    WindowObject* w = g_loop.window;
    const float scale = PixelScale(w);
    int ex = 0, ey = 0;
    if (e.type == SDL_MOUSEMOTION) {
        ex = e.motion.x;
        ey = e.motion.y;
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        ex = e.button.x;
        ey = e.button.y;
    } else {
        return;  // the wheel does nothing in the menu
    }
    // Events arrive in SDL window coordinates but the layout is in physical pixels: at a scale of
    // 2, an event at 30 is tested at 60.
    const double x = ex * scale, y = ey * scale;
    bool inPopup = false;
    const int popupHit = HitPopup(x, y, &inPopup);
    const int barHit = inPopup ? kNone : HitBar(w, x, y);

    if (e.type == SDL_MOUSEMOTION) {
        // Motion events come in quick succession, so the old state is kept and the strip is
        // repainted only when a highlight really changed.
        const MenuLoop before = g_loop;
        if (barHit != kNone && barHit != g_loop.barIndex) {
            SelectBar(barHit, g_loop.dropped || g_loop.buttonDown, kNone);  // an open menu follows the pointer
        } else if (OpenPopup()) {
            // Becomes kNone when the pointer is over the padding or outside the drop-down, which
            // clears the highlight. The bar highlight stays where it was.
            g_loop.popupIndex = popupHit;
        }
        if (before.barIndex != g_loop.barIndex || before.dropped != g_loop.dropped ||
            before.popupIndex != g_loop.popupIndex)
            Refresh();
        return;
    }
    // Other buttons are consumed without effect and do not close the menu.
    if (e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (inPopup) {
            g_loop.buttonDown = true;
        } else if (barHit != kNone) {
            if (barHit == g_loop.barIndex && g_loop.dropped) {
                Leave(0);  // a click on the open item closes its menu
                return;
            }
            g_loop.buttonDown = true;
            SelectBar(barHit, true, kNone);
            Refresh();
        } else {
            Leave(0);  // a click elsewhere closes the menu and is used up
        }
        return;
    }
    // Button up.
    const bool wasDown = g_loop.buttonDown;
    // Cleared on every left release, wherever it lands; the old value tells whether the press
    // began in the menu.
    g_loop.buttonDown = false;
    if (inPopup) {
        // A release on an item chooses it both after a click there and after dragging down from
        // the bar. A release on the padding leaves the menu open.
        if (popupHit != kNone) Leave(OpenPopup()->items[static_cast<size_t>(popupHit)].id);
    } else if (barHit != kNone && barHit == g_loop.barIndex && wasDown) {
        // Plain items are chosen on release, not on press. For a popup item nothing happens here,
        // so a simple click leaves its drop-down open.
        const MenuItem* item = BarItem(w, barHit);
        if (item && !item->popup) Leave(item->id);
    } else if (!OpenPopup()) {
        Leave(0);  // pressed on a plain item and released elsewhere
    }
}

void PaintPopup(cairo_t* cr, const WindowObject* w, const MenuObject& popup, const Box& barItem) {
    const Box box = PopupBox(w, popup, barItem);
    // The shadow goes first, so that the box covers all of it but the offset edges at the right
    // and bottom.
    ui::SetColour(cr, ui::kShadow, ui::kShadowAlpha);
    cairo_rectangle(cr, box.x + kShadowOffset, box.y + kShadowOffset, box.w, box.h);
    cairo_fill(cr);
    ui::FillFramedRect(cr, box.x, box.y, box.w, box.h, ui::kPopupBackground, ui::kPopupBorder);
    for (size_t i = 0; i < popup.items.size(); ++i) {
        const MenuItem& item = popup.items[i];
        // Must use the same row arithmetic as HitPopup, or the highlight would not match the item
        // under the pointer. Item 1 starts at 26 + 4 + 28 = 58.
        const double top = box.y + kPopupPadding + kPopupItemHeight * static_cast<double>(i);
        if (static_cast<int>(i) == g_loop.popupIndex)
            ui::FillFramedRect(cr, box.x + 2, top, box.w - 4, kPopupItemHeight, ui::kOpenFill, ui::kOpenBorder);
        ui::SetColour(cr, ui::kText);
        if (item.radioChecked) {
            cairo_arc(cr, box.x + kRadioCentreX, top + kPopupItemHeight / 2, kRadioRadius, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        const double baseline = top + kPopupBaselineOffset;
        ui::DrawText(cr, box.x + kPopupGutter, baseline, item.label);
        if (g_loop.keyboard) ui::UnderlineCharacter(cr, box.x + kPopupGutter, baseline, item.label, item.mnemonicIndex);
    }
}
}  // namespace

bool MenuIsOpen() { return g_loop.window != nullptr; }

bool MenuHandleEvent(WindowObject* w, const SDL_Event& event) {
    if (!g_loop.window) return false;
    if (w != g_loop.window) return true;  // other windows get no input while a menu is open
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        HandleKey(event.key);
    } else {
        HandleMouse(event);
    }
    // Consumed even when the handler ignored the event or has just closed the menu, so the window
    // does not also act on that input.
    return true;
}

bool MenuOnSysKey(WindowObject* w, WPARAM vk, LPARAM keyData) {
    // False lets the caller go on with its default handling. Auto-repeat is refused so that a held
    // key does not reopen a menu that was just closed.
    if (g_loop.window || !w->menu || w->menu->items.empty() || (keyData & KEY_REPEAT_BIT)) return false;
    if (vk == VK_F10) {
        Enter(w, true);
        // The WM_ENTERMENULOOP handler may have closed the menu, in which case nothing is
        // selected, but the key still counts as handled.
        if (g_loop.window == w) {
            SelectBar(0, false, kNone);
            Refresh();
        }
        return true;
    }
    // Bit 29 of a key message's lParam is set while Alt is held.
    const bool alt = (keyData & (LPARAM(1) << 29)) != 0;
    const bool letterOrDigit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (!alt || !letterOrDigit) return false;
    // Virtual key codes for letters are upper-case ASCII, while mnemonics are stored in lower
    // case.
    const char32_t c = static_cast<char32_t>(std::tolower(static_cast<int>(vk)));
    bool known = false;
    // Only real mnemonics open the menu from outside; the first-letter match in ItemsForCharacter
    // works only once it is open.
    for (const MenuItem& item : w->menu->items) known = known || item.mnemonic == c;
    if (!known) return false;
    Enter(w, true);
    if (g_loop.window == w) BarCharacter(c);
    return true;
}

void MenuOnStripMouse(WindowObject* w, UINT message, int x) {
    if (g_loop.window || !w->menu) return;
    // Only x is known, so the middle row of the strip is passed to satisfy the height test.
    const int hit = HitBar(w, x, kMenuBarHeight / 2);
    if (message == WM_NCMOUSEMOVE) {
        // Avoids a repaint for each movement within the same item, or within the empty part of the
        // strip.
        if (g_hoverWindow == w && g_hoverIndex == hit) return;
        g_hoverWindow = w;
        g_hoverIndex = hit;
        RefreshMenuStrip(w);
    } else if (message == WM_NCLBUTTONDOWN && hit != kNone) {
        Enter(w, false);
        if (g_loop.window != w) return;
        // Treats the press that opened the menu as begun inside it, so releasing on a plain item
        // chooses it and dragging along the bar opens the other drop-downs.
        g_loop.buttonDown = true;
        SelectBar(hit, true, kNone);
        Refresh();
    }
}

void MenuOnMouseLeave(WindowObject* w) {
    if (g_hoverWindow != w || g_hoverIndex == kNone) return;
    g_hoverIndex = kNone;
    RefreshMenuStrip(w);
}

void MenuCancel(WindowObject* w) {
    // Drops the pointer as well as the index, so no hover record outlives a window that is being
    // destroyed.
    if (g_hoverWindow == w) {
        g_hoverWindow = nullptr;
        g_hoverIndex = kNone;
    }
    if (g_loop.window == w) Leave(0);
}

void MenuPaint(WindowObject* w, SDL_Surface* surface) {
    if (!w->menu || surface->h < kMenuBarHeight) return;
    // All early returns come before the drawing context is created, so each context made here
    // reaches FinishCairo.
    if (w->fullscreen && g_loop.window != w) return;  // fullscreen: the strip shows only while the menu is open
    cairo_t* cr = ui::CairoOnSurface(surface);
    ui::SetColour(cr, ui::kBarBackground);
    // Fills rows 0 to 24; the separator takes row 25, the last one of the strip.
    cairo_rectangle(cr, 0, 0, surface->w, kMenuBarHeight - 1);
    cairo_fill(cr);
    ui::SetColour(cr, ui::kBarSeparator);
    cairo_rectangle(cr, 0, kMenuBarHeight - 1, surface->w, 1);
    cairo_fill(cr);

    ui::SetUiFont(cr, kFontPixels);
    const std::vector<Box> boxes = BarLayout(*w->menu);
    const bool open = g_loop.window == w;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const MenuItem& item = w->menu->items[i];
        const Box& b = boxes[i];
        const int index = static_cast<int>(i);
        if (open && index == g_loop.barIndex) {
            // A held button counts as pressed too, so a plain item, which never drops anything,
            // still shows that it is being clicked.
            const bool pressed = g_loop.dropped || g_loop.buttonDown;
            ui::FillFramedRect(cr, b.x, b.y, b.w, b.h, pressed ? ui::kOpenFill : ui::kHotFill,
                               pressed ? ui::kOpenBorder : ui::kHotBorder);
        } else if (!open && g_hoverWindow == w && index == g_hoverIndex) {
            ui::FillFramedRect(cr, b.x, b.y, b.w, b.h, ui::kHotFill, ui::kHotBorder);
        }
        ui::SetColour(cr, ui::kText);
        ui::DrawText(cr, b.x + kBarItemPadding, kBarBaseline, item.label);
        if (open && g_loop.keyboard)
            ui::UnderlineCharacter(cr, b.x + kBarItemPadding, kBarBaseline, item.label, item.mnemonicIndex);
    }
    // Painted last so that the drop-down lies over whatever the surface already holds below the
    // strip.
    if (open)
        if (const MenuObject* popup = OpenPopup())
            PaintPopup(cr, w, *popup, boxes[static_cast<size_t>(g_loop.barIndex)]);
    ui::FinishCairo(cr);
}

void MenuTraceLayout(WindowObject* w) {
    // Logs centres in window pixels, the space HitBar works in, so a logged point hits its item.
    if (!DialogTraceOn() || !w->menu) return;
    const std::vector<Box> boxes = BarLayout(*w->menu);
    for (size_t i = 0; i < boxes.size(); ++i)
        DialogTrace("menu bar item %zu centre=%d,%d \"%s\"", i, static_cast<int>(boxes[i].x + boxes[i].w / 2),
                    kMenuBarHeight / 2, w->menu->items[i].label.c_str());
}

void MenuSelection(int* barIndex, bool* dropped, int* popupIndex) {
    *barIndex = g_loop.barIndex;
    *dropped = OpenPopup() != nullptr;
    *popupIndex = g_loop.popupIndex;
}
