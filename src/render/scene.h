// Sub-renderers of the duel scene (fighters, texts, sky, bottom panel, lightning
// and the flying creature). Each takes the frame's DrawContext and the state it
// draws, saves the graphics state before changing transform, clip or smoothing
// and restores it before returning.
#pragma once

#include "app/game_state.h"
#include "render/draw_context.h"

// ---- Fighters ----
// Draws `frame` of a fighter's sheet so that its 320 by 320 design frame fills
// the box w by h whose bottom centre is (x, y), canvas units.
void DrawFighterCell(DrawContext& ctx, const GameState& g, int fighter, int sheet, int frame, float x, float y,
                     float w, float h);
// Layer 9 for one fighter drawn from its sheets (state, closing poses, air
// shadow, face splash). Not called for a head-strike corpse in the closing view.
void DrawFighter(DrawContext& ctx, const GameState& g, int fighter, bool closingView);

// ---- HUD ----
extern const int32_t CaptionArtWidths[4];
// Layer 15: the hit caption, when its condition holds.
void DrawHitCaption(DrawContext& ctx, const GameState& g);
// Stage 3: every GDI text, bar and box over the finished scene, in logical units.
void DrawTextLayer(HDC dc, const GameState& g, HFONT (&fontCache)[kHudFontSlots]);

// ---- Sky, smoke, bottom panel, lightning, flying creature ----
void DrawBackdrop(DrawContext& ctx, const GameState& g);
void DrawCarafePanel(DrawContext& ctx, const GameState& g);
void DrawLightning(DrawContext& ctx, const GameState& g);
void DrawFlyer(DrawContext& ctx, const GameState& g);
