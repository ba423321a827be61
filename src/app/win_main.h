// Program entry and the main window: start-up and shutdown order, exit codes.
#pragma once

#include "app/game_state.h"
#include "platform/win_types.h"

// Returns the process exit code: 0 after a normal close, 1 after any start-up failure.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// Deletes the back buffer, the fonts, the backdrop and every image, in that order.
void ReleaseGraphics(GameState& g);
