// The attendant's sheets, both facing left with her feet at (152, 249):
// SweeperSheet (0..11 walking with her broom, 12..23 sweeping) and
// HaulerSheet (0..11 bending down and taking the ropes, 12..23 pulling while
// stepping backward). Her hand lies on the game's rope point in every hauling
// frame, since the ropes are drawn from there.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/image_io.h"
#include "rig/rig.h"
#include "shared/art_contracts.h"
#include "world/attendant_figure.h"
#include "world/checks.h"
#include "world/figure_paint.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

using rig::Pose;
using rig::Vec2;

namespace {

constexpr int kColumns = 6, kFrames = 24, kHalf = 12;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDrawScale = 0.85f;  // the game draws her cell at this many arena units per pixel

// Her hand in each HaulerSheet cell, facing left (cell pixels).
constexpr std::array<Point, kFrames> kHaulerHand = ArtPointsAs<Point>(kHaulerHandPoints);
static_assert(kFrames == kHaulerFrameCount, "one hand point per cell");
// Ground covered per cycle, in cell pixels: one walk cycle per 82 arena units,
// one pulling cycle per 70.
constexpr float kWalkStride = 82 / kDrawScale, kPullStride = 70 / kDrawScale;
constexpr float kShuffleStance = 0.62f, kShuffleLift = 11;
// The twig bundle fans out below the broom's line: its tips stand this far above the sole.
constexpr float kTwigSpread = 10;

// While posed facing +x: a point of the left-facing sheet.
Vec2 Unmirrored(Point p) { return {static_cast<float>(kAttendantCell - p.x), static_cast<float>(p.y)}; }

// Aims the near hand at the target; when the arm is too short she leans in
// (her pelvis moves toward the target) until it reaches.
void ReachFor(Pose& p, Vec2 target) {
    constexpr int kMaxLean = 40;
    for (int lean = 0; lean < kMaxLean && !AimNearHand(AttendantBody(), p, target, 1); ++lean) p.pelvis.x += 1;
}

void Walk(Pose& p, float phase, float stride) {
    WalkLeg(std::fmod(phase, 1.0f), kAttendantFeetX, AttendantAnkleY(), stride, kShuffleStance, kShuffleLift, p.nearAnkle, p.nearFoot);
    WalkLeg(std::fmod(phase + 0.5f, 1.0f), kAttendantFeetX, AttendantAnkleY(), stride, kShuffleStance, kShuffleLift, p.farAnkle,
            p.farFoot);
    p.pelvis.y -= 2.5f * std::fabs(std::sin(kTwoPi * phase));  // she rises a little over each step
    p.aux[kSkirtSwing] = std::sin(kTwoPi * phase);
}

Pose SweeperPose(int frame) {
    Pose p = AttendantStanding();
    if (frame < kHalf) {
        // Walking, the broom carried slanting ahead of her, twigs off the ground.
        const float phase = static_cast<float>(frame) / kHalf;
        Walk(p, phase, kWalkStride);
        p.held = 38;
        ReachFor(p, {kAttendantFeetX + 20, p.pelvis.y - 16 + std::sin(kTwoPi * phase) * 2});
        p.farGrip = 1;
        p.gripSpacing = -30;
        return p;
    }
    // Sweeping: feet apart and still, the twigs swept to and fro over the floor.
    const float phase = static_cast<float>(frame - kHalf) / kHalf;
    const float sweep = std::sin(kTwoPi * phase);
    p.nearAnkle = {kAttendantFeetX + 14, AttendantAnkleY()};
    p.farAnkle = {kAttendantFeetX - 12, AttendantAnkleY()};
    p.pelvis = {kAttendantFeetX - 6 - 3 * sweep, p.pelvis.y + 8};
    p.spine = -52 + 4 * sweep;
    p.head = -20;
    // The twigs' tips brush the floor; the broom's slant and the grip follow from there.
    const Vec2 twigs{kAttendantFeetX + 78 + 26 * sweep, AttendantAnkleY() + AttendantBody().ankleHeight - kTwigSpread};
    p.held = 52 - 10 * sweep;
    const Vec2 grip = twigs - rig::Dir(p.held) * kBroomReach;
    ReachFor(p, grip);
    p.farGrip = 1;
    p.gripSpacing = -32;
    p.aux[kSkirtSwing] = -0.4f * sweep;
    return p;
}

Pose HaulerPose(int frame) {
    Pose p = AttendantStanding();
    const Vec2 hand = Unmirrored(kHaulerHand[frame]);
    if (frame < kHalf) {
        // Bending for the ropes on the floor and straightening up with them:
        // the lower the hands, the deeper she bends at the hips and knees.
        const float bend = std::clamp((hand.y - 105.0f) / 126.0f, 0.0f, 1.0f);
        p.pelvis = {kAttendantFeetX - 4 + 6 * bend, p.pelvis.y + 40 * std::pow(bend, 1.3f)};
        p.spine = -68 + 54 * bend;
        p.head = p.spine + 34;
        p.nearAnkle = {kAttendantFeetX + 12, AttendantAnkleY()};
        p.farAnkle = {kAttendantFeetX - 10, AttendantAnkleY()};
    } else {
        // Pulling: leaning back against the ropes, stepping backward.
        const float phase = static_cast<float>(frame - kHalf) / kHalf;
        Walk(p, phase, -kPullStride);
        p.pelvis = {kAttendantFeetX - 6, p.pelvis.y + 10};
        p.spine = -62;  // leaning into the ropes, arms stretched out ahead
        p.head = -50;
    }
    ReachFor(p, hand);
    p.farHand = hand + Vec2{7, 3};
    return p;
}

cairo_surface_t* RenderAttendant(const Pose& pose, bool broom) {
    cairo_surface_t* picture = rig::NewPicture(static_cast<int>(kAttendantCell), static_cast<int>(kAttendantCell));
    cairo_t* cr = cairo_create(picture);
    cairo_translate(cr, kAttendantCell, 0);  // face left
    cairo_scale(cr, -1, 1);
    PaintAttendant(cr, pose, broom);
    cairo_destroy(cr);
    rig::FinishFigure(picture, rig::EveningFinish());
    return picture;
}

cairo_surface_t* BuildSheet(bool hauler) {
    const CellGrid grid{256, 256, kColumns};
    cairo_surface_t* sheet = NewSurface(1536, 1024);
    cairo_t* cr = cairo_create(sheet);
    for (int frame = 0; frame < kFrames; ++frame) {
        cairo_surface_t* picture = hauler ? RenderAttendant(HaulerPose(frame), false) : RenderAttendant(SweeperPose(frame), true);
        const Box box = grid.Cell(frame);
        cairo_set_source_surface(cr, picture, box.x, box.y);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
    }
    cairo_destroy(cr);
    return sheet;
}

bool Finish(cairo_surface_t* sheet, const std::string& path, const std::string& name, const std::string& what, bool hauler) {
    const CellGrid grid{256, 256, kColumns};
    bool ok = CheckSize(sheet, 1536, 1024, what);
    std::vector<ReviewMark> marks;
    for (int frame = 0; frame < kFrames; ++frame) {
        const Box box = grid.Cell(frame);
        ok = CheckFeet(sheet, box, {256 - kAttendantFeetX, kAttendantFeetY}, what + " cell " + std::to_string(frame)) && ok;
        marks.push_back({{box.x + 256 - kAttendantFeetX, box.y + kAttendantFeetY}, true});
        if (hauler) {
            const Point hand{box.x + kHaulerHand[frame].x, box.y + kHaulerHand[frame].y};
            ok = CheckOpaqueNear(sheet, hand, 2.5, what + " hand of cell " + std::to_string(frame)) && ok;
            marks.push_back({hand, true});
        }
    }
    const bool written = WritePng(sheet, path);
    WriteContactSheet(name, sheet, kColumns, kFrames / kColumns, marks, {1536, 1024, true});
    cairo_surface_destroy(sheet);
    return written && ok;
}

}  // namespace

bool MakeSweeperSheet(const std::string& path) { return Finish(BuildSheet(false), path, "sweeper", "SweeperSheet", false); }

bool MakeHaulerSheet(const std::string& path) { return Finish(BuildSheet(true), path, "hauler", "HaulerSheet", true); }
