// Painting a posed fighter. The sheets use it, and so can any other picture
// that shows a fighter (the embrace): set up a Cairo transform that maps design
// frame pixels, then call PaintFighter, then finish the picture with
// rig::FinishFigure (or use RenderFighter in render.h, which does all of it).
#pragma once

#include <cairo.h>

#include "rig/rig.h"

// Parts of a figure that can be painted on their own (a cleft body keeps one
// leg with each half).
enum FigurePart : unsigned {
    kFarLegPart = 1u << 0,
    kNearLegPart = 1u << 1,
    kUpperBodyPart = 1u << 2,  // everything but the legs
    kWholeFigure = kFarLegPart | kNearLegPart | kUpperBodyPart,
};

// What a fighter carries and how whole it is.
struct FigureOptions {
    bool head = true;        // false: headless, with a bloody neck stump
    bool eyeTaken = false;   // the eye is gone: an empty, bloody socket
    bool sword = true;       // the sword in the near hand
    unsigned parts = kWholeFigure;
    bool cape = true;        // the smelter knight's cape (a cleft body has lost it)
    int facing = 0;          // 0: the fighter's own; +1 / -1 paints it facing right / left
};

// The parts a census of a fighter tells apart (see rig::OpenPartCensus).
enum FighterCensusPart : int {
    kCensusBlade = 1,
    kCensusHilt,   // grip, cross-guard and pommel
    kCensusNearArm,
    kCensusFarArm,
    kCensusNearLeg,
    kCensusFarLeg,
    kCensusHead,
    kCensusTrunk,  // torso, skirt, neck and cape
    kCensusParts,
};

// The way a fighter is painted: its own facing unless the options say otherwise.
int FacingOf(int fighter, const FigureOptions& options);

// Paints the fighter in `pose` (posed facing +x). The current transform of cr
// maps design frame pixels; the CPU's fighter is mirrored here about the frame's
// centre line, and `pose.yaw` turns the figure about its pelvis.
void PaintFighter(cairo_t* cr, int fighter, const rig::Pose& pose, const FigureOptions& options);

// How wide a figure turned by `yaw` degrees looks, as a share of its profile
// (negative: seen from its other side), and where a posed point lands after
// that turn.
float YawWidth(float yaw);
rig::Vec2 ApplyYaw(const rig::Pose& pose, rig::Vec2 posed);

// Paints a head alone in head coordinates: origin at the head's centre, x
// forward (toward the face), y down, one unit per design pixel of the body.
// `light` is the key light in those coordinates. A severed head carries the
// stump of its neck below the helmet, ending in the cut.
void PaintHead(cairo_t* cr, int fighter, bool eyeTaken, bool severed, const rig::Light& light);

// Points of a head in head coordinates (see PaintHead).
rig::Vec2 EyeInHead(int fighter);       // centre of the eye
rig::Vec2 FaceInHead(int fighter);      // centre of the face (where a splash lands)
rig::Vec2 NeckCutInHead(int fighter);   // centre of the cut below a severed head

// The neck stump of a headless body in design pixels of a solved pose (before
// the CPU's mirroring), where the neck blood starts.
rig::Vec2 NeckStumpOf(int fighter, const rig::Joints& joints);
