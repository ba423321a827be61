// Frame composition: the backdrop band, the GDI+ scene layer by layer on the
// 1920 by 1080 canvas, then the text layer, into the back buffer's DC.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "render/images.h"
#include "sim/duel_state.h"

// Draws one whole frame of `g` from `images` into `dc`, the back buffer's DC,
// which maps 960 by 540 logical units onto its width by height pixels.
void ComposeFrame(const DuelState& g, const ImageSet& images, const BackBuffer& buffer, HDC dc);
// The text layer keeps one font per character height from frame to frame; at exit they go.
void ReleaseHudFonts();

// The closing view: Result, or a Pause entered from Result.
bool ClosingView(const DuelState& g);

// ---- Pieces of the frame that are pure arithmetic ----

// The rows of the prepared backdrop copied at the start of a frame, in device
// pixels: the whole height on the title screen, otherwise the band between the
// top bar and the bottom panel (top rounded down, bottom rounded up).
struct BackdropRows {
    int top;
    int height;
};
BackdropRows BackdropBandRows(GamePhase phase, int bufferHeight);

// The cells of the two fire-bowl flames at ambient time t.
int LeftFlameCell(float ambientClock);
int RightFlameCell(float ambientClock);

// The alpha a hit splash of this age is drawn with, or -1 once it has faded out.
int HitSplashAlpha(float age);
