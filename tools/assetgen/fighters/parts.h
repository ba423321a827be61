// The fighter's body parts, each painted as one or more shaded rig parts.
// Internal to the fighter painter (figure.cpp); coordinates are the posed
// figure's own (facing +x).
#pragma once

#include <cairo.h>

#include "fighters/figure.h"
#include "fighters/look.h"
#include "rig/rig.h"

struct PartContext {
    cairo_t* cr;
    const FighterLook& look;
    rig::Light light;
    int fighter;
};

// Limbs: `far` picks the darker far-side materials.
void PaintUpperArm(const PartContext& c, rig::Vec2 shoulder, rig::Vec2 elbow, bool far);
void PaintForearm(const PartContext& c, rig::Vec2 elbow, rig::Vec2 wrist, bool far);
void PaintGauntlet(const PartContext& c, rig::Vec2 wrist, rig::Vec2 hand, bool far);
void PaintLeg(const PartContext& c, rig::Vec2 hip, rig::Vec2 knee, rig::Vec2 ankle, rig::Vec2 heel, rig::Vec2 toe,
              float footDir, bool far);
void PaintPauldron(const PartContext& c, const rig::Joints& j);

// The trunk: cuirass, hip lames and belt.
void PaintTorso(const PartContext& c, const rig::Joints& j, float breath);
// Player: the teal tabard over the thighs. CPU: the tasset over the near thigh.
void PaintSkirt(const PartContext& c, const rig::Joints& j);
// CPU only: the cape behind everything; `flutter` lifts its hem backward.
void PaintCape(const PartContext& c, const rig::Joints& j, float flutter);
// The neck between cuirass and head (gorget), or the stump of a headless body.
void PaintNeck(const PartContext& c, const rig::Joints& j, bool headless);

// The sword: blade, guard, grip, pommel; and a cloth held in the far hand.
// `shorten` (0..1) foreshortens the blade turned toward the viewer.
void PaintSword(const PartContext& c, rig::Vec2 grip, float direction, float shorten);
void PaintCloth(const PartContext& c, rig::Vec2 hand, float direction, float size);

// Blade geometry, shared with the trails and the crop planning.
constexpr float kBladeLength = 100;
constexpr float kGuardAhead = 8;     // cross-guard ahead of the near hand's centre
constexpr float kPommelBehind = 21;  // pommel behind the near hand's centre
rig::Vec2 SwordTip(rig::Vec2 grip, float direction, float shorten);
