// The drawn menu bar: what it sends (WM_ENTERMENULOOP, WM_EXITMENULOOP, then
// WM_COMMAND), keyboard and mouse access, radio checks, and the parser of the
// MENU resource.
#include <cstring>
#include <string>

#include "platform/win/win_internal.h"
#include "shared/resource_ids.h"
#include "win_test_fixture.h"

namespace wintest {
namespace {

// Drives the drawn menu bar with synthetic SDL input and checks what comes out. The MenuTest cases
// on keys, clicks and focus push events, let Pump dispatch them, then read PlatformGetMenuState
// for what is on screen and g_received for what reached the window procedure. The radio cases call
// the menu functions directly on the popup of bar item 0. The MenuText cases need no window: they
// hand text to ParseMenuText and inspect the MenuObject it fills.
constexpr UINT kHelp = 41010;
constexpr UINT kAbout = 41011;

// Picks the command ids out of g_received in arrival order. The fixture empties that list at the
// end of SetUp, so the result holds only what the running test caused.
std::vector<UINT> CommandsReceived() {
    std::vector<UINT> ids;
    for (const Received& r : g_received)
        if (r.message == WM_COMMAND) ids.push_back(LOWORD(r.wParam));
    return ids;
}

// Only the menu's own messages, in order.
std::vector<UINT> MenuMessages() {
    std::vector<UINT> kinds;
    for (const Received& r : g_received)
        if (r.message == WM_ENTERMENULOOP || r.message == WM_EXITMENULOOP || r.message == WM_COMMAND)
            kinds.push_back(r.message);
    return kinds;
}

class MenuTest : public WindowTest {
protected:
    // Queues press and release together and pumps once, so a state check after Tap sees the effect
    // of the whole keystroke, not of the press alone.
    void Tap(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        PushKey(key, true, false, mod);
        PushKey(key, false, false, mod);
        Pump();
    }
    HMENU Levels() { return GetSubMenu(GetMenu(window), 0); }
};

TEST_F(MenuTest, F10ThenArrowsAndEnterChooseAnItemAfterTheLoopEnds) {
    Tap(SDLK_F10);
    EXPECT_TRUE(PlatformGetMenuState().open);
    EXPECT_EQ(PlatformGetMenuState().barIndex, 0);
    EXPECT_FALSE(PlatformGetMenuState().dropped) << "F10 highlights the bar, it drops nothing yet";
    // Moves the highlight from bar item 0 to item 1, which has no popup, so Enter chooses it
    // directly and sends kHelp.
    Tap(SDLK_RIGHT);
    Tap(SDLK_RETURN);
    EXPECT_FALSE(PlatformGetMenuState().open);
    // The exact order matters: the loop is reported as left before the command arrives.
    EXPECT_EQ(MenuMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(CommandsReceived(), std::vector<UINT>{kHelp});
}

TEST_F(MenuTest, AltMnemonicDropsThePopupAndDigitsChooseLevels) {
    // C is the mnemonic of the first bar item, "CPU-Stufe". Unlike F10, the mnemonic opens the
    // popup at once with its first entry highlighted.
    Tap(SDLK_c, KMOD_LALT);
    const PlatformMenuState state = PlatformGetMenuState();
    EXPECT_TRUE(state.open);
    EXPECT_TRUE(state.dropped);
    EXPECT_EQ(state.popupIndex, 0);
    // The popup's ids run from 41001 to 41005, so digit 5 has to give 41005, with no Enter needed.
    Tap(SDLK_5);
    EXPECT_EQ(CommandsReceived(), std::vector<UINT>{41005});
}

TEST_F(MenuTest, ArrowsWrapInThePopup) {
    Tap(SDLK_c, KMOD_LALT);
    Tap(SDLK_UP);  // from the first item up to the last
    EXPECT_EQ(PlatformGetMenuState().popupIndex, 4);
    // From index 4 the first Down wraps to 0 and the second reaches 1, so Enter sends 41001 + 1 =
    // 41002.
    Tap(SDLK_DOWN);
    Tap(SDLK_DOWN);
    Tap(SDLK_RETURN);
    EXPECT_EQ(CommandsReceived(), std::vector<UINT>{41002});
}

TEST_F(MenuTest, SharedMnemonicHighlightsInTurnWithoutChoosing) {
    Tap(SDLK_a, KMOD_LALT);  // "&Anleitung und Infos" and "&About" share A
    EXPECT_TRUE(PlatformGetMenuState().open);
    EXPECT_EQ(PlatformGetMenuState().barIndex, 1);
    // The same letter again moves on from item 1 to item 2. With two candidates the letter only
    // highlights, so the command has to wait for Enter.
    Tap(SDLK_a);
    EXPECT_EQ(PlatformGetMenuState().barIndex, 2);
    EXPECT_TRUE(CommandsReceived().empty());
    Tap(SDLK_RETURN);
    EXPECT_EQ(CommandsReceived(), std::vector<UINT>{kAbout});
}

TEST_F(MenuTest, EscClosesPopupThenMenuWithoutCommand) {
    Tap(SDLK_c, KMOD_LALT);
    // The first Esc takes away only the popup; the bar stays active until the second one.
    Tap(SDLK_ESCAPE);
    EXPECT_TRUE(PlatformGetMenuState().open);
    EXPECT_FALSE(PlatformGetMenuState().dropped);
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(PlatformGetMenuState().open);
    EXPECT_EQ(MenuMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
    // Forgets the menu messages so that the last comparison sees the third Esc alone.
    g_received.clear();
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(ReceivedKinds(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP})) << "a closed menu leaves Esc to the game";
}

TEST_F(MenuTest, KeysGoToTheMenuNotTheGameWhileItIsOpen) {
    Tap(SDLK_F10);
    Tap(SDLK_m);
    Tap(SDLK_ESCAPE);
    // The list covers all three taps, including the F10 that opens the menu and the Esc that
    // closes it.
    for (const Received& r : g_received) EXPECT_NE(r.message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(MenuTest, FocusLossClosesTheMenu) {
    Tap(SDLK_F10);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_FALSE(PlatformGetMenuState().open);
    // WM_KILLFOCUS has to be the last message: the menu leaves its loop before the window hears
    // that the focus is gone.
    EXPECT_EQ(ReceivedKinds().back(), static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(MenuMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
}

TEST_F(MenuTest, ClicksOpenThePopupAndChooseAnItem) {
    // The first bar item starts near the left edge of the strip.
    PushButton(SDL_BUTTON_LEFT, true, 20, 10);
    PushButton(SDL_BUTTON_LEFT, false, 20, 10);
    Pump();
    // Stops the test here if no popup is down, because the next click is aimed at an item in it.
    ASSERT_TRUE(PlatformGetMenuState().dropped);
    // The drop-down hangs below the strip: its second item, then a click on it.
    RECT outer = {0, 0, 1, 1};
    // With the menu flag TRUE the rectangle grows upward by the strip, so -outer.top is the
    // strip's height. Taking it from here keeps the click in step with the layout if that height
    // changes.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    // Mouse positions count from the top of the strip, not of the client area. The sum is the
    // strip height plus 46, which has to hit the item with id 41002.
    const int secondItemY = -outer.top + 4 + 28 + 14;
    PushMotion(60, secondItemY, 0, 0);
    PushButton(SDL_BUTTON_LEFT, true, 60, secondItemY);
    PushButton(SDL_BUTTON_LEFT, false, 60, secondItemY);
    Pump();
    EXPECT_EQ(CommandsReceived(), std::vector<UINT>{41002});
}

TEST_F(MenuTest, ClickOutsideClosesWithoutCommandAndIsUsedUp) {
    PushButton(SDL_BUTTON_LEFT, true, 20, 10);
    PushButton(SDL_BUTTON_LEFT, false, 20, 10);
    Pump();
    ASSERT_TRUE(PlatformGetMenuState().open);
    PushButton(SDL_BUTTON_LEFT, true, 900, 500);
    PushButton(SDL_BUTTON_LEFT, false, 900, 500);
    Pump();
    EXPECT_FALSE(PlatformGetMenuState().open);
    EXPECT_TRUE(CommandsReceived().empty());
    // Looks at the whole list, so neither the click that opened the menu nor the one that closed
    // it may reach the window as a button press.
    for (const Received& r : g_received) EXPECT_NE(r.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(MenuTest, RadioCheckMovesWithinTheLevels) {
    ASSERT_NE(Levels(), nullptr);
    ASSERT_TRUE(CheckMenuRadioItem(Levels(), 41001, 41005, 41003, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(Levels(), 41003, MF_BYCOMMAND), MF_CHECKED);
    // Moves the mark from 41003 to 41005 within the same group; the loop below proves that the old
    // mark was taken off.
    ASSERT_TRUE(CheckMenuRadioItem(Levels(), 41001, 41005, 41005, MF_BYCOMMAND));
    for (UINT id = 41001; id <= 41005; ++id)
        EXPECT_EQ(GetMenuState(Levels(), id, MF_BYCOMMAND), id == 41005 ? MF_CHECKED : 0u) << id;
    // Positions count from zero, so position 4 is the fifth item, the same one as id 41005.
    EXPECT_EQ(GetMenuState(Levels(), 4, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(MenuTest, RadioCheckRejectsWhatItCannotFind) {
    EXPECT_FALSE(CheckMenuRadioItem(Levels(), 41001, 41005, 41007, MF_BYCOMMAND)) << "outside the range";
    EXPECT_FALSE(CheckMenuRadioItem(Levels(), 42001, 42005, 42003, MF_BYCOMMAND)) << "no such item";
    // The address of a plain int stands in for a handle that is no menu; the call has to return
    // FALSE for it.
    int notAMenu = 0;
    EXPECT_FALSE(CheckMenuRadioItem(reinterpret_cast<HMENU>(&notAMenu), 41001, 41005, 41003, MF_BYCOMMAND));
    EXPECT_EQ(GetSubMenu(GetMenu(window), 1), nullptr) << "a plain item has no submenu";
    // 41010 sits on the bar, one level above this popup. The search does not climb to the parent,
    // so the id counts as missing and the result is -1.
    EXPECT_EQ(GetMenuState(Levels(), 41010, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST(MenuText, TheGamesMenuParses) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kResMenu), RT_MENU());
    ASSERT_NE(found, nullptr);
    MenuObject menu;
    ASSERT_TRUE(ParseMenuText(static_cast<const char*>(LockResource(LoadResource(module, found))),
                              SizeofResource(module, found), &menu));
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].label, "CPU-Stufe");
    // The mnemonic is kept in lower case although the label has a capital C, which lets it be
    // compared with a key code such as SDLK_c.
    EXPECT_EQ(menu.items[0].mnemonic, U'c');
    ASSERT_TRUE(menu.items[0].popup);
    ASSERT_EQ(menu.items[0].popup->items.size(), 5u);
    // The run of three spaces inside the label has to survive parsing.
    EXPECT_EQ(menu.items[0].popup->items[0].label, "1   Suppenkellen-Ritter");
    EXPECT_EQ(menu.items[0].popup->items[0].id, 41001u);
    EXPECT_EQ(menu.items[1].label, "Anleitung und Infos");
    EXPECT_EQ(menu.items[1].id, kHelp);
}

TEST(MenuText, MalformedTextIsRejectedWhole) {
    const char* const bad[] = {
        "POPUP &Open\nITEM 1 x\n",           // POPUP without END
        "END\n",                             // END without POPUP
        "POPUP a\nPOPUP b\nEND\nEND\n",      // popups in popups
        "ITEM 0 zero\n",                     // id 0
        "ITEM 70000 too big\n",              // id beyond 16 bits
        "ITEM 12x text\n",                   // not a number
        "ITEM 12\n",                         // no text
        "ITEM 12 &\n",                       // a marker with nothing to mark
        "ITEMS 12 x\n",                      // unknown keyword
    };
    for (const char* text : bad) {
        MenuObject menu;
        EXPECT_FALSE(ParseMenuText(text, std::strlen(text), &menu)) << text;
        // A failure must leave nothing behind, even when valid lines came first: in the first
        // entry the item is read before the missing END shows.
        EXPECT_TRUE(menu.items.empty()) << text;
    }
    // The explicit length of 11 keeps the NUL and what follows it; without it the string would end
    // after "ITEM 5 a". The parser must go by the size it is given and reject the embedded NUL.
    const std::string withNul("ITEM 5 a\0b\n", 11);
    MenuObject menu;
    EXPECT_FALSE(ParseMenuText(withNul.data(), withNul.size(), &menu));
}

TEST(MenuText, DoubledAmpersandIsALiteralAndCrLfIsAccepted) {
    const std::string text = "# comment\r\nITEM 7 Salz && &Pfeffer\r\n";
    MenuObject menu;
    ASSERT_TRUE(ParseMenuText(text.data(), text.size(), &menu));
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].label, "Salz & Pfeffer");
    EXPECT_EQ(menu.items[0].mnemonic, U'p');
    // The index counts in the finished label, after "&&" has become one character and the marker
    // is gone: "Salz & " fills 0 to 6, so P is at 7.
    EXPECT_EQ(menu.items[0].mnemonicIndex, 7);
}

}  // namespace
}  // namespace wintest
