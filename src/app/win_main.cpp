#include "app/win_main.h"
int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 1; }
void ReleaseGraphics(GameState&) {}
