// Frame composition: the backdrop band, the GDI+ scene layer by layer on the
// 1920 by 1080 canvas, then the text layer, into the back buffer's DC.
#pragma once

#include "app/game_state.h"
#include "platform/gdi.h"

// Draws one whole frame of `g` into `dc`, which maps 960 by 540 logical units
// onto the back buffer's width by height pixels. Changes nothing in the game but
// the font cache.
void ComposeFrame(GameState& g, HDC dc);

// The closing view: Result, or a Pause entered from Result.
bool ClosingView(const GameState& g);
