// Sub-renderers of the closing sequence: the fallen fighter and the attendant,
// the cheering women, the winner's reward, the severed heads, neck blood and the
// raven. Each saves and restores the graphics state it changes.
//
// Beside the drawing calls this header offers the pure pose functions they are
// built from (where a figure stands, which cell it shows), so the choreography
// can be checked without drawing.
#pragma once

#include <cstdint>

#include "render/draw_context.h"
#include "render/images.h"
#include "sim/duel_state.h"

struct PointF {
    float x, y;
};

// ---- Fallen fighter and the attendant ----
// The attendant's hand-over-hand drag distance w (>= 0, arena units) at
// result-clock time t; 0 until the entry's dragStartTime.
float DragDistance(const RemovalEntry& e, float t);
// Signed distance half 0 or 1 of the body has been dragged at time t.
float DragOffset(const RemovalEntry& e, float t, int half);
// Where the rope is fastened on that half at time t, arena units.
PointF RopeEndPoint(const RemovalEntry& e, int half, float t);
// Frame 0..11 of the body falling apart at result-clock time t.
int FallenFrame(float t);
// Cell of DraggedBodySheet for half k of fighter `who` dragged a >= 1 units.
int DraggedBodyCell(int who, int half, float direction, float dragged);
// Rope anchor of a DraggedBodySheet cell (0..47), pixels of its 320 by 320 cell.
PointF DraggedBodyAnchor(int cell);

// The attendant of one removal at time t: her x (arena units, feet on y 446),
// her cell and which of her two sheets it is in.
struct AttendantPose {
    float x;
    int32_t frame;  // cell 0..23
    bool hauling;   // true: HaulerSheet, false: SweeperSheet
};
AttendantPose ComputeAttendantPose(const RemovalEntry& e, float t);

void DrawFallenFighter(DrawContext& ctx, const DuelState& g, const Fighter& f, int who);
void DrawSweepers(DrawContext& ctx, const DuelState& g);

// ---- Cheering women ----
// Column of CheerSheet for pose time t (six poses a second, 8-step cycle).
int CheerPoseColumn(float t);

// What the terrace layer shows of the woman on duty.
struct TerraceWomanPose {
    bool shown;       // false: nobody at the terrace side in this frame
    bool cheering;    // true: CheerSheet pose, false: a running frame
    int32_t woman;    // 0 the left woman, 1 the right woman
    float x;          // arena x of her feet
    int32_t frame;    // cheering: CheerSheet column; running: RunnerSheet frame 0..11
    bool facesRight;  // running only
};
TerraceWomanPose ComputeTerraceWoman(const DuelState& g, bool closingView);

void DrawTerraceWoman(DrawContext& ctx, const DuelState& g, bool closingView);
void DrawWomanCell(DrawContext& ctx, float x, float y, float size, int woman, bool facesRight,
                   int frame);

// ---- Winner's reward ----
// The reward timeline of a closing plan, seconds on the result clock: the
// simulation's closing times (sim/duel.h) gathered for drawing.
struct RewardTimes {
    float delay;       // she sets off (after the fall, longer after a beheading)
    float turn;        // 0.3 when she turns about at the meeting point, else 0
    float walk;        // one way: womanWalkTime + turn + winnerWalkTime
    float embrace;     // the embrace begins: delay + walk
    float walkBack;    // the embrace ends and she turns to walk back
    float end;         // she is back at her place
};
RewardTimes ComputeRewardTimes(const DuelState& g);

struct WomanPose {
    float x;          // arena x of her feet
    float y;          // arena y of her feet
    float size;       // side of the square she is drawn in, arena units
    int32_t frame;    // cell in the sheet chosen by stopSheet
    bool stopSheet;   // true: WomanWalkSheet (stopping, turning); false: RunnerSheet
    bool facesRight;  // false: mirrored
};
// t: seconds since the walk there began (back false) or the walk back began (back true).
WomanPose RewardWalkPose(const ClosingPlan& plan, float t, bool back);
// EmbraceSheet frame 0..35 at b seconds into the embrace.
int EmbraceFrame(float b);

void DrawRewardSequence(DrawContext& ctx, const DuelState& g, int layer);
void DrawSheetCell(DrawContext& ctx, const SpriteSheet& sheet, int column, int row, int cellSize, float x, float y,
                   float w, float h);

// ---- Severed heads, neck blood, raven ----
struct RavenPose {
    int32_t cell;     // RavenSheet cell 0..11
    float x, y;       // where the cell's beak point goes, arena units
    bool carriesEye;  // the eyeball hangs at the beak
};
constexpr int kRavenCellCount = 12;
// Beak point of each raven cell, pixels of its 256 by 256 cell.
extern const PointF RavenAnchorTable[kRavenCellCount];
// t: seconds since the raven scene began (>= 0); (eyeX, eyeY): the eye on the
// resting head; side +1 when the raven comes from the right, -1 from the left.
RavenPose ComputeRavenPose(float t, float eyeX, float eyeY, float side);
// Rolling-head frame 0..47 (sheet 10) for a head angle in degrees.
int SeveredHeadFrame(float headAngle);

// One drop of neck blood (drop k of 60) of a fighter's neck, arena units.
struct NeckDrop {
    float start;     // seconds after the body has collapsed
    float x0, y0;    // where it leaves the neck
    float velX;      // horizontal speed, units/s
    float velUp;     // upward speed, units/s
    float floorY;    // where it lands
    float size;
    float landTime;  // seconds after its start
    float landX;
};
constexpr int kNeckDropCount = 60;
NeckDrop ComputeNeckDrop(const Fighter& f, int side, int k);

void DrawNeckBlood(DrawContext& ctx, const DuelState& g, const Fighter& f, int side, bool pools);
// Layer 12 for one beheaded fighter: the head, and its raven in the closing view.
void DrawSeveredHead(DrawContext& ctx, const DuelState& g, int fighter, bool closingView);
