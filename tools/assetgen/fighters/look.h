// What tells the two fighters apart: proportions, materials and armour style.
#pragma once

#include "rig/rig.h"

constexpr int kPlayerFighter = 0;  // "DIE WACHE": teal, painted facing right
constexpr int kCpuFighter = 1;     // "DER SCHMELZRITTER": orange-red, painted facing left

// The sole line of a standing fighter in its 320 by 320 design frame: the
// sheets' crops end here, a few pixels above the frame's bottom edge.
constexpr float kSoleY = 315.5f;
// The design frame's width and its centre line (the fighter's x).
constexpr float kDesignSize = 320;
constexpr float kDesignCentreX = 160;

struct FighterLook {
    int facing;                 // +1 painted facing right, -1 facing left
    rig::Proportions body;
    float bulk;                 // width of limbs and torso relative to the player's
    rig::Material steel, steelFar;     // plate armour, near and far side
    rig::Material accent, accentFar;   // the fighter's colour: tabard or cape, plume or crest
    rig::Material trim;                // brass and gold
    rig::Material leather;             // belt, straps, grip
    rig::Material skin;
    rig::Material blade;
    rig::Material mail;                // mail and padding between plates
};

const FighterLook& LookOf(int fighter);
