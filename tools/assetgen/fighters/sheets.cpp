// Fighter sheets: render each cell's moment of its action in the design frame,
// check that nothing leaves the crop, copy the crop into the cell.
#include "fighters/sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shared/image_tables.h"
#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/look.h"
#include "fighters/parts.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"
#include "fighters/render.h"

using rig::Vec2;

namespace {

// Fixed points the game relies on.
constexpr Vec2 kHeadMark{160, 64};                 // face of a standing fighter
constexpr float kDuckDrop = 52.0f * 320.0f / 240.0f;  // head mark drop in mid duck
constexpr Vec2 kPlayerStump{195, 260}, kCpuStump{120, 269};  // neck blood starts here
// The lowest opaque row of a grounded figure lies within this band above the
// sole line (the floor in the design frame).
constexpr int kFloorRowMin = 312, kFloorRowMax = 316;
constexpr int kFloorAlpha = 128;
constexpr float kStumpTolerance = 3;
constexpr int kLastCell = 23;

// How close the face must stay to the head mark, per sheet (negative: it may
// leave it, as in a strike, a fall or a roll).
constexpr float kFaceTolerance[kFighterSheetCount] = {3, 5, -1, -1, -1, 8, -1, -1, -1, -1, -1, 3, -1, -1};
// Sheets whose figure always stands on the floor (the jump only outside its
// airborne span; the collapse, headless body and roll lie lower).
constexpr bool kGrounded[kFighterSheetCount] = {true, true, true, true, true, true, true,
                                                false, true, false, false, true, true, false};

// Sheets whose figure lies or rolls on the floor at the crop's bottom edge.
constexpr bool kLiftOffCellBottom[kFighterSheetCount] = {false, false, false, false, false, false, false,
                                                         true,  false, false, false, false, false, true};

// Beyond this many clearly opaque pixels outside its crop a cell has lost part
// of the figure (a few stray contour pixels at a corner are tolerated).
constexpr int kMaxPixelsBeyondCrop = 12;
constexpr int kCropCheckAlpha = 100;
// A blade moving faster than this (design pixels per second at the tip)
// leaves a streak; it is at full strength from twice that.
constexpr float kTrailSpeed = 500;
constexpr int kTrailSamples = 6;

const char* const kSheetNames[kFighterSheetCount] = {"guard", "walk", "overhead", "horizontal", "low",
                                                      "parry", "recoil", "collapse", "spin", "headless",
                                                      "head", "duck", "jump", "roll"};

FrameExtras ExtrasFor(int fighter, const Action& action, float progress) {
    FrameExtras e;
    e.floorShadow = action.floorShadow;
    if (progress >= action.airFrom && progress < action.airTo) e.floorShadow = 0;
    if (!action.options.sword) return e;
    const rig::Proportions& body = LookOf(fighter).body;
    // Sample the last sixtieth of a second before this moment.
    const float window = (1.0f / 60.0f) / action.seconds;
    float speed = 0;
    for (int i = kTrailSamples - 1; i >= 0; --i) {
        const float t = progress - window * i / (kTrailSamples - 1);
        const rig::Pose pose = action.at(t);
        const rig::Joints j = rig::SolvePose(body, pose);
        const Vec2 tipPosed = SwordTip(j.grip, j.heldDir, pose.aux[kBladeShorten]);
        const Vec2 tip = ApplyYaw(pose, tipPosed);
        const Vec2 root = ApplyYaw(pose, rig::Lerp(j.grip, tipPosed, 0.45f));
        if (!e.trailTips.empty()) speed = rig::Length(tip - e.trailTips.back()) / (window / (kTrailSamples - 1) * action.seconds);
        e.trailTips.push_back(tip);
        e.trailRoots.push_back(root);
    }
    e.trailStrength = rig::Clamp01((speed - kTrailSpeed) / kTrailSpeed);
    return e;
}

// Where a crop ends at most this many rows below the floor, its bottom edge is
// the floor: soles, a resting sword or a knee may touch it. Every other edge
// must stay clear.
constexpr int kFloorEdgeRows = 3;
unsigned CutEdges(const FighterCell& crop) {
    return crop.offsetY + crop.height <= kFloorRowMax + kFloorEdgeRows ? rig::kBottomEdge : 0u;
}

}  // namespace

bool MakeFighterSheet(int fighter, int sheet, const std::string& path) {
    const FighterCell crop = FighterCellTable[fighter][sheet];
    const bool spin = sheet == kSpinSheet;
    const int columns = spin ? kSpinSheetColumns : kSheetColumns;
    const int rows = spin ? kSpinSheetRows : kSheetRows;
    rig::Sheet out = rig::NewSheet(columns, rows, crop.width, crop.height);
    // The picture holds the design frame and whatever the crop reaches beyond it.
    FrameLayout layout;
    const int margin = spin ? -crop.offsetX : 0;
    layout.width = layout.height = static_cast<int>(kDesignSize) + 2 * margin;
    layout.designOrigin = {static_cast<float>(margin), static_cast<float>(margin)};

    const Action action = SheetAction(fighter, sheet);
    const std::string name = FighterSheetName(fighter, sheet);
    std::vector<rig::Anchor> anchors;
    rig::PartAreas areas;
    bool ok = true;
    for (int cell = 0; cell < columns * rows; ++cell) {
        const float progress = CellProgress(sheet, cell);
        rig::Pose pose = action.at(progress);
        KeepAboveFloor(fighter, pose);
        cairo_surface_t* picture = RenderFighter(fighter, pose, action.options, layout, ExtrasFor(fighter, action, progress));
        rig::Box keep{crop.offsetX + margin, crop.offsetY + margin, crop.width, crop.height};
        if (kLiftOffCellBottom[sheet]) {
            // A body lying or rolling on the floor may sink a few pixels of its
            // contour below the sole line: it is raised to stay clear of the
            // cell's bottom edge.
            const rig::Box b = rig::OpaqueBounds(picture, rig::kEdgeAlpha);
            const int sunk = b.y + b.h - (keep.y + keep.h - 1);
            if (!b.Empty() && sunk > 0) keep.y += sunk;
        }
        const int lost = rig::CountOpaqueOutside(picture, keep, kCropCheckAlpha);
        if (lost > kMaxPixelsBeyondCrop) {
            const rig::Box b = rig::OpaqueBounds(picture, kCropCheckAlpha);
            std::fprintf(stderr,
                         "assetgen: %s cell %d: %d pixels beyond the crop (figure %d..%d x %d..%d, crop %d..%d x %d..%d)\n",
                         name.c_str(), cell, lost, b.x - margin, b.x + b.w - margin, b.y - margin, b.y + b.h - margin,
                         crop.offsetX, crop.offsetX + crop.width, crop.offsetY, crop.offsetY + crop.height);
            ok = false;
        }
        rig::PlaceCell(out, cell, picture, keep.x, keep.y);
        cairo_surface_t* census = RenderFighterCensus(fighter, pose, action.options, layout);
        areas.push_back(rig::CountCensus(census, keep, kCensusParts));
        cairo_surface_destroy(census);
        // Anchors, in cell pixels.
        const Vec2 cellOrigin{static_cast<float>(keep.x), static_cast<float>(keep.y)};
        auto toCell = [&](Vec2 posed) { return PosedToPicture(FacingOf(fighter, action.options), ApplyYaw(pose, posed), layout) - cellOrigin; };
        const rig::Joints joints = rig::SolvePose(LookOf(fighter).body, pose);
        if (action.options.head) {
            const Vec2 face = toCell(FaceOf(fighter, pose));
            anchors.push_back({cell, face, "face"});
            if (kFaceTolerance[sheet] >= 0) {
                const float drop = sheet == 11 ? kDuckDrop * std::sin(3.14159265f * progress) : 0;
                const Vec2 mark = kHeadMark + Vec2{0, drop} - Vec2{static_cast<float>(crop.offsetX), static_cast<float>(crop.offsetY)};
                if (rig::Length(face - mark) > kFaceTolerance[sheet]) {
                    std::fprintf(stderr, "assetgen: %s cell %d: face at (%.1f, %.1f), head mark at (%.1f, %.1f)\n",
                                 name.c_str(), cell, face.x, face.y, mark.x, mark.y);
                    ok = false;
                }
                ok = rig::CheckAnchorOnPicture(out, {cell, mark, "head mark"}, 200, 0, name) && ok;
            }
        }
        if (sheet == 9 && cell == kLastCell) {
            const Vec2 stump = toCell(NeckStumpOf(fighter, joints));
            const Vec2 target = (fighter == 0 ? kPlayerStump : kCpuStump) -
                                Vec2{static_cast<float>(crop.offsetX), static_cast<float>(crop.offsetY)};
            anchors.push_back({cell, target, "neck"});
            if (rig::Length(stump - target) > kStumpTolerance) {
                std::fprintf(stderr, "assetgen: %s: neck stump at (%.1f, %.1f), the neck blood starts at (%.1f, %.1f)\n",
                             name.c_str(), stump.x, stump.y, target.x, target.y);
                ok = false;
            }
            ok = rig::CheckAnchorOnPicture(out, {cell, target, "neck"}, 200, 1, name) && ok;
        }
        const bool airborne = progress >= action.airFrom && progress < action.airTo;
        if (kGrounded[sheet] && !airborne) {
            const rig::Box b = rig::OpaqueBounds(picture, kFloorAlpha);
            const int lowest = b.y + b.h - 1 - margin;
            if (lowest < kFloorRowMin || lowest > kFloorRowMax) {
                std::fprintf(stderr, "assetgen: %s cell %d: feet end on row %d, the floor is rows %d..%d\n", name.c_str(),
                             cell, lowest, kFloorRowMin, kFloorRowMax);
                ok = false;
            }
        }
        cairo_surface_destroy(picture);
    }
    std::vector<float> yaws;
    for (int cell = 0; cell < columns * rows; ++cell) yaws.push_back(action.at(CellProgress(sheet, cell)).yaw);
    ok = CheckFighterParts(areas, yaws, action.options.sword, action.loops, name) && ok;
    ok = rig::CheckCellBorders(out, [&](int) { return CutEdges(crop); }, name) && ok;
    if (!ReviewFolder().empty())
        rig::WriteContactSheet(out, anchors, kSoleY - crop.offsetY, ReviewFolder() + "/" + name + ".png");
    ok = WritePng(out.surface, path) && ok;
    rig::FreeSheet(out);
    return ok;
}

std::string FighterSheetName(int fighter, int sheet) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d_%s", fighter == 0 ? "player" : "cpu", sheet, kSheetNames[sheet]);
    return name;
}

// What may not vanish from a cell of a fighter: each limb, the head and the
// blade, which must also show at least a share of its full length's area in
// every cell (a blade turned to a stub toward the viewer reads as gone).
constexpr float kMinBladeShare = 0.35f;
constexpr int kMinNeighbourArea = 400;  // a sliver of a far arm behind the body proves nothing

bool CheckFighterParts(const rig::PartAreas& areas, const std::vector<float>& yaws, bool sword, bool loops,
                       const std::string& what) {
    rig::PartAreaRules rules;
    rules.names = {"", "blade", "hilt", "near arm", "far arm", "near leg", "far leg", "head", "trunk"};
    rules.minNeighbourArea = kMinNeighbourArea;
    rules.minArea.assign(kCensusParts, 0);
    if (sword) {
        int fullBlade = 0;
        for (const auto& a : areas) fullBlade = std::max(fullBlade, a[kCensusBlade]);
        rules.minArea[kCensusBlade] = static_cast<int>(kMinBladeShare * fullBlade);
    }
    rules.loops = loops;
    // A figure turning about swaps its sides: the arm that was in front goes
    // behind the body (and the other comes out) where the turn passes face-on.
    std::vector<bool> seenFromBehind;
    for (float yaw : yaws) seenFromBehind.push_back(std::cos(yaw * 3.14159265f / 180) < 0);
    rules.allowed = [seenFromBehind](int part, int cell) {
        if (part != kCensusNearArm && part != kCensusFarArm) return false;
        const int last = static_cast<int>(seenFromBehind.size()) - 1;
        const bool side = seenFromBehind[cell];
        return (cell > 0 && seenFromBehind[cell - 1] != side) || (cell < last && seenFromBehind[cell + 1] != side);
    };
    return rig::CheckPartAreas(areas, rules, what);
}
