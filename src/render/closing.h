// Sub-renderers of the closing sequence: the fallen fighter and the attendant,
// the cheering women, the winner's reward, the severed heads, neck blood and the
// raven. Each saves and restores the graphics state it changes.
#pragma once

#include "app/game_state.h"
#include "render/draw_context.h"

struct PointF {
    float x, y;
};

// ---- Fallen fighter and the attendant ----
float DragOffset(const RemovalEntry& e, float t, int half);
PointF RopeEndPoint(const RemovalEntry& e, int half, float t);
void DrawFallenFighter(DrawContext& ctx, const GameState& g, const Fighter& f, int who);
void DrawSweepers(DrawContext& ctx, const GameState& g);

// ---- Cheering women ----
void DrawTerraceWoman(DrawContext& ctx, const GameState& g, bool closingView);
void DrawWomanCell(DrawContext& ctx, const GameState& g, float x, float y, float size, int woman, bool facesRight,
                   int frame);

// ---- Winner's reward ----
void DrawRewardSequence(DrawContext& ctx, const GameState& g, int layer);
void DrawSheetCell(DrawContext& ctx, const SpriteSheet& sheet, int column, int row, int cellSize, float x, float y,
                   float w, float h);

// ---- Severed heads, neck blood, raven ----
void DrawNeckBlood(DrawContext& ctx, const GameState& g, const Fighter& f, int side, bool pools);
// Layer 12 for one beheaded fighter: the head, and its raven in the closing view.
void DrawSeveredHead(DrawContext& ctx, const GameState& g, int fighter, bool closingView);
