// The cleft fighter. The standing figure is painted once and split down its
// centre line into two halves, each with its cut face. A half moves as a rigid
// piece: it topples outward and comes to rest lying on the floor, placed so
// that the game's rope end lands on it; dragged, it hangs at the rope end
// (the cell's anchor), swings round to trail the rope and lies on the floor
// wherever the game's drawing puts that floor in the cell.
#include "fighters/fallen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/closing_tables.h"
#include "fighters/figure.h"
#include "fighters/look.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"

using rig::Lerp;
using rig::Vec2;

namespace {

constexpr int kPictureWidth = 640, kPictureHeight = 320;
constexpr int kCell = 320;
constexpr float kCutX = 320;          // the cleft runs down the fighter's centre line
constexpr float kRestFloor = 318.0f;  // lying halves rest with their lowest edge here
// A dragged half's sampled outline ends this high in its cell: its contour
// then stays clear of the cell's bottom edge.
constexpr float kDragFloorLimit = 316.0f;
// How far down its leg the rope may hold a dragged half (pixels).
constexpr int kMaxRopeSlide = 14;
constexpr int kFallenFrames = 12;
constexpr int kFramesPerRow = 4;
constexpr int kSampleStep = 2;        // opaque points sampled every this many pixels
constexpr int kSampleAlpha = 160;
constexpr int kAnchorAlpha = 200;
constexpr float kPi = 3.14159265f;

struct Half {
    cairo_surface_t* picture = nullptr;  // 640 by 320, only this half, unfinished
    cairo_surface_t* leg = nullptr;      // its leg alone: the rope is tied to it
    std::vector<Vec2> points;            // its opaque pixels, sampled
    Vec2 centroid;
};

// A placement of a half: p -> to + S(scaleX, 1) R(angle) (p - from). A scale
// below 1 foreshortens a half turning round on the floor; -1 shows it from
// its other side.
struct Placement {
    Vec2 from, to;
    float angle = 0;
    float scaleX = 1;
};

Vec2 Place(const Placement& p, Vec2 q) {
    Vec2 d = rig::Rotate(q - p.from, p.angle);
    d.x *= p.scaleX;
    return p.to + d;
}

void ApplyPlacement(cairo_t* cr, const Placement& p) {
    cairo_translate(cr, p.to.x, p.to.y);
    cairo_scale(cr, p.scaleX, 1);
    cairo_rotate(cr, p.angle * kPi / 180);
    cairo_translate(cr, -p.from.x, -p.from.y);
}

// The lowest point and the horizontal extent of a placed half.
struct Extent {
    float lowest = -1e9f, left = 1e9f, right = -1e9f;
};
Extent ExtentOf(const Half& h, const Placement& p) {
    Extent e;
    for (Vec2 q : h.points) {
        const Vec2 r = Place(p, q);
        e.lowest = std::max(e.lowest, r.y);
        e.left = std::min(e.left, r.x);
        e.right = std::max(e.right, r.x);
    }
    return e;
}

// Struck by the head strike: the knees give, the head sinks, the arms hang.
rig::Pose CleftPose(int fighter) {
    rig::Pose p = GuardPose(fighter);
    p.pelvis = p.pelvis + Vec2{2, 30};
    p.spine = -82;
    p.head = -70;
    p.farGrip = 0;
    p.farHand = {p.pelvis.x + 16, p.pelvis.y + 30};
    p.held = 90;
    AimNearArm(fighter, p, {p.pelvis.x + 28, p.pelvis.y + 26});
    return p;
}

// Which way a half falls, in the fighter's own coordinates: the back half
// topples backward onto its back, the front half forward onto its face. On
// screen the left half falls left and the right half right.
bool IsBackHalf(int fighter, int k) { return (LookOf(fighter).facing > 0) == (k == 0); }

// The half at rest. On its back: the kept leg drawn up, knee in the air. On
// its face: the kept leg's shin raised behind. (Own coordinates; the caller
// moves it to its resting place.)
rig::Pose LyingPose(int fighter, int k) {
    const bool back = IsBackHalf(fighter, k);
    rig::Pose p = CleftPose(fighter);
    p.pelvis = {kDesignCentreX + (back ? 70.0f : -70.0f), 292};
    p.turn = back ? -90.0f : 90.0f;
    p.head = p.spine + (back ? 10.0f : -8.0f);
    p.farGrip = 0;
    const Vec2 hip = p.pelvis;
    if (back) {
        // Lying on the back: the feet come to rest near the hips, knees up.
        PlantAnkles(p, hip + Vec2{64, 10}, hip + Vec2{60, 12});
        p.nearFoot = p.farFoot = 10;
        PlaceFarHand(p, hip + Vec2{-30, 14});
        p.held = 80;
        AimNearArm(fighter, p, hip + Vec2{-40, 16});
    } else {
        // Face down: the shins rise behind.
        PlantAnkles(p, hip + Vec2{-64, -46}, hip + Vec2{-70, -40});
        p.nearFoot = p.farFoot = 20;
        PlaceFarHand(p, hip + Vec2{60, 18});
        p.held = 80;
        AimNearArm(fighter, p, hip + Vec2{70, 16});
    }
    return p;
}

// The cleft runs down the body's middle: through the head, the neck and the
// pelvis, and on along the spine between the legs (picture pixels). Each half
// keeps one leg whole: the far leg the back half, the near leg the front half.
std::vector<Vec2> CutLine(int fighter, const rig::Pose& pose) {
    const rig::Joints j = rig::SolvePose(LookOf(fighter).body, pose);
    const bool mirrored = LookOf(fighter).facing < 0;
    auto toPicture = [&](Vec2 p) {
        return Vec2{(mirrored ? kDesignSize - p.x : p.x) + (kCutX - kDesignCentreX), p.y};
    };
    constexpr float kBeyond = 400;
    const Vec2 up = rig::Dir(j.spineDir), headUp = rig::Dir(j.headDir);
    return {toPicture(j.head + headUp * kBeyond), toPicture(j.head), toPicture(j.neck), toPicture(j.pelvis),
            toPicture(j.pelvis - up * kBeyond)};
}

cairo_surface_t* PaintParts(int fighter, const rig::Pose& pose, unsigned parts) {
    cairo_surface_t* picture = rig::NewPicture(kPictureWidth, kPictureHeight);
    cairo_t* cr = cairo_create(picture);
    cairo_translate(cr, kCutX - kDesignCentreX, 0);
    FigureOptions options;
    options.sword = false;  // dropped as the blow fell
    options.cape = false;   // cut away with it
    options.parts = parts;
    PaintFighter(cr, fighter, pose, options);
    cairo_destroy(cr);
    return picture;
}

// Paints half k of the cleft fighter in `pose`: its side of the trunk with
// the flesh of the cut along the edge, and its leg.
Half PaintHalf(int fighter, int k, const rig::Pose& pose) {
    const bool back = IsBackHalf(fighter, k);
    cairo_surface_t* upper = PaintParts(fighter, pose, kUpperBodyPart);
    const unsigned legPart = back ? kFarLegPart : kNearLegPart;
    cairo_surface_t* leg = PaintParts(fighter, pose, legPart);
    const std::vector<Vec2> cut = CutLine(fighter, pose);
    // The trunk's side of the cut: the back side for the back half. Offset the
    // cut line far toward that side to close the region.
    const rig::Joints j = rig::SolvePose(LookOf(fighter).body, pose);
    Vec2 away = rig::Dir(j.spineDir + (back ? 180.0f : 0.0f) + 90.0f) * 800.0f;
    if (LookOf(fighter).facing < 0) away.x = -away.x;
    constexpr float kFleshWidth = 9, kBloodWidth = 2.4f;

    Half h;
    h.picture = rig::NewPicture(kPictureWidth, kPictureHeight);
    cairo_t* cr = cairo_create(h.picture);
    if (legPart == kFarLegPart) {  // the far leg lies behind the trunk
        cairo_set_source_surface(cr, leg, 0, 0);
        cairo_paint(cr);
    }
    cairo_save(cr);
    cairo_move_to(cr, cut[0].x, cut[0].y);
    for (size_t i = 1; i < cut.size(); ++i) cairo_line_to(cr, cut[i].x, cut[i].y);
    for (size_t i = cut.size(); i-- > 0;) cairo_line_to(cr, cut[i].x + away.x, cut[i].y + away.y);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_set_source_surface(cr, upper, 0, 0);
    cairo_paint(cr);
    // The cut face: raw flesh, dark blood at the very edge, only on the body.
    cairo_push_group(cr);
    cairo_move_to(cr, cut[0].x, cut[0].y);
    for (size_t i = 1; i < cut.size(); ++i) cairo_line_to(cr, cut[i].x, cut[i].y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.70, 0.11, 0.13);
    cairo_set_line_width(cr, kFleshWidth);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.34, 0.02, 0.05);
    cairo_set_line_width(cr, kBloodWidth);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, upper, 0, 0);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    if (legPart == kNearLegPart) {
        cairo_set_source_surface(cr, leg, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    h.leg = leg;
    cairo_surface_destroy(upper);

    Vec2 sum;
    for (int y = 0; y < kPictureHeight; y += kSampleStep)
        for (int x = 0; x < kPictureWidth; x += kSampleStep)
            if (rig::AlphaAt(h.picture, x, y) >= kSampleAlpha) {
                h.points.push_back({static_cast<float>(x), static_cast<float>(y)});
                sum = sum + h.points.back();
            }
    h.centroid = h.points.empty() ? Vec2{} : sum * (1.0f / h.points.size());
    return h;
}

void FreeHalf(Half& h) {
    cairo_surface_destroy(h.picture);
    cairo_surface_destroy(h.leg);
}

// How deep inside a picture's figure a point lies: the distance (up to `cap`)
// to the nearest edge along eight directions.
int DepthAt(cairo_surface_t* picture, Vec2 p, int cap) {
    int depth = cap;
    for (int dir = 0; dir < 8; ++dir) {
        const Vec2 step = rig::Dir(45.0f * dir);
        for (int k = 0; k < depth; ++k) {
            const Vec2 q = p + step * static_cast<float>(k);
            if (rig::AlphaAt(picture, static_cast<int>(q.x), static_cast<int>(q.y)) < kSampleAlpha) {
                depth = k;
                break;
            }
        }
    }
    return depth;
}

// Down the kept leg's shin, knee to ankle, in picture pixels: the way a rope
// tied round the shin slides toward the foot.
Vec2 ShinDirection(int fighter, int k, const rig::Pose& pose) {
    const rig::Joints j = rig::SolvePose(LookOf(fighter).body, pose);
    const bool back = IsBackHalf(fighter, k);
    Vec2 d = rig::Normalized(back ? j.farAnkle - j.farKnee : j.nearAnkle - j.nearKnee);
    if (LookOf(fighter).facing < 0) d.x = -d.x;
    return d;
}

ClosingPoint DragAnchor(int fighter, int half, int frame) { return kDraggedAnchors[kDragFrames * (2 * fighter + half) + frame]; }

float LowestOf(const Half& h) {
    float lowest = -1e9f;
    for (Vec2 p : h.points) lowest = std::max(lowest, p.y);
    return lowest;
}

// The half at rest, slid along the floor so its rope end point lies as deep
// inside its leg (the rope is tied round it) as it can while it keeps to its
// cell and to the first drag cell around the rope end, and lowered onto the
// floor.
rig::Pose RestPose(int fighter, int k) {
    rig::Pose pose = LyingPose(fighter, k);
    const Vec2 rope{kFallenRopeEnds[fighter][k].x, kFallenRopeEnds[fighter][k].y};
    const ClosingPoint first = DragAnchor(fighter, k, 0);
    constexpr float kMargin = 3;
    const float lo = std::max(k * kCell + kMargin, rope.x - first.x + kMargin);
    const float hi = std::min((k + 1) * kCell - kMargin, rope.x + (kCell - first.x) - kMargin);
    const float mirror = LookOf(fighter).facing < 0 ? -1.0f : 1.0f;
    for (int pass = 0; pass < 2; ++pass) {
        Half h = PaintHalf(fighter, k, pose);
        // Onto the floor.
        const float drop = kRestFloor - LowestOf(h);
        float left = 1e9f, right = -1e9f;
        for (Vec2 p : h.points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        // The rope is best tied near the end of the leg: the half then trails
        // behind it without reaching past its drag cells.
        const bool legToTheRight = k == 0;
        int bestShift = 0, bestDepth = -1;
        float bestScore = -1e9f;
        for (int shift = static_cast<int>(std::ceil(lo - left)); shift <= static_cast<int>(std::floor(hi - right)); ++shift) {
            const int depth = DepthAt(h.leg, rope - Vec2{static_cast<float>(shift), drop}, 12);
            if (depth < 3) continue;
            const float legBeyondRope = legToTheRight ? right + shift - rope.x : rope.x - (left + shift);
            const float score = std::min(depth, 6) - 0.1f * legBeyondRope;
            if (score > bestScore) {
                bestScore = score;
                bestDepth = depth;
                bestShift = shift;
            }
        }
        FreeHalf(h);
        MoveBody(pose, pose.pelvis + Vec2{mirror * bestShift, drop});
        if (pass == 1 && bestDepth < 3)
            std::fprintf(stderr, "assetgen: fallen half %d of fighter %d: its rope end lies only %d px inside\n", k,
                         fighter, bestDepth);
    }
    return pose;
}

// Frame i of the fall: the pose topples from the cleft stance to rest,
// gathering speed, overshooting a little as it lands; never through the floor.
// The back half topples away from the opponent. The front half, whose resting
// place lies toward the opponent, does not sweep its length through a winner
// standing close: it sinks first, its trunk kept upright, and tips forward
// onto its face only once it is low.
rig::Pose FallingPose(int fighter, int k, const rig::Pose& rest, int frame) {
    static const float kFall[kFallenFrames] = {0, 0.04f, 0.12f, 0.24f, 0.38f, 0.54f, 0.7f, 0.85f, 0.97f, 1.03f, 0.99f, 1};
    const rig::Pose start = CleftPose(fighter);
    const float f = kFall[frame];
    rig::Pose p = rig::MixPoses(start, rest, f);
    if (!IsBackHalf(fighter, k)) {
        const float sink = rig::Clamp01(f), lagging = f * f * f;
        p = rig::MixPoses(start, rest, lagging);
        p.pelvis = rig::Lerp(start.pelvis, rest.pelvis, 1 - (1 - sink) * (1 - sink));
    }
    return p;
}


// A soft shadow on the floor (at `floor`) under whatever of a placed half lies low.
void PaintLyingShadow(cairo_t* cr, const Extent& e, float floor) {
    constexpr float kNearFloor = 14;
    const float strength = rig::Clamp01(1 - (floor - e.lowest) / kNearFloor);
    if (strength <= 0.01f || e.right <= e.left) return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    const double cx = (e.left + e.right) / 2, rx = (e.right - e.left) / 2 + 6;
    cairo_translate(cr, cx, floor - 2);
    cairo_scale(cr, rx, 4.5);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.06, 0.03, 0.08, 0.5 * strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.06, 0.03, 0.08, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Paints a half placed by `p` (or as it is, with `p` null) into a picture.
void PaintHalfInto(cairo_surface_t* picture, const Half& h, const Placement* p, Vec2 shift = {}) {
    cairo_t* cr = cairo_create(picture);
    if (p) ApplyPlacement(cr, *p);
    cairo_set_source_surface(cr, h.picture, shift.x, shift.y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void PaintShadows(cairo_surface_t* picture, const std::vector<Extent>& extents, float floor = kRestFloor) {
    cairo_t* cr = cairo_create(picture);
    for (const Extent& e : extents) PaintLyingShadow(cr, e, floor);
    cairo_destroy(cr);
}

}  // namespace

bool MakeFallenSheet(int fighter, const std::string& path) {
    const rig::Pose rest[2] = {RestPose(fighter, 0), RestPose(fighter, 1)};
    rig::Sheet out = rig::NewSheet(2 * kFramesPerRow, kFallenFrames / kFramesPerRow, kCell, kCell);
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int frame = 0; frame < kFallenFrames; ++frame) {
        cairo_surface_t* picture = rig::NewPicture(kPictureWidth, kPictureHeight);
        std::vector<Extent> extents;
        for (int k = 0; k < 2; ++k) {
            Half h = PaintHalf(fighter, k, FallingPose(fighter, k, rest[k], frame));
            // Never below the floor.
            const float lift = std::max(0.0f, LowestOf(h) - kRestFloor);
            PaintHalfInto(picture, h, nullptr, {0, -lift});
            Extent e;
            for (Vec2 q : h.points) {
                e.lowest = std::max(e.lowest, q.y - lift);
                e.left = std::min(e.left, q.x);
                e.right = std::max(e.right, q.x);
            }
            extents.push_back(e);
            FreeHalf(h);
            // A resting half must lie wholly in its own cell: the drag
            // replaces that cell alone.
            if (frame == kFallenFrames - 1 && (e.left < k * kCell || e.right >= (k + 1) * kCell)) {
                std::fprintf(stderr, "assetgen: %s: resting half %d reaches %.0f..%.0f, beyond its cell\n", path.c_str(), k,
                             e.left, e.right);
                ok = false;
            }
        }
        rig::FinishFigure(picture, rig::EveningFinish());
        PaintShadows(picture, extents);
        for (int k = 0; k < 2; ++k) {
            const int cell = (frame / kFramesPerRow) * 2 * kFramesPerRow + 2 * (frame % kFramesPerRow) + k;
            rig::PlaceCell(out, cell, picture, k * kCell, 0);
            if (frame == kFallenFrames - 1) {
                const ClosingPoint rope = kFallenRopeEnds[fighter][k];
                const rig::Anchor a{cell, {rope.x - k * kCell, rope.y}, "rope"};
                anchors.push_back(a);
                ok = rig::CheckAnchorOnPicture(out, a, kAnchorAlpha, 0, path) && ok;
            }
        }
        cairo_surface_destroy(picture);
    }
    if (!ReviewFolder().empty())
        rig::WriteContactSheet(out, anchors, kFallenFloorY - 1,
                               ReviewFolder() + (fighter == 0 ? "/fallen_player.png" : "/fallen_cpu.png"));
    ok = WritePng(out.surface, path) && ok;
    rig::FreeSheet(out);
    return ok;
}

bool MakeDraggedSheet(const std::string& path) {
    rig::Sheet out = rig::NewSheet(4, 4 * kDragFrames / 4, kCell, kCell);
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int fighter = 0; fighter < 2; ++fighter) {
        for (int k = 0; k < 2; ++k) {
            const rig::Pose rest = RestPose(fighter, k);
            Half h = PaintHalf(fighter, k, rest);
            const Vec2 rope{kFallenRopeEnds[fighter][k].x, kFallenRopeEnds[fighter][k].y};
            // The rope slides straight down the picture, or else down the shin.
            const Vec2 slides[2] = {{0, 1}, ShinDirection(fighter, k, rest)};
            // A half reaching farther ahead of its rope end (toward the pull)
            // than behind it swings round to trail it as the rope straightens.
            float left = 1e9f, right = -1e9f;
            for (Vec2 q : h.points) {
                left = std::min(left, q.x);
                right = std::max(right, q.x);
            }
            const bool swings = right - rope.x > rope.x - left;
            for (int d = 0; d < kDragFrames; ++d) {
                const ClosingPoint anchor = DragAnchor(fighter, k, d);
                const float pulled = d <= kLastStraightenFrame ? 1 + kStraightenStep * (d + 0.5f) : kRopeLiftDistance;
                const float lift = kRopeLift[k] * rig::Clamp01(pulled / kRopeLiftDistance) / kClosingArenaPerPixel;
                // Where the game's drawing puts the floor in this cell.
                const float floorInCell = anchor.y + (kFallenFloorY - rope.y) + lift;
                // Where the game's floor lies below the cell (the first drag
                // frames) the half is lifted clear of the cell's bottom edge,
                // level, as the rope snaps taut.
                const float target = std::min(floorInCell, kDragFloorLimit);
                float scaleX = 1;
                if (swings) {
                    // Turning round on the floor it shows foreshortened, never
                    // edge-on: a quick turn through a half-width view.
                    constexpr float kSwingFrames = 5;
                    constexpr float kThinnest = 0.5f;
                    const float c = std::cos(kPi * rig::Clamp01(d / kSwingFrames));
                    scaleX = std::copysign(std::max(std::fabs(c), kThinnest), c);
                }
                // Tilt about the rope end (which stays on the anchor) until the
                // half lies on that floor, inside the cell; level is best.
                // Where no tilt keeps it inside, the rope holds the leg a little
                // lower down (the half rides up on it), as little as will do.
                Placement best;
                float bestOutside = 0;
                for (const Vec2 slide : slides) {
                    for (int hold = 0; hold <= kMaxRopeSlide; ++hold) {
                        const Vec2 tie = rope + slide * static_cast<float>(hold);
                        if (hold > 0 && DepthAt(h.leg, tie, 4) < 3) break;
                        float bestError = 1e9f;
                        bestOutside = 0;
                        for (float tilt = -30; tilt <= 30; tilt += 0.5f) {
                            const Placement p{tie, {anchor.x, anchor.y}, tilt, scaleX};
                            const Extent e = ExtentOf(h, p);
                            const float outside = std::max(0.0f, 4 - e.left) + std::max(0.0f, e.right - (kCell - 4)) +
                                                  std::max(0.0f, e.lowest - kDragFloorLimit);
                            const float error = std::fabs(e.lowest - target) + 4 * outside + 0.08f * std::fabs(tilt);
                            if (error < bestError) {
                                bestError = error;
                                bestOutside = outside;
                                best = p;
                            }
                        }
                        if (bestOutside <= 0) break;
                    }
                    if (bestOutside <= 0) break;
                }
                cairo_surface_t* picture = rig::NewPicture(kCell, kCell);
                PaintHalfInto(picture, h, &best);
                rig::FinishFigure(picture, rig::EveningFinish());
                // The shadow keeps inside the cell with the half.
                PaintShadows(picture, {ExtentOf(h, best)}, kDragFloorLimit - 1);
                const int cell = kDragFrames * (2 * fighter + k) + d;
                rig::PlaceCell(out, cell, picture, 0, 0);
                cairo_surface_destroy(picture);
                const rig::Anchor a{cell, {anchor.x, anchor.y}, "rope"};
                anchors.push_back(a);
                ok = rig::CheckAnchorOnPicture(out, a, kAnchorAlpha, 0, path) && ok;
            }
            FreeHalf(h);
        }
    }
    // No half is cut by its cell's edge, not even where the game's floor lies
    // below the cell.
    ok = rig::CheckCellBorders(out, nullptr, path) && ok;
    if (!ReviewFolder().empty()) rig::WriteContactSheet(out, anchors, -1, ReviewFolder() + "/dragged_body.png");
    ok = WritePng(out.surface, path) && ok;
    rig::FreeSheet(out);
    return ok;
}
