/*
 * Defines the scene's drawing functions with empty bodies, so a call to one of them paints nothing
 * and leaves the drawing context, the game state and the font cache unchanged; the four entries of
 * CaptionArtWidths read as zero.
 */
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "render/scene.h"
void DrawFighterCell(DrawContext& ctx, const GameState& g, int fighter, int sheet, int frame, float x, float y,
                     float w, float h) {}
void DrawFighter(DrawContext& ctx, const GameState& g, int fighter, bool closingView) {}
void DrawHitCaption(DrawContext& ctx, const GameState& g) {}
void DrawTextLayer(HDC dc, const GameState& g, HFONT (&fontCache)[kHudFontSlots]) {}
void DrawBackdrop(DrawContext& ctx, const GameState& g) {}
void DrawCarafePanel(DrawContext& ctx, const GameState& g) {}
void DrawLightning(DrawContext& ctx, const GameState& g) {}
void DrawFlyer(DrawContext& ctx, const GameState& g) {}
const int32_t CaptionArtWidths[4] = {};
