// Small helpers for the world's figures painted with the figure rig.
#pragma once

#include "rig/rig.h"

// The same material one step into shadow: for far limbs and far wings.
inline rig::Material ShadeMaterial(const rig::Material& m) {
    rig::Material s = m;
    s.base = rig::MixRgb(m.base, m.shade, 0.55f);
    s.lit = rig::MixRgb(m.lit, m.base, 0.6f);
    s.shine = rig::MixRgb(m.shine, m.lit, 0.7f);
    return s;
}
