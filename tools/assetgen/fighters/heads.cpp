// The two heads. Both helmets leave the eye in view, in every picture: the
// guard wears a sallet with its visor raised and a teal horsehair crest; the
// smelter knight a round-topped helm with a raised visor plate, a low
// orange-red comb and gold bands. A severed head keeps a stump of its neck,
// mail and cut, on which it rests.
#include <cmath>
#include <vector>

#include "fighters/figure.h"
#include "fighters/look.h"

using rig::AppendSmoothPath;
using rig::Lerp;
using rig::Material;
using rig::PaintPart;
using rig::PartStyle;
using rig::SetColour;
using rig::Vec2;

namespace {

constexpr Vec2 kPlayerEye{14.5f, -2.5f};
constexpr Vec2 kCpuEye{14.0f, -3.0f};
constexpr Vec2 kPlayerFace{16.0f, 1.5f};
constexpr Vec2 kCpuFace{15.5f, 1.0f};
// The severed neck's cut, long enough that the resting head lies on it.
constexpr Vec2 kPlayerNeckCut{-1.0f, 33.0f};
constexpr Vec2 kCpuNeckCut{-1.0f, 30.0f};

const rig::Rgb kBlood = rig::RgbBytes(128, 14, 24);
const rig::Rgb kDarkBlood = rig::RgbBytes(58, 4, 12);
const rig::Rgb kFlesh = rig::RgbBytes(190, 50, 52);

void Circle(cairo_t* cr, Vec2 c, float r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
}

void Ellipse(cairo_t* cr, Vec2 c, float rx, float ry, float degrees = 0) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The face under the helmet: forehead, nose, lips, chin; and the eye, open or
// taken. `grim` deepens the brow.
void PaintFace(cairo_t* cr, const FighterLook& look, const rig::Light& light, Vec2 eye, bool eyeTaken, bool grim) {
    PartStyle skin;
    skin.outline = 0.8f;
    skin.contactShadow = 0;
    AppendSmoothPath(cr, {{4, -12}, {15, -12.5f}, {20, -9}, {21, -4}, {22, 0}, {24.6f, 4.2f}, {21.8f, 6.2f}, {21.2f, 8.4f},
                          {22, 10}, {20.5f, 12.5f}, {12, 14}, {4, 11}},
                     true);
    PaintPart(cr, look.skin, skin, light, [&] {
        // Brow ridge shadow over the eye, the cheek's fold.
        Ellipse(cr, eye + Vec2{0.5f, -1.6f}, 4.2f, 1.8f, -6);
        SetColour(cr, look.skin.deep, grim ? 0.75f : 0.5f);
        cairo_fill(cr);
        AppendSmoothPath(cr, {eye + Vec2{3.5f, 4}, eye + Vec2{1, 6.5f}, eye + Vec2{-2, 7}}, false);
        SetColour(cr, look.skin.deep, 0.45f);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    });
    if (eyeTaken) {
        // An empty socket: a raw red rim round a black hole, two runs of blood
        // down the cheek; large enough to read at play size.
        Ellipse(cr, eye, 3.6f, 2.6f, -8);
        SetColour(cr, kBlood);
        cairo_fill(cr);
        Ellipse(cr, eye, 2.9f, 1.9f, -8);
        SetColour(cr, kDarkBlood);
        cairo_fill(cr);
        Ellipse(cr, eye + Vec2{0.3f, 0.2f}, 1.9f, 1.2f, -8);
        SetColour(cr, rig::RgbBytes(20, 2, 6));
        cairo_fill(cr);
        AppendSmoothPath(cr, {eye + Vec2{0.8f, 1.6f}, eye + Vec2{1.4f, 4.5f}, eye + Vec2{0.6f, 8}, eye + Vec2{1.2f, 11}},
                         false);
        SetColour(cr, kBlood, 0.95f);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Circle(cr, eye + Vec2{1.2f, 11.2f}, 1.1f);
        cairo_fill(cr);
        AppendSmoothPath(cr, {eye + Vec2{-1.6f, 2.0f}, eye + Vec2{-1.9f, 4.2f}, eye + Vec2{-1.4f, 6.4f}}, false);
        SetColour(cr, kBlood, 0.9f);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        Ellipse(cr, eye + Vec2{-0.6f, -0.6f}, 0.7f, 0.4f);
        SetColour(cr, rig::RgbBytes(230, 120, 120), 0.7f);
        cairo_fill(cr);
        return;
    }
    // The eye: white, iris toward the front, a dark pupil and a glint.
    Ellipse(cr, eye, 2.7f, 1.45f, -6);
    SetColour(cr, rig::RgbBytes(242, 232, 214));
    cairo_fill_preserve(cr);
    SetColour(cr, look.skin.line, 0.9f);
    cairo_set_line_width(cr, 0.55);
    cairo_stroke(cr);
    Circle(cr, eye + Vec2{0.9f, 0.05f}, 1.2f);
    SetColour(cr, rig::RgbBytes(70, 46, 30));
    cairo_fill(cr);
    Circle(cr, eye + Vec2{1.0f, 0.05f}, 0.6f);
    SetColour(cr, rig::RgbBytes(12, 8, 10));
    cairo_fill(cr);
    Circle(cr, eye + Vec2{0.6f, -0.4f}, 0.28f);
    SetColour(cr, rig::RgbBytes(255, 255, 255), 0.9f);
    cairo_fill(cr);
    // Upper lid.
    AppendSmoothPath(cr, {eye + Vec2{-2.8f, 0.2f}, eye + Vec2{0, -1.6f}, eye + Vec2{2.8f, -0.5f}}, false);
    SetColour(cr, look.skin.line, 0.95f);
    cairo_set_line_width(cr, grim ? 0.9 : 0.75);
    cairo_stroke(cr);
}

// The stump of a severed neck: mail collar, then the cut with bone and flesh.
void PaintSeveredNeck(cairo_t* cr, const FighterLook& look, const rig::Light& light, Vec2 cut) {
    // The stump narrows toward the cut, so the head rolls round on it.
    AppendSmoothPath(cr, {{-12, 12}, {8, 12}, {8.5f, 22}, {5.5f, cut.y - 0.5f}, {-1, cut.y + 1.2f}, {-7.5f, cut.y},
                          {-11.5f, 22}},
                     true);
    PartStyle mail;
    mail.kind = rig::ShadeKind::Limb;
    mail.axisFrom = {-1, 12};
    mail.axisTo = cut;
    mail.halfWidth = 10;
    PaintPart(cr, look.mail, mail, light, [&] {
        for (int i = 0; i < 5; ++i) {
            const float y = 15 + 4.0f * i;
            cairo_move_to(cr, -14, y);
            cairo_line_to(cr, 12, y - 1);
            SetColour(cr, look.mail.line, 0.55f);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
    });
    Ellipse(cr, cut, 7.0f, 2.8f, -3);
    SetColour(cr, kBlood);
    cairo_fill_preserve(cr);
    SetColour(cr, kDarkBlood);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    Ellipse(cr, cut + Vec2{0.4f, -0.3f}, 4.8f, 1.9f, -3);
    SetColour(cr, kFlesh);
    cairo_fill(cr);
    Ellipse(cr, cut + Vec2{-2.5f, -0.2f}, 2.1f, 1.3f);
    SetColour(cr, rig::RgbBytes(236, 222, 204));
    cairo_fill(cr);
    // Drips hanging from the cut.
    const float drips[][2] = {{-4.5f, 2.0f}, {1.5f, 3.0f}, {4.5f, 1.6f}};
    for (const auto& d : drips) {
        AppendSmoothPath(cr, {cut + Vec2{d[0] - 1.1f, 1.5f}, cut + Vec2{d[0], 1.5f + d[1]}, cut + Vec2{d[0] + 1.1f, 1.5f}},
                         true);
        SetColour(cr, kBlood);
        cairo_fill(cr);
    }
}

void PaintPlayerHelmet(cairo_t* cr, const FighterLook& look, const rig::Light& light) {
    const Material& steel = look.steel;
    // Teal horsehair crest, low over the crown and swept back.
    AppendSmoothPath(cr, {{-9, -22}, {-3, -29.5f}, {7, -29}, {8, -25}, {-4, -23}, {-14, -19}, {-22, -11},
                          {-24, -6}, {-21, -13}},
                     true);
    PartStyle hair;
    hair.outline = 1.0f;
    PaintPart(cr, look.accent, hair, light, [&] {
        for (int i = 0; i < 6; ++i) {
            const float f = i / 5.0f;
            AppendSmoothPath(cr, {{Lerp(4, -8, f), Lerp(-26.5f, -24, f)}, {Lerp(-4, -16, f), Lerp(-24, -17, f)},
                                  {Lerp(-12, -21.5f, f), Lerp(-20, -9.5f, f)}},
                             false);
            SetColour(cr, i % 2 ? look.accent.deep : look.accent.shine, 0.55f);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    });
    // Sallet: round skull, a tail sweeping over the nape, the face left open.
    AppendSmoothPath(cr, {{-21, 9}, {-23, 0}, {-20.5f, -11}, {-13, -20.5f}, {-1, -24.5f}, {10, -22}, {17.5f, -15},
                          {20.5f, -8.5f}, {15.5f, -7.5f}, {11, -4.5f}, {9.5f, 1}, {11, 6}, {16, 8.8f}, {21.5f, 9.5f},
                          {22.5f, 14.5f}, {16.5f, 19}, {3, 20}, {-9, 18.5f}, {-17.5f, 15}, {-23.5f, 13}},
                     true);
    PaintPart(cr, steel, PartStyle{}, light, [&] {
        // Brass-rolled rim around the face opening, a ridge over the crown.
        AppendSmoothPath(cr, {{20.5f, -8.5f}, {15.5f, -7.5f}, {11, -4.5f}, {9.5f, 1}, {11, 6}, {16, 8.8f}, {21.5f, 9.5f}},
                         false);
        SetColour(cr, look.trim.base, 0.95f);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        AppendSmoothPath(cr, {{-20, 10}, {-14, 12.5f}, {-4, 13}, {6, 12}}, false);
        SetColour(cr, steel.line, 0.55f);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            Circle(cr, Vec2{-15.0f + 6.5f * i, 15.5f}, 0.9f);
            SetColour(cr, look.trim.lit);
            cairo_fill(cr);
        }
    });
    // The raised visor: a pointed peak resting on the brow, with its sight slit.
    AppendSmoothPath(cr, {{-7, -15}, {0, -22.5f}, {12, -25}, {22.5f, -21.5f}, {25, -19}, {20.5f, -16.5f}, {10, -15.5f},
                          {0, -13}},
                     true);
    PaintPart(cr, steel, PartStyle{}, light, [&] {
        cairo_move_to(cr, 3, -17.6);
        cairo_line_to(cr, 21, -19.6);
        SetColour(cr, rig::RgbBytes(16, 10, 20), 0.9f);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    });
    // The visor's pivot.
    Circle(cr, {-4.5f, -10}, 2.1f);
    PartStyle rivet;
    rivet.outline = 0.7f;
    rivet.contactShadow = 0.2f;
    PaintPart(cr, look.trim, rivet, light);
}

void PaintCpuHelmet(cairo_t* cr, const FighterLook& look, const rig::Light& light) {
    const Material& steel = look.steel;
    // Low orange-red comb along the crown.
    AppendSmoothPath(cr, {{-17, -19}, {-10, -26.5f}, {1, -28.5f}, {10, -26}, {8, -22}, {-6, -22}}, true);
    PartStyle comb;
    comb.outline = 1.0f;
    PaintPart(cr, look.accent, comb, light, [&] {
        for (int i = 0; i < 7; ++i) {
            const float f = i / 6.0f;
            cairo_move_to(cr, Lerp(-14, 7, f), Lerp(-21, -23, f));
            cairo_line_to(cr, Lerp(-12, 8.5f, f), Lerp(-25, -26.5f, f) - 1.5 * std::sin(f * M_PI));
            SetColour(cr, look.accent.deep, 0.6f);
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        }
    });
    // Round-topped helm, deep at the back, a bevor up to the cheek, the eye
    // band open where the visor used to close.
    AppendSmoothPath(cr, {{-21.5f, 14}, {-22.5f, 0}, {-21, -12}, {-15, -21}, {-3, -24.5f}, {9, -23}, {17, -17},
                          {20.5f, -10.5f}, {14, -9.5f}, {11.5f, -5}, {11.5f, 2}, {15, 4.2f}, {21.5f, 4.5f}, {22.5f, 12},
                          {19.5f, 17.5f}, {6, 19.5f}, {-10, 19}},
                     true);
    PaintPart(cr, steel, PartStyle{}, light, [&] {
        // Gold bands: around the brow and down the bevor's front.
        AppendSmoothPath(cr, {{-22, -9}, {-10, -11.5f}, {4, -11}, {14, -9.5f}}, false);
        SetColour(cr, look.trim.base, 0.95f);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        AppendSmoothPath(cr, {{15, 4.2f}, {21.5f, 4.5f}, {22.5f, 12}, {19.5f, 17.5f}}, false);
        SetColour(cr, look.trim.base, 0.95f);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // Breathing holes in the bevor.
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < 3; ++i) {
                Circle(cr, Vec2{12.5f + 2.6f * i, 8.5f + 3.2f * r}, 0.75f);
                SetColour(cr, rig::RgbBytes(14, 8, 16));
                cairo_fill(cr);
            }
        AppendSmoothPath(cr, {{-21, 12}, {-8, 15}, {8, 15}}, false);
        SetColour(cr, steel.line, 0.5f);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    });
    // The visor raised up over the brow, gold-edged.
    AppendSmoothPath(cr, {{-6, -17}, {2, -23}, {14, -24.5f}, {22, -20.5f}, {21, -16.5f}, {11, -15.5f}, {0, -14}}, true);
    PaintPart(cr, steel, PartStyle{}, light, [&] {
        AppendSmoothPath(cr, {{22, -20.5f}, {21, -16.5f}, {11, -15.5f}, {0, -14}}, false);
        SetColour(cr, look.trim.base, 0.95f);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_move_to(cr, 5, -19.4);
        cairo_line_to(cr, 18, -20.4);
        SetColour(cr, rig::RgbBytes(14, 8, 16), 0.9f);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    });
    Circle(cr, {-4.0f, -11.5f}, 2.3f);
    PartStyle rivet;
    rivet.outline = 0.7f;
    rivet.contactShadow = 0.2f;
    PaintPart(cr, look.trim, rivet, light);
}

}  // namespace

rig::Vec2 EyeInHead(int fighter) { return fighter == kCpuFighter ? kCpuEye : kPlayerEye; }
rig::Vec2 FaceInHead(int fighter) { return fighter == kCpuFighter ? kCpuFace : kPlayerFace; }
rig::Vec2 NeckCutInHead(int fighter) { return fighter == kCpuFighter ? kCpuNeckCut : kPlayerNeckCut; }

void PaintHead(cairo_t* cr, int fighter, bool eyeTaken, bool severed, const rig::Light& light) {
    const FighterLook& look = LookOf(fighter);
    if (severed) PaintSeveredNeck(cr, look, light, NeckCutInHead(fighter));
    PaintFace(cr, look, light, EyeInHead(fighter), eyeTaken, fighter == kCpuFighter);
    if (fighter == kCpuFighter)
        PaintCpuHelmet(cr, look, light);
    else
        PaintPlayerHelmet(cr, look, light);
}
