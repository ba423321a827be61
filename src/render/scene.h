// Sub-renderers of the duel scene (fighters, texts, sky, bottom panel, lightning
// and the flying creature). Each takes the frame's DrawContext and the state it
// draws, saves the graphics state before changing transform, clip or smoothing
// and restores it before returning.
#pragma once

#include <cstdint>

#include "render/draw_context.h"
#include "render/images.h"
#include "sim/duel_state.h"

// ---- Fighters ----
// Draws `frame` of a fighter's sheet so that its 320 by 320 design frame fills
// the box w by h whose bottom centre is (x, y), canvas units.
void DrawFighterCell(DrawContext& ctx, int fighter, int sheet, int frame, float x, float y,
                     float w, float h);
// Layer 9 for one fighter drawn from its sheets (state, closing poses, air
// shadow, face splash). Not called for a head-strike corpse in the closing view.
void DrawFighter(DrawContext& ctx, const DuelState& g, int fighter, bool closingView);

// The sheet and animation frame (0..47; a cell 0..23 of the spin sheet) of a
// fighter drawn from its state.
struct FighterFrame {
    int sheet;
    int frame;
};
FighterFrame ChooseFighterFrame(const DuelState& g, const Fighter& f, bool closingView);

// What a fighter shows in the closing view, tested in this order.
enum class ClosingPose {
    Fallen,     // cleft by a head strike: drawn as the fallen halves instead
    BladeWipe,  // wiping the blade while the bodies are removed
    Hidden,     // in the embrace of the reward sequence
    Salute,     // raising the sword after a beheading
    Turn,       // turning about, from the spin sheet
    Profile,    // standing or stepping in profile
    Normal,     // drawn from its state like during the duel
};
struct ClosingPoseChoice {
    ClosingPose pose = ClosingPose::Normal;
    int cell = 0;           // BladeWipe and Salute: sheet cell; Turn: spin cell; Profile: row
    bool mirrored = false;  // BladeWipe and Profile: drawn facing the other way
};
ClosingPoseChoice ChooseClosingPose(const DuelState& g, int fighter);
// The blade-wiping cell d seconds after the first removal began and r seconds
// before the last one ends.
int BladeWipeCell(float sinceStart, float untilEnd);

// ---- HUD ----
extern const int32_t CaptionArtWidths[4];
// The hit caption shows: in a Duel while its timer runs, in the Result phase
// during the first moments of the result clock.
bool HitCaptionShown(const DuelState& g);
// The CaptionArt row of a caption text: PARIERT 1, DECKUNG GEBROCHEN 2, anything else 0.
int CaptionRow(const wchar_t* caption);
// Layer 15: the hit caption, centred on the canvas.
void DrawHitCaption(DrawContext& ctx, const DuelState& g);
// Stage 3: every GDI text, bar and box over the finished scene, in logical units.
// The fonts are made once per character height and kept until ReleaseHudFonts.
void DrawTextLayer(HDC dc, const DuelState& g);

// The empty track and the filled part of a fighter's health bar, logical units.
RECT HealthTrackRect(int fighter);
RECT HealthBarRect(int fighter, int32_t health);
// The fight clock as minutes and seconds, "%02d:%02d", up to 9999:59.
void FormatFightClock(double fightClock, wchar_t (&text)[24]);
// The panel heading of the Pause and Result screens.
const wchar_t* PanelHeading(const DuelState& g);

// ---- Sky, smoke, bottom panel, lightning, flying creature ----
void DrawBackdrop(DrawContext& ctx, const DuelState& g);
void DrawCarafePanel(DrawContext& ctx, const DuelState& g);
void DrawLightning(DrawContext& ctx, const DuelState& g);
void DrawFlyer(DrawContext& ctx, const DuelState& g);

// How much of heart i (0..4) the cheer fills, 0..1 from its left side.
float HeartFill(int32_t cheer, int heart);
// The flash intensity at this point of the lightning cycle; 0 when nothing shows.
float LightningIntensity(float flashTimer);
// Point k (0..10) of the bolt, arena units.
struct ArenaPoint {
    float x, y;
};
ArenaPoint LightningBoltPoint(int k, int32_t flashShape, float flashX);
// Where the flying creature is (arena units) and which wing-beat cell it shows.
struct FlyerPose {
    float x, y;
    int cell;
};
FlyerPose ComputeFlyerPose(float flyerTimer, bool headingRight);
