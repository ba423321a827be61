// Frame composition: the backdrop band, the GDI+ scene layer by layer on the
// 1920 by 1080 canvas, then the text layer, into the back buffer's DC.
#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "platform/gdi.h"

// Draws one whole frame of `g` into `dc`, which maps 960 by 540 logical units
// onto the back buffer's width by height pixels. Changes nothing in the game but
// the font cache.
void ComposeFrame(GameState& g, HDC dc);

// The closing view: Result, or a Pause entered from Result.
bool ClosingView(const GameState& g);

// ---- Pieces of the frame that are pure arithmetic ----

// The rows of the prepared backdrop copied at the start of a frame, in device
// pixels: the whole height on the title screen, otherwise the band between the
// top bar and the bottom panel (top rounded down, bottom rounded up).
struct BackdropRows {
    int top;
    int height;
};
BackdropRows BackdropBandRows(int32_t phase, int bufferHeight);

// The cells of the two fire-bowl flames at ambient time t.
int LeftFlameCell(float ambientClock);
int RightFlameCell(float ambientClock);

// The alpha a hit splash of this age is drawn with, or -1 once it has faded out.
int HitSplashAlpha(float age);
