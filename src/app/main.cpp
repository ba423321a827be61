// Process entry: hands over to WinMain with this executable's module.
#include "app/win_main.h"
#include "platform/res.h"
#include "platform/win.h"

int main() { return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWDEFAULT); }
