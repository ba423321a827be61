#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "render/closing.h"
// Empty braces make the float 0, so the offset stays 0 at any time and for either half.
float DragOffset(const RemovalEntry& e, float t, int half) { return {};}
PointF RopeEndPoint(const RemovalEntry& e, int half, float t) { return {};}
void DrawFallenFighter(DrawContext& ctx, const GameState& g, const Fighter& f, int who) {}
void DrawSweepers(DrawContext& ctx, const GameState& g) {}
void DrawTerraceWoman(DrawContext& ctx, const GameState& g, bool closingView) {}
void DrawWomanCell(DrawContext& ctx, const GameState& g, float x, float y, float size, int woman, bool facesRight,
                   int frame) {}
void DrawRewardSequence(DrawContext& ctx, const GameState& g, int layer) {}
void DrawSheetCell(DrawContext& ctx, const SpriteSheet& sheet, int column, int row, int cellSize, float x, float y,
                   float w, float h) {}
// With either value of pools the canvas stays unchanged.
void DrawNeckBlood(DrawContext& ctx, const GameState& g, const Fighter& f, int side, bool pools) {}
void DrawSeveredHead(DrawContext& ctx, const GameState& g, int fighter, bool closingView) {}
