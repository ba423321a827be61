// Rendering game states headlessly: the real images and backdrop loaded once,
// a back buffer of any size, one composed frame read back as pixels or PNG.
// Shared by the kz_frame tool, the frame tests and the benchmarks.
#pragma once

#include <string>

#include "app/game_state.h"
#include "platform/testing/headless.h"

// Starts GDI+ and loads the backdrop and all 50 images into `g`, exactly as
// window creation does (every image decoded and size-checked). False with a
// reason when anything is missing.
bool OpenFrameRenderer(GameState& g, std::string* error);
// Releases what OpenFrameRenderer and RenderFrame made, then stops GDI+.
void CloseFrameRenderer(GameState& g);

// Composes one frame of `g` into a back buffer of width by height pixels (made
// or rebuilt as needed) with the mapping the window uses. False when the back
// buffer cannot be built.
bool ComposeInto(GameState& g, int width, int height);
// ComposeInto, then the back buffer's pixels (0xAARRGGBB, alpha ignored).
bool RenderFrame(GameState& g, int width, int height, PresentedFrame* out);

// Writes pixels as an opaque PNG.
bool WritePng(const PresentedFrame& frame, const std::string& path);

// Puts `g` back to the state the game shows after start-up (a fresh duel behind
// the title screen, fixed seeds), keeping its images, back buffer and fonts.
void ResetToStartState(GameState& g, unsigned seed = 1);
