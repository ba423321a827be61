// The menu model: parsing a MENU resource (res/menu.txt documents the format),
// and the calls that read and change it (GetMenu, GetSubMenu, CheckMenuRadioItem).
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/win/win_internal.h"

namespace {
// Turns menu text into a tree of items and answers lookups on that tree. ParseMenuText cuts the
// text into lines and feeds them to ParseLine, which adds items to the top level or to the popup
// opened last; a refused line empties the whole menu, so the result is a complete tree or an empty
// one. The Win32 calls first check that the window or menu handle belongs to a live window, then
// find items by position in the given menu or by command id, a search that also enters popups.
constexpr unsigned long kMaxCommandId = 0xFFFF;

// Splits "&Label" into the shown label and its mnemonic; "&&" is a literal '&'.
bool ParseLabel(const std::string& text, MenuItem* item) {
    std::string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            label += text[i];
            continue;
        }
        if (i + 1 >= text.size()) return false;  // a marker with nothing to mark
        if (text[i + 1] == '&') {
            label += '&';
            ++i;
            continue;
        }
        // Only the first marker sets the mnemonic; later ones just vanish from the label. "&Save
        // &As" becomes "Save As" with index 0 and mnemonic 's'.
        if (item->mnemonicIndex < 0) {
            item->mnemonicIndex = static_cast<int>(label.size());
            const unsigned char c = static_cast<unsigned char>(text[i + 1]);
            item->mnemonic = c < 0x80 ? static_cast<char32_t>(std::tolower(c)) : 0;  // ASCII letters only
        }
    }
    if (label.empty()) return false;
    item->label = label;
    return true;
}

// *current is the menu that receives the next ITEM: the root, or the popup between its POPUP line
// and END. False means the line is malformed or out of place.
bool ParseLine(const std::string& line, MenuObject* root, MenuObject** current) {
    if (line.empty() || line[0] == '#') return true;
    if (line == "END") {
        if (*current == root) return false;  // END without POPUP
        *current = root;
        return true;
    }
    if (line.rfind("POPUP ", 0) == 0) {
        if (*current != root) return false;  // one level of popups
        MenuItem item;
        item.popup = std::make_unique<MenuObject>();
        if (!ParseLabel(line.substr(6), &item)) return false;
        // The raw pointer is taken before the move empties item.popup. It stays valid when
        // root->items grows, because the popup lives on the heap and only its owning pointer
        // moves.
        MenuObject* popup = item.popup.get();
        root->items.push_back(std::move(item));
        *current = popup;
        return true;
    }
    if (line.rfind("ITEM ", 0) == 0) {
        const size_t idStart = 5;
        const size_t idEnd = line.find(' ', idStart);
        if (idEnd == std::string::npos || idEnd == idStart) return false;
        const std::string digits = line.substr(idStart, idEnd - idStart);
        // strtoul would accept signs and leading blanks, so only digits may pass. Five digits
        // cannot overflow it; 99999 gets through here and is refused by the range check below.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return false;
        const unsigned long id = std::strtoul(digits.c_str(), nullptr, 10);
        if (id == 0 || id > kMaxCommandId) return false;
        MenuItem item;
        item.id = static_cast<UINT>(id);
        if (!ParseLabel(line.substr(idEnd + 1), &item)) return false;  // the text starts after one space
        (*current)->items.push_back(std::move(item));
        return true;
    }
    return false;
}

// The menu (this one or a popup below it) holding the command, or null.
MenuObject* MenuHoldingCommand(MenuObject* menu, UINT id) {
    for (MenuItem& item : menu->items) {
        if (!item.popup && item.id == id) return menu;
        if (item.popup)
            if (MenuObject* found = MenuHoldingCommand(item.popup.get(), id)) return found;
    }
    return nullptr;
}

HMENU KnownMenu(HMENU menu) {
    return WindowOwningMenu(menu) ? menu : nullptr;  // any live window's menu, never a stale handle
}
}  // namespace

bool ParseMenuText(const char* text, size_t size, MenuObject* menu) {
    menu->items.clear();
    MenuObject* current = menu;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos || !ParseLine(line, menu, &current)) {
            menu->items.clear();
            return false;
        }
        // On a last line without a newline, end equals size, so start passes size and the loop
        // stops.
        start = end + 1;
    }
    if (current != menu) {  // a POPUP without END
        menu->items.clear();
        return false;
    }
    return true;
}

HMENU GetMenu(HWND window) {
    WindowObject* w = LiveWindow(window);
    return w ? w->menu.get() : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (!KnownMenu(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return nullptr;
    return menu->items[static_cast<size_t>(position)].popup.get();
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    if (!KnownMenu(menu) || first > last || check < first || check > last) return FALSE;
    if (flags & MF_BYPOSITION) {
        if (last >= menu->items.size()) return FALSE;
        for (UINT i = first; i <= last; ++i) menu->items[i].radioChecked = i == check;
    } else {
        MenuObject* holder = MenuHoldingCommand(menu, check);
        if (!holder) return FALSE;
        // Only the menu that holds the checked command changes. With first 10, last 12 and check
        // 11, items 10 and 12 are cleared and 11 is set; ids outside the range keep their state.
        for (MenuItem& item : holder->items)
            if (!item.popup && item.id >= first && item.id <= last) item.radioChecked = item.id == check;
    }
    if (MenuIsOpen())
        if (WindowObject* w = FirstWindow()) RefreshMenuStrip(w);
    return TRUE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    constexpr UINT kNoSuchItem = static_cast<UINT>(-1);
    if (!KnownMenu(menu)) return kNoSuchItem;
    const MenuItem* found = nullptr;
    if (flags & MF_BYPOSITION) {
        if (item < menu->items.size()) found = &menu->items[item];
    } else if (MenuObject* holder = MenuHoldingCommand(menu, item)) {
        for (const MenuItem& candidate : holder->items)
            if (!candidate.popup && candidate.id == item) found = &candidate;
    }
    // Zero already means "present but unchecked", so a missing item needs a value of its own.
    if (!found) return kNoSuchItem;
    return found->radioChecked ? MF_CHECKED : 0;
}
