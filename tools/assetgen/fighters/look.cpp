// The two fighters' looks. The player's guard is lean and bright with a teal
// tabard and plume; the smelter knight is broader, in darker steel lifted
// enough to read against the dusk, with an orange-red cape and crest.
#include "fighters/look.h"

using rig::MakeMaterial;
using rig::RgbBytes;
using rig::ScaleRgb;

// Parts on the far side of the body sit in their own shadow.
constexpr float kFarSideDarkening = 0.72f;

static FighterLook MakePlayerLook() {
    FighterLook l;
    l.facing = +1;
    l.bulk = 1.0f;
    l.body.spine = 84;
    const rig::Rgb steel = RgbBytes(136, 142, 170);
    const rig::Rgb teal = RgbBytes(68, 177, 177);
    l.steel = MakeMaterial(steel, 1.0f);
    l.steelFar = MakeMaterial(ScaleRgb(steel, kFarSideDarkening), 1.0f);
    l.accent = MakeMaterial(teal, 0.2f);
    l.accentFar = MakeMaterial(ScaleRgb(teal, kFarSideDarkening), 0.2f);
    l.trim = MakeMaterial(RgbBytes(204, 160, 84), 0.8f);
    l.leather = MakeMaterial(RgbBytes(118, 74, 48), 0.1f);
    l.skin = MakeMaterial(RgbBytes(222, 168, 136), 0.0f);
    l.blade = MakeMaterial(RgbBytes(196, 200, 214), 1.0f);
    l.mail = MakeMaterial(RgbBytes(92, 94, 112), 0.3f);
    return l;
}

static FighterLook MakeCpuLook() {
    FighterLook l;
    l.facing = -1;
    l.bulk = 1.16f;
    l.body.spine = 84;
    l.body.upperArm = 50;
    l.body.forearm = 45;
    l.body.thigh = 73;
    l.body.shin = 72;
    l.body.toe = 32;
    const rig::Rgb steel = RgbBytes(100, 90, 112);
    const rig::Rgb ember = RgbBytes(204, 103, 82);
    l.steel = MakeMaterial(steel, 0.9f);
    l.steelFar = MakeMaterial(ScaleRgb(steel, kFarSideDarkening), 0.9f);
    l.accent = MakeMaterial(ember, 0.2f);
    l.accentFar = MakeMaterial(ScaleRgb(ember, kFarSideDarkening), 0.2f);
    l.trim = MakeMaterial(RgbBytes(218, 164, 70), 0.85f);
    l.leather = MakeMaterial(RgbBytes(150, 66, 48), 0.1f);
    l.skin = MakeMaterial(RgbBytes(214, 158, 126), 0.0f);
    l.blade = MakeMaterial(RgbBytes(190, 190, 204), 1.0f);
    l.mail = MakeMaterial(RgbBytes(74, 68, 80), 0.3f);
    return l;
}

const FighterLook& LookOf(int fighter) {
    static const FighterLook kLooks[2] = {MakePlayerLook(), MakeCpuLook()};
    return kLooks[fighter == kCpuFighter ? 1 : 0];
}
