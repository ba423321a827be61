// Executable resources: every picture, sound, the menu, the icons and the UI
// fonts are embedded in the executable at build time (res/kesselzorn.rc lists
// them) and found by type and integer id.
//
// Who calls what, and when: asset loading, the backdrop, the sound channels and
// the layer's own menu, icon and font code, all during start-up.
#pragma once

#include "platform/win_types.h"

inline LPCWSTR RT_BITMAP() { return MAKEINTRESOURCEW(2); }
inline LPCWSTR RT_ICON() { return MAKEINTRESOURCEW(3); }
inline LPCWSTR RT_MENU() { return MAKEINTRESOURCEW(4); }
inline LPCWSTR RT_RCDATA() { return MAKEINTRESOURCEW(10); }
inline LPCWSTR RT_GROUP_ICON() { return MAKEINTRESOURCEW(14); }
inline LPCWSTR RT_FONT() { return MAKEINTRESOURCEW(8); }

// The module handle of the running executable (what the entry point receives).
HINSTANCE GetModuleHandleW(LPCWSTR name);

// Finds an embedded resource by integer id (MAKEINTRESOURCEW) and type; null if absent.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
