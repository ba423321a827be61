// Limbs, trunk, skirt, cape and neck of a fighter. Armour needs bulk: limbs are
// tapered plates, wider at calf and thigh, with round knee and elbow cops.
#include <cmath>
#include <vector>

#include "fighters/parts.h"

using rig::AppendCapsule;
using rig::AppendSmoothPath;
using rig::Dir;
using rig::Frame2;
using rig::Lerp;
using rig::Material;
using rig::Normalized;
using rig::PaintPart;
using rig::PartStyle;
using rig::Perp;
using rig::SetColour;
using rig::ShadeKind;
using rig::Vec2;

namespace {

// Widths of a limb on each side of its axis at 0, 1/3, 2/3 and the end.
struct Widths {
    // Half-widths before bulk is applied: AppendLimb multiplies each by its `scale`, so one table
    // of numbers serves both the lean and the broad fighter.
    float w[4];
};

// A tapered limb from a to b: side A lies on Perp(b - a) (behind a limb that
// points down), side B on the other.
void AppendLimb(cairo_t* cr, Vec2 a, Vec2 b, const Widths& sideA, const Widths& sideB, float scale) {
    // Both axes come from the limb itself, so the outline turns with the pose and the widths stay
    // square to the bone.
    const Vec2 d = Normalized(b - a);
    const Vec2 n = Perp(d);
    const float length = rig::Length(b - a);
    std::vector<Vec2> pts;
    // Side A runs from a to b at even thirds. A limb 60 long gets its stations at 0, 20, 40 and
    // 60.
    for (int i = 0; i < 4; ++i) pts.push_back(a + d * (length * i / 3.0f) + n * (sideA.w[i] * scale));
    // One point past b rounds the end, at 0.55 of the mean end half-width. For the upper arm at
    // scale 1 that is 0.55 * 7.25, about 4 units beyond the elbow, which lets neighbouring limbs
    // overlap at the joint.
    pts.push_back(b + d * (0.55f * (sideA.w[3] + sideB.w[3]) * 0.5f * scale));
    // Side B is walked backwards, from b to a, so the ten points form one loop. Walking it
    // forwards would make the outline cross itself.
    for (int i = 3; i >= 0; --i) pts.push_back(a + d * (length * i / 3.0f) - n * (sideB.w[i] * scale));
    pts.push_back(a - d * (0.5f * (sideA.w[0] + sideB.w[0]) * 0.5f * scale));
    AppendSmoothPath(cr, pts, true);
}

// The half-width is used as given, so callers multiply it by bulk themselves. They pass roughly
// the widest station of the limb, such as 9 * k for the upper arm.
PartStyle LimbStyle(Vec2 a, Vec2 b, float halfWidth) {
    PartStyle s;
    s.kind = ShadeKind::Limb;
    s.axisFrom = a;
    s.axisTo = b;
    s.halfWidth = halfWidth;
    return s;
}

PartStyle PlateStyle() { return PartStyle{}; }

// A thin dark line across a part (lames, ridges), drawn as a detail.
void Crease(cairo_t* cr, Vec2 a, Vec2 b, const Material& m, float width = 1.0f, float alpha = 0.8f) {
    // Stroking takes in whatever path is already open and then clears it, so the current path must
    // be empty on entry. It is empty again on return, which lets calls follow one another.
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    SetColour(cr, m.line, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A short bright line next to a crease: the lit lip of a lame.
void Lip(cairo_t* cr, Vec2 a, Vec2 b, const Material& m, float alpha = 0.55f) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    SetColour(cr, m.shine, alpha);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

void Rivet(cairo_t* cr, Vec2 at, float r, const Material& trim) {
    // Without a new sub-path, cairo_arc would draw a straight line from any current point to the
    // start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, at.x, at.y, r, 0, 2 * M_PI);
    SetColour(cr, trim.base);
    // The fill keeps the path so that the same circle can be stroked as the rim.
    cairo_fill_preserve(cr);
    SetColour(cr, trim.line, 0.8f);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    // The glint is offset along the canvas axes, not a limb's, so it stays at the upper left
    // however the part is turned. For r = 1.3 it sits 0.39 up and left with a radius of 0.52.
    cairo_arc(cr, at.x - r * 0.3, at.y - r * 0.3, r * 0.4, 0, 2 * M_PI);
    SetColour(cr, trim.shine, 0.9f);
    cairo_fill(cr);
}

// A round cop (knee or elbow) with a fan-shaped wing toward `wingDir`.
void PaintCop(const PartContext& c, Vec2 at, float r, Vec2 wingDir, const Material& m) {
    cairo_t* cr = c.cr;
    // Normalizing lets callers build the direction as a loose sum of axes: only its angle matters,
    // and the wing's reach comes from r alone.
    const Vec2 w = Normalized(wingDir);
    const Vec2 n = Perp(w);
    AppendSmoothPath(cr, {at + n * (r * 0.7f), at + w * (r * 1.7f) + n * (r * 0.5f), at + w * (r * 2.0f),
                          at + w * (r * 1.7f) - n * (r * 0.5f), at - n * (r * 0.7f)},
                     true);
    // The wing goes first so that the disc painted next hides its root. Its tip lies at 2r, so one
    // radius of it shows beyond the disc.
    PaintPart(cr, m, PlateStyle(), c.light);
    cairo_new_sub_path(cr);
    cairo_arc(cr, at.x, at.y, r, 0, 2 * M_PI);
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, r * 0.55, 0, 2 * M_PI);
        SetColour(cr, m.line, 0.5f);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        Rivet(cr, at, r * 0.22f, c.look.trim);
    });
}

}  // namespace

void PaintUpperArm(const PartContext& c, Vec2 shoulder, Vec2 elbow, bool far) {
    const Material& m = far ? c.look.steelFar : c.look.steel;
    const float k = c.look.bulk;
    AppendLimb(c.cr, shoulder, elbow, {{9, 9.5f, 8.5f, 7.5f}}, {{9, 9, 8, 7}}, k);
    // The crease sits just past the middle of the arm, with its ends at about the full half-width
    // so that it spans the plate.
    PaintPart(c.cr, m, LimbStyle(shoulder, elbow, 9 * k), c.light, [&] {
        const Vec2 d = Normalized(elbow - shoulder), n = Perp(d);
        const Vec2 p = Lerp(shoulder, elbow, 0.55f);
        Crease(c.cr, p + n * (9 * k), p - n * (9 * k), m, 0.9f, 0.6f);
    });
}

void PaintForearm(const PartContext& c, Vec2 elbow, Vec2 wrist, bool far) {
    const Material& m = far ? c.look.steelFar : c.look.steel;
    const float k = c.look.bulk;
    AppendLimb(c.cr, elbow, wrist, {{7.5f, 8.5f, 7.5f, 6.2f}}, {{7, 7.5f, 7, 6}}, k);
    PaintPart(c.cr, m, LimbStyle(elbow, wrist, 8 * k), c.light);
    const Vec2 d = Normalized(wrist - elbow);
    // The elbow cop is painted here, after the forearm, and covers its upper end. To cover the
    // upper arm's end as well, PaintUpperArm has to run before this. The wing points back past the
    // elbow, away from the wrist, tilted about 22 degrees toward side A (0.4 across for 1 along).
    PaintCop(c, elbow, 6.8f * k, d * -1.0f + Perp(d) * 0.4f, m);
}

void PaintGauntlet(const PartContext& c, Vec2 wrist, Vec2 hand, bool far) {
    const Material& m = far ? c.look.steelFar : c.look.steel;
    const float k = c.look.bulk;
    cairo_t* cr = c.cr;
    // In both outlines below only the offsets along n carry bulk. Offsets along d are fixed, so
    // the broader fighter gets wider hands, not longer ones.
    const Vec2 d = Normalized(hand - wrist), n = Perp(d);
    // Flared cuff, then the fist.
    AppendSmoothPath(cr, {wrist - d * 4.0f + n * (6.5f * k), wrist + d * 3.0f + n * (8.0f * k),
                          wrist + d * 3.5f - n * (7.5f * k), wrist - d * 4.0f - n * (6.0f * k)},
                     true);
    PaintPart(cr, m, PlateStyle(), c.light);
    // The fist is centred one unit past the hand joint, and its back edge starts about 6 units
    // behind that centre. Being painted second, it overlaps whatever part of the cuff it reaches.
    const Vec2 f = hand + d * 1.0f;
    AppendSmoothPath(cr, {f - d * 6.5f + n * (6.0f * k), f + d * 2.0f + n * (7.5f * k), f + d * 7.0f + n * (3.0f * k),
                          f + d * 7.0f - n * (4.0f * k), f + d * 1.0f - n * (7.5f * k), f - d * 6.0f - n * (5.5f * k)},
                     true);
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        // Three finger lines at -2, 1 and 4 along the fist. They stay on the Perp side, from 7k to
        // 1k, so the other half of the fist is left plain.
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = f + d * (-2.0f + 3.0f * i);
            Crease(cr, p + n * (7.0f * k), p + n * (1.0f * k), m, 0.7f, 0.6f);
        }
    });
}

// Paints thigh, greave, shoe and then knee cop. The order matters: each later piece hides the open
// end of an earlier one, and the cop has to come last to cover the meeting of thigh and greave.
void PaintLeg(const PartContext& c, Vec2 hip, Vec2 knee, Vec2 ankle, Vec2 heel, Vec2 toe, float footDir, bool far) {
    const Material& m = far ? c.look.steelFar : c.look.steel;
    const float k = c.look.bulk;
    cairo_t* cr = c.cr;
    const Vec2 thighDir = Normalized(knee - hip);
    // Thigh (cuisse): heavy at the top, narrowing to the knee.
    AppendLimb(cr, hip - thighDir * 4.0f, knee, {{13, 14, 12, 9}}, {{12, 12.5f, 11, 8.5f}}, k);
    // The outline starts 4 units above the hip to give overlap with the trunk, while the shading
    // axis still runs from the true hip to the knee.
    PaintPart(cr, m, LimbStyle(hip, knee, 13 * k), c.light, [&] {
        const Vec2 n = Perp(thighDir);
        const Vec2 p = Lerp(hip, knee, 0.22f);
        Crease(cr, p + n * (15 * k), p - n * (15 * k), m, 0.9f, 0.5f);
        // The lit lip is the crease moved 1.2 units toward the knee, so the two strokes lie side
        // by side and read as one raised edge.
        Lip(cr, p + n * (15 * k) + thighDir * 1.2f, p - n * (15 * k) + thighDir * 1.2f, m);
    });
    // Greave: the calf swells behind, the shin runs straight in front.
    const Vec2 shinDir = Normalized(ankle - knee);
    // Running the greave 2 units past the ankle tucks its end under the shoe, which is painted
    // afterwards, so no gap opens when the foot bends.
    AppendLimb(cr, knee, ankle + shinDir * 2.0f, {{8.5f, 11, 8.5f, 6.2f}}, {{8.5f, 8, 7.2f, 6.2f}}, k);
    PaintPart(cr, m, LimbStyle(knee, ankle, 10 * k), c.light, [&] {
        const Vec2 n = Perp(shinDir);
        // Minus n is the front of the shin, so this line runs lengthwise as the ridge of the
        // greave, not across it like the other creases.
        Crease(cr, Lerp(knee, ankle, 0.2f) - n * (4 * k), Lerp(knee, ankle, 0.95f) - n * (3.5f * k), m, 0.8f, 0.35f);
    });
    // Sabaton: a pointed, laminated shoe.
    const Frame2 foot{ankle, Dir(footDir), Dir(footDir + 90)};
    // The shoe grows with only a small part of the bulk: k = 1 gives 1, and k = 1.16 gives about
    // 1.013.
    const float s = 0.92f + 0.08f * k;
    const Vec2 sole[] = {{-7, -7}, {3, -8}, {10, -3.5f}, {18, 2.5f}, {27, 6.5f}, {31.5f, 10.5f},
                         {29, 13}, {10, 13.2f}, {-8, 13.2f}, {-11.5f, 9}, {-10.5f, 0}};
    std::vector<Vec2> pts;
    // Only the length is scaled. The depth stays at 13.2 below the ankle for both fighters, so a
    // change of bulk does not move the sole off the ground.
    for (Vec2 p : sole) pts.push_back(foot(p.x * s, p.y));
    (void)heel;
    (void)toe;
    AppendSmoothPath(cr, pts, true);
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        const float xs[] = {6, 12.5f, 18.5f};
        for (float x : xs) {
            // The top of each seam drops as x grows, following the slope of the instep: x = 6
            // starts at -3.3 and x = 18.5 at about 2.3. Each seam also leans 2.5 units toward the
            // toe on its way to the sole.
            Crease(cr, foot(x * s, -6 + x * 0.45f), foot(x * s + 2.5f, 13), m, 0.8f, 0.6f);
            Lip(cr, foot(x * s + 1.1f, -6 + x * 0.45f), foot(x * s + 3.6f, 13), m, 0.4f);
        }
    });
    // The cop's centre is moved 2k to the front of the knee, while its wing points behind the leg
    // and slightly down the shin.
    PaintCop(c, knee + Perp(thighDir) * (-2.0f * k), 8.6f * k, Perp(shinDir) * 1.0f + shinDir * 0.2f, m);
}

void PaintPauldron(const PartContext& c, const rig::Joints& j) {
    cairo_t* cr = c.cr;
    const bool cpu = c.fighter == kCpuFighter;
    // This enlarges the whole shoulder piece through the axes of the frame below, so the
    // coordinates that follow are shared by both fighters.
    const float size = cpu ? 1.28f : 1.0f;
    const Vec2 armDir = Normalized(j.nearElbow - j.nearShoulder);
    const Vec2 bodyDown = Dir(j.spineDir + 180);
    // The plate follows the arm only in part. With the arm held level and the body upright, the
    // blend (0.45, 0.55) turns it about 39 degrees instead of 90. The unequal weights matter too:
    // even with the arm pointing straight up along the spine, 0.1 of the body's direction is left,
    // so the sum does not vanish.
    const Vec2 down = Normalized(armDir * 0.45f + bodyDown * 0.55f);
    // Frame: y along `down`, x forward (down turned back by 90 degrees).
    const Frame2 f{j.nearShoulder + bodyDown * (-2.0f), Perp(down) * (-size), down * size};
    const Material& m = c.look.steel;
    const Material& edge = cpu ? c.look.trim : c.look.accent;
    // Lames below the cap, lowest first so each overlaps the one under it.
    const int lames = cpu ? 3 : 2;
    // Each lame is 8 long at a pitch of 6, so neighbours overlap by 2. With three lames they are
    // painted at 19 to 27, then 13 to 21, then 7 to 15.
    for (int i = lames - 1; i >= 0; --i) {
        const float y0 = 7 + 6.0f * i, y1 = y0 + 8;
        AppendSmoothPath(cr, {f(-12.5f + i, y0), f(11.5f - i * 0.5f, y0 - 1), f(10.5f - i, y1), f(0, y1 + 1.5f),
                              f(-11.5f + i, y1 - 0.5f)},
                         true);
        PaintPart(cr, m, PlateStyle(), c.light, [&] {
            cairo_move_to(cr, f(-13, y1 - 1.5f).x, f(-13, y1 - 1.5f).y);
            const Vec2 e = f(12, y1 - 2.5f);
            cairo_line_to(cr, e.x, e.y);
            SetColour(cr, edge.base, 0.95f);
            // Line widths do not pass through the frame, so they need the size factor here to stay
            // in proportion.
            cairo_set_line_width(cr, 1.8 * size);
            cairo_stroke(cr);
        });
    }
    AppendSmoothPath(cr, {f(-14, 2), f(-10, -8), f(0, -12.5f), f(10, -9), f(14.5f, 0), f(12, 8), f(0, 10.5f), f(-12, 8)},
                     true);
    // The cap is painted after the lames and covers the top of the highest one, which starts at
    // about 7 while the cap reaches down to 10.5 in the middle.
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        AppendSmoothPath(cr, {f(-13, 7), f(0, 9.5f), f(12, 6.5f)}, false);
        SetColour(cr, edge.base, 0.95f);
        cairo_set_line_width(cr, 2.2 * size);
        cairo_stroke(cr);
        if (cpu) {
            Rivet(cr, f(-6, 2), 1.3f, c.look.trim);
            Rivet(cr, f(6, 1), 1.3f, c.look.trim);
        }
    });
}

void PaintTorso(const PartContext& c, const rig::Joints& j, float breath) {
    cairo_t* cr = c.cr;
    const bool cpu = c.fighter == kCpuFighter;
    const float k = c.look.bulk;
    // The trunk's heights are written for a spine of 80. A spine of 84 gives 1.05, so a point at
    // -80 lands at -84, level with the longer spine's top.
    const float ys = c.look.body.spine / 80.0f;
    const Frame2 t = rig::UprightFrame(j.pelvis, j.spineDir);
    // Plate armour is deeper than the body under it.
    constexpr float kTrunkDepth = 1.14f;
    // Only points that take `chest` as their widening move with the breath; waist, collar and hips
    // use plain k and stay still. For the guard the factor goes from 1.14 at breath 0 to about
    // 1.19 at breath 1.
    const float chest = kTrunkDepth * k * (1 + 0.045f * breath);
    // `widen` acts on x alone and `ys` on y alone, so breathing deepens the chest without lifting
    // the shoulders.
    auto T = [&](float x, float y, float widen = 1) { return t(x * widen, y * ys); };
    const Material& m = c.look.steel;

    // Hip lames (faulds) under the cuirass.
    AppendSmoothPath(cr, {T(-15, -17, k), T(16, -17, k), T(19.5f, -4, k), T(18.5f, 7, k), T(2, 9, k), T(-16, 7, k),
                          T(-17, -5, k)},
                     true);
    // The hip lames go first: the cuirass overlaps their upper part, and the belt later crosses
    // both.
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        for (int i = 0; i < 2; ++i) {
            const float y = -4.0f + 6.0f * i;
            Crease(cr, T(-18, y, k), T(21, y - 1, k), m, 0.9f, 0.7f);
            Lip(cr, T(-18, y + 1.2f, k), T(21, y + 0.2f, k), m, 0.45f);
        }
    });

    // Cuirass: back plate line, shoulder blade, gorget opening, breast, waist.
    AppendSmoothPath(cr,
                     {T(-12, -5, k), T(-14, -24, k), T(-16.5f, -45, chest), T(-17, -61, chest), T(-12.5f, -74, chest),
                      T(-5, -80.5f, k), T(5, -81, k), T(14, -74, chest), T(20.5f, -61, chest), T(21.5f, -47, chest),
                      T(18.5f, -33, k), T(14.5f, -23, k), T(15.5f, -13, k), T(12, -6, k), T(0, -3.5f, k)},
                     true);
    PaintPart(cr, m, PlateStyle(), c.light, [&] {
        // The rolled rim of the neck opening and the arm opening.
        AppendSmoothPath(cr, {T(-8, -79, k), T(0, -75, k), T(10, -77, k)}, false);
        SetColour(cr, m.line, 0.7f);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        AppendSmoothPath(cr, {T(-9, -72, chest), T(-11, -58, chest), T(-3, -52, chest), T(6, -60, chest)}, false);
        SetColour(cr, m.line, 0.45f);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        // Waist lame.
        Crease(cr, T(-16, -24, k), T(18, -26, k), m, 1.0f, 0.7f);
        Lip(cr, T(-16, -22.6f, k), T(18, -24.6f, k), m);
        // Four rivets at x = -2, 3, 8 and 13 before widening. They use `chest`, so they move with
        // the breastplate as it breathes.
        if (cpu) {
            // The smelter's breastplate is riveted in gold.
            for (int i = 0; i < 4; ++i) Rivet(cr, T(-2.0f + 5.0f * i, -34.0f + (i % 2) * 0.5f, chest), 1.0f, c.look.trim);
        }
    });

    // Belt with its buckle.
    const Material& belt = c.look.leather;
    // The belt spans about -17 to -10, inside the lower end of the cuirass, so it must be painted
    // after it.
    AppendSmoothPath(cr, {T(-16.5f, -16, k), T(17, -17, k), T(17.5f, -11, k), T(-16.5f, -10, k)}, true);
    PartStyle beltStyle;
    beltStyle.outline = 0.9f;
    PaintPart(cr, belt, beltStyle, c.light);
    AppendSmoothPath(cr, {T(9, -18, k), T(15, -18.3f, k), T(15.3f, -9.5f, k), T(9.2f, -9.2f, k)}, true);
    PaintPart(cr, c.look.trim, beltStyle, c.light, [&] {
        // The inner shape is filled with the belt's dark tone, so the brass plate reads as an open
        // frame with leather behind it.
        AppendSmoothPath(cr, {T(10.8f, -16.2f, k), T(13.5f, -16.4f, k), T(13.6f, -11.2f, k), T(11, -11, k)}, true);
        SetColour(cr, belt.deep, 0.9f);
        cairo_fill(cr);
    });
}

// The two fighters wear different pieces: the knight's branch paints plates tied to the near thigh
// and returns, while the guard's cloth below depends on both legs.
void PaintSkirt(const PartContext& c, const rig::Joints& j) {
    cairo_t* cr = c.cr;
    const float k = c.look.bulk;
    const Frame2 t = rig::UprightFrame(j.pelvis, j.spineDir);
    if (c.fighter == kCpuFighter) {
        // Tasset: two lames hanging from the hip over the near thigh.
        const Vec2 d = Normalized(j.nearKnee - j.nearHip), n = Perp(d);
        // Starting 10 units above the hip, along the thigh, keeps the upper edge of the tasset
        // over the trunk as the leg swings.
        const Vec2 top = j.nearHip - d * 10.0f;
        // The lower lame, 11 to 28, is painted before the upper one, 0 to 17, which then overlaps
        // it by 6.
        for (int i = 1; i >= 0; --i) {
            const float y0 = 11.0f * i, y1 = y0 + 17;
            AppendSmoothPath(cr, {top + d * y0 + n * (15 * k), top + d * y0 - n * (16 * k), top + d * y1 - n * (15 * k),
                                  top + d * (y1 + 2) , top + d * y1 + n * (14 * k)},
                             true);
            PaintPart(cr, c.look.steel, PlateStyle(), c.light, [&] {
                const Vec2 a = top + d * (y1 - 1.5f) + n * (15 * k), b = top + d * (y1 - 1.5f) - n * (15 * k);
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                SetColour(cr, c.look.trim.base, 0.95f);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            });
        }
        return;
    }
    // The guard's teal tabard: from the belt to mid-thigh, its hem following
    // whichever thigh is in front and whichever is behind.
    const float nearAhead = (j.nearKnee - j.pelvis).x * t.x.x + (j.nearKnee - j.pelvis).y * t.x.y;
    // The knees are compared by their projection on the trunk's forward axis, not by canvas x, so
    // the choice still holds when the body leans.
    const float farAhead = (j.farKnee - j.pelvis).x * t.x.x + (j.farKnee - j.pelvis).y * t.x.y;
    // On a tie the near leg counts as the front one, so legs that are level still give a definite
    // hem.
    const bool nearInFront = nearAhead >= farAhead;
    const Vec2 frontHip = nearInFront ? j.nearHip : j.farHip, frontKnee = nearInFront ? j.nearKnee : j.farKnee;
    const Vec2 backHip = nearInFront ? j.farHip : j.nearHip, backKnee = nearInFront ? j.farKnee : j.nearKnee;
    constexpr float kHemAlongThigh = 0.6f;
    // The front corner lies 60% of the way down the leading thigh and 11 units ahead of it. The
    // trailing thigh sets the back corner in the same way, so the cloth widens with the stride.
    const Vec2 hemFront = Lerp(frontHip, frontKnee, kHemAlongThigh) + t.x * 11.0f;
    const Vec2 hemBack = Lerp(backHip, backKnee, kHemAlongThigh) - t.x * 13.0f;
    std::vector<Vec2> pts = {t(-16.5f * k, -13), t(18 * k, -13), t(20 * k, -2)};
    // The side edge gets a point just past its middle, pushed out by 1.5, so the cloth bulges
    // slightly instead of hanging straight.
    pts.push_back(Lerp(t(20 * k, -2), hemFront, 0.55f) + t.x * 1.5f);
    constexpr int kScallops = 5;
    const Vec2 hemDown = Normalized(t.y);
    // Eleven points make five scallops: odd ones hang 3.5 lower and even ones sit on the hem line.
    // Both ends are even, so the hem meets its corners exactly. It runs front to back because the
    // outline came down the front edge.
    for (int i = 0; i <= 2 * kScallops; ++i) {
        const Vec2 p = Lerp(hemFront, hemBack, i / (2.0f * kScallops));
        pts.push_back(p + hemDown * ((i % 2) ? 3.5f : 0.0f));
    }
    pts.push_back(Lerp(t(-18 * k, -2), hemBack, 0.5f) - t.x * 1.5f);
    pts.push_back(t(-18 * k, -2));
    AppendSmoothPath(cr, pts, true);
    PartStyle cloth;
    cloth.contactShadow = 0.5f;
    PaintPart(cr, c.look.accent, cloth, c.light, [&] {
        // Pleats, the brass hem band, and the medallion.
        for (int i = 0; i < 4; ++i) {
            // Pleats sit at 0.125, 0.375, 0.625 and 0.875 of the width. Both rows are interpolated
            // from back to front; swapping the ends of only one would make the pleats cross.
            const float f = (i + 0.5f) / 4.0f;
            const Vec2 top = Lerp(t(-15 * k, -10), t(17 * k, -10), f);
            const Vec2 bottom = Lerp(hemBack, hemFront, f);
            Crease(cr, top, Lerp(top, bottom, 0.92f), c.look.accent, 0.8f, 0.5f);
        }
        std::vector<Vec2> band;
        for (int i = 0; i <= 8; ++i) band.push_back(Lerp(hemFront, hemBack, i / 8.0f) - hemDown * 4.0f);
        AppendSmoothPath(cr, band, false);
        SetColour(cr, c.look.trim.lit, 0.9f);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // Starting near the belt, the medallion is placed 45% of the way to the middle of the hem,
        // then drawn 30% toward (4, 0). It therefore follows the cloth's swing only partly. With
        // the hem's middle at (0, 40) in the trunk frame it lands at about (1.2, 11).
        const Vec2 medal = Lerp(Lerp(t(0, -4), Lerp(hemFront, hemBack, 0.5f), 0.45f), t(4, 0), 0.3f);
        cairo_new_sub_path(cr);
        cairo_arc(cr, medal.x, medal.y, 5.5, 0, 2 * M_PI);
        SetColour(cr, c.look.trim.base);
        cairo_fill_preserve(cr);
        SetColour(cr, c.look.trim.line);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, medal.x, medal.y, 3.2, 0, 2 * M_PI);
        // Filling a smaller circle with the cloth's dark tone leaves a brass ring 2.3 units wide.
        SetColour(cr, c.look.accent.deep);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, medal.x - 1.2, medal.y - 1.2, 1.2, 0, 2 * M_PI);
        SetColour(cr, c.look.trim.shine, 0.9f);
        cairo_fill(cr);
    });
}

void PaintCape(const PartContext& c, const rig::Joints& j, float flutter) {
    cairo_t* cr = c.cr;
    const Frame2 t = rig::UprightFrame(j.pelvis, j.spineDir);
    const float ys = c.look.body.spine / 80.0f;
    // The attachment points are in the trunk's frame and scaled to the spine, so they lean with
    // the body, unlike the hem points, which are plain canvas offsets from the shoulder.
    const Vec2 top = t(-6, -80 * ys), shoulder = t(-19, -66 * ys);
    // The cape hangs under gravity from the shoulders, whatever the lean.
    const Vec2 mid = shoulder + Vec2{-10 - 8 * flutter, 52};
    // Flutter sweeps the hem back and lifts it. The back corner goes from (-17, 104) at 0 to (-39,
    // 94) at 1, while the front corner moves less, so the cape also spreads.
    const Vec2 hemBack = shoulder + Vec2{-17 - 22 * flutter, 104 - 10 * flutter};
    const Vec2 hemFront = shoulder + Vec2{8 - 10 * flutter, 108 - 6 * flutter};
    const Vec2 inner = t(2, -40 * ys);
    // A cape that reaches the floor drapes on it.
    std::vector<Vec2> outline = {top, shoulder, mid, hemBack, Lerp(hemBack, hemFront, 0.5f) + Vec2{0, 4}, hemFront, inner};
    // Canvas y grows downward, so the smaller value is the higher point. Points below 311.5 are
    // flattened onto that line, which relies on the joints being in design-frame coordinates.
    for (Vec2& p : outline) p.y = std::fmin(p.y, kSoleY - 4);
    AppendSmoothPath(cr, outline, true);
    PartStyle cloth;
    cloth.contactShadow = 0;
    // The cape uses the darker far-side colour. Its folds start between neck and shoulder, and the
    // 0.6 factor holds their middles at 0.15, 0.3 and 0.45, nearer the back edge.
    PaintPart(cr, c.look.accentFar, cloth, c.light, [&] {
        for (int i = 0; i < 3; ++i) {
            const float f = 0.25f + 0.25f * i;
            AppendSmoothPath(cr, {Lerp(top, shoulder, f) + Vec2{2, 6}, Lerp(mid, inner, f * 0.6f),
                                  Lerp(hemBack, hemFront, f) + Vec2{0, -6}},
                             false);
            SetColour(cr, c.look.accentFar.deep, 0.55f);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
    });
}

void PaintNeck(const PartContext& c, const rig::Joints& j, bool headless) {
    cairo_t* cr = c.cr;
    const Vec2 up = Dir(j.spineDir);
    const float k = c.look.bulk;
    // The base is sunk 5 units below the neck joint so that the neck overlaps the trunk.
    const Vec2 base = j.neck - up * 5.0f;
    // Without a head the stump's length is fixed at 8 above the joint and does not depend on
    // `j.head`. Otherwise the neck stops at 75% of the way to the head, which leaves the rest for
    // the head to cover.
    const Vec2 top = headless ? j.neck + up * 8.0f : Lerp(j.neck, j.head, 0.75f);
    AppendCapsule(cr, base, top, 9.0f * k, 8.0f * k);
    PaintPart(cr, c.look.mail, LimbStyle(base, top, 8.5f * k), c.light, [&] {
        const Vec2 d = Normalized(top - base), n = Perp(d);
        // The rings divide the neck into quarters, so they close up on the stump: its 13 units put
        // them 3.25 apart.
        for (int i = 1; i < 4; ++i) {
            const Vec2 p = Lerp(base, top, i / 4.0f);
            Crease(cr, p + n * 10.0f, p - n * 10.0f, c.look.mail, 0.8f, 0.6f);
        }
    });
    if (c.fighter == kPlayerFighter) {
        // The guard's teal scarf at the collar.
        const Frame2 t = rig::UprightFrame(j.neck, j.spineDir);
        AppendSmoothPath(cr, {t(-11, 2), t(-3, -2), t(9, -1), t(12, 3), t(5, 6.5f), t(-7, 6.5f)}, true);
        PaintPart(cr, c.look.accent, PlateStyle(), c.light);
    }
    if (headless) {
        // The cut: flesh, the spine's pale bone, a rim of dark blood.
        const Frame2 s = rig::UprightFrame(top, j.spineDir);
        cairo_new_sub_path(cr);
        // Save and restore cover the transform but not the path. The ellipse is built in squashed
        // axes and stroked after the restore, so its rim keeps an even width instead of thinning
        // with the scale.
        cairo_save(cr);
        cairo_translate(cr, top.x, top.y);
        // An upright spine has the direction -90, so adding 90 gives no rotation, and the cut
        // tilts exactly as far as the body leans.
        cairo_rotate(cr, (j.spineDir + 90) * M_PI / 180.0);
        // Squashing the circle shows the cut at a slant: for k = 1 it is 8.2 by about 3.4 in
        // half-axes.
        cairo_scale(cr, 1, 0.42);
        cairo_arc(cr, 0, 0, 8.2 * k, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, rig::RgbBytes(120, 14, 22));
        cairo_fill_preserve(cr);
        SetColour(cr, rig::RgbBytes(40, 4, 10));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_save(cr);
        // The flesh is a smaller ellipse placed slightly off centre, so the dark rim around it is
        // uneven. It has to follow the dark fill and precede the bone.
        const Vec2 flesh = s(1, 0.3f);
        cairo_translate(cr, flesh.x, flesh.y);
        cairo_rotate(cr, (j.spineDir + 90) * M_PI / 180.0);
        cairo_scale(cr, 1, 0.4);
        cairo_arc(cr, 0, 0, 5.5 * k, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, rig::RgbBytes(196, 52, 52));
        cairo_fill(cr);
        // The bone sits behind the centre of the cut, on the spine's side, and its radius does not
        // scale with bulk.
        const Vec2 bone = s(-2.5f, 0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, bone.x, bone.y, 1.8, 0, 2 * M_PI);
        SetColour(cr, rig::RgbBytes(236, 220, 200));
        cairo_fill(cr);
    }
}
