// The survivor's closing pictures. Each is drawn by the game at its own place
// and scale; the layouts below put the design frame where that drawing
// expects it, so the figure stands exactly where its normal sprite stood.
#include "fighters/closing_sheets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/look.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"
#include "fighters/render.h"
#include "fighters/sheets.h"

using rig::Vec2;

namespace {

constexpr int kFighters = 2;
constexpr int kLostPixelAlpha = 100;
constexpr int kMaxLostPixels = 12;

// The salute's 384-pixel cell is drawn 572 canvas units wide from 286 units
// left of the fighter's x and from canvas row 316.47; a design frame is drawn
// 480 wide from 240 left of x and from row 416. Lifted 2 pixels so the soles
// stay inside the cell.
constexpr int kSaluteCell = 384;
constexpr int kSaluteColumns = 13, kSaluteRows = 4;
constexpr int kSaluteCells = 25;
constexpr float kSaluteCanvasCell = 572;
constexpr float kSaluteCanvasLeft = 286 - 240, kSaluteCanvasTop = 416 - 316.46875f;
constexpr float kSaluteLift = 2;

constexpr int kWipeCell = 320, kWipeColumns = 4, kWipeCells = 12;
constexpr int kProfileCell = 320, kProfileColumns = 4, kProfileFrames = 12;

FrameLayout SaluteLayout() {
    FrameLayout l;
    l.width = l.height = kSaluteCell;
    const float pixelsPerCanvas = kSaluteCell / kSaluteCanvasCell;
    l.scale = 1.5f * pixelsPerCanvas;
    l.designOrigin = {kSaluteCanvasLeft * pixelsPerCanvas, kSaluteCanvasTop * pixelsPerCanvas - kSaluteLift};
    return l;
}

// The part census of a run of cells and their poses' turns, for the check
// that nothing vanishes from one cell to the next.
struct Census {
    rig::PartAreas areas;
    std::vector<float> yaws;
};

// Renders one cell, checks that nothing of the figure is lost at its edges,
// places it and adds it to the census.
bool RenderCell(rig::Sheet& sheet, int cell, int fighter, const rig::Pose& pose, const FigureOptions& options,
                const FrameLayout& layout, const std::string& name, Census& census) {
    FrameExtras extras;
    cairo_surface_t* parts = RenderFighterCensus(fighter, pose, options, layout);
    census.areas.push_back(rig::CountCensus(parts, {0, 0, layout.width, layout.height}, kCensusParts));
    census.yaws.push_back(pose.yaw);
    cairo_surface_destroy(parts);
    cairo_surface_t* picture = RenderFighter(fighter, pose, options, layout, extras);
    bool ok = true;
    const int lost = rig::CountOpaqueOutside(picture, {1, 1, layout.width - 2, layout.height - 1}, kLostPixelAlpha);
    if (lost > kMaxLostPixels) {
        const rig::Box b = rig::OpaqueBounds(picture, kLostPixelAlpha);
        std::fprintf(stderr, "assetgen: %s cell %d: the figure reaches the cell's edge (%d..%d x %d..%d)\n", name.c_str(),
                     cell, b.x, b.x + b.w, b.y, b.y + b.h);
        ok = false;
    }
    rig::PlaceCell(sheet, cell, picture, 0, 0);
    cairo_surface_destroy(picture);
    return ok;
}

bool Finish(rig::Sheet& sheet, const std::vector<rig::Anchor>& anchors, float floorY, const std::string& name,
            const std::string& path, bool ok) {
    if (!ReviewFolder().empty()) rig::WriteContactSheet(sheet, anchors, floorY, ReviewFolder() + "/" + name + ".png");
    ok = WritePng(sheet.surface, path) && ok;
    rig::FreeSheet(sheet);
    return ok;
}

}  // namespace

bool MakeSaluteSheet(const std::string& path) {
    rig::Sheet sheet = rig::NewSheet(kSaluteColumns, kSaluteRows, kSaluteCell, kSaluteCell);
    const FrameLayout layout = SaluteLayout();
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int fighter = 0; fighter < kFighters; ++fighter) {
        const Action action = SaluteAction(fighter);
        Census census;
        for (int v = 0; v < kSaluteCells; ++v) {
            const int cell = v + 2 * kSaluteColumns * fighter;
            const rig::Pose pose = action.at(v / static_cast<float>(kSaluteCells - 1));
            ok = RenderCell(sheet, cell, fighter, pose, action.options, layout, "salute", census) && ok;
            anchors.push_back({cell, PosedToPicture(LookOf(fighter).facing, FaceOf(fighter, pose), layout), "face"});
        }
        ok = CheckFighterParts(census.areas, census.yaws, action.options.sword, false, "salute") && ok;
    }
    const float floorY = layout.designOrigin.y + kSoleY * layout.scale;
    return Finish(sheet, anchors, floorY, "salute", path, ok);
}

bool MakeBladeWipeSheet(const std::string& path) {
    rig::Sheet sheet = rig::NewSheet(kWipeColumns, kWipeCells / kWipeColumns * kFighters, kWipeCell, kWipeCell);
    const FrameLayout layout;
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int fighter = 0; fighter < kFighters; ++fighter) {
        const Action action = BladeWipeAction(fighter);
        Census census;
        for (int k = 0; k < kWipeCells; ++k) {
            const int cell = k + kWipeCells * fighter;
            const rig::Pose pose = action.at(k / static_cast<float>(kWipeCells - 1));
            ok = RenderCell(sheet, cell, fighter, pose, action.options, layout, "blade_wipe", census) && ok;
            anchors.push_back({cell, PosedToPicture(LookOf(fighter).facing, FaceOf(fighter, pose), layout), "face"});
        }
        ok = CheckFighterParts(census.areas, census.yaws, action.options.sword, false, "blade_wipe") && ok;
    }
    return Finish(sheet, anchors, kSoleY, "blade_wipe", path, ok);
}

bool MakeProfileWalkSheet(const std::string& path) {
    rig::Sheet sheet = rig::NewSheet(kProfileColumns, kProfileFrames, kProfileCell, kProfileCell);
    const FrameLayout layout;
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    // Both fighters walk to the right here; the game mirrors them to walk left.
    FigureOptions options;
    options.facing = 1;
    for (int column = 0; column < kProfileColumns; ++column) {
        const int fighter = column / 2;
        const bool handOut = column % 2 == 0;
        Census census;
        for (int row = 0; row < kProfileFrames; ++row) {
            const int cell = row * kProfileColumns + column;
            const rig::Pose pose = ProfileWalkPose(fighter, row / static_cast<float>(kProfileFrames), handOut);
            ok = RenderCell(sheet, cell, fighter, pose, options, layout, "profile_walk", census) && ok;
            anchors.push_back({cell, PosedToPicture(1, FaceOf(fighter, pose), layout), "face"});
        }
        ok = CheckFighterParts(census.areas, census.yaws, options.sword, true, "profile_walk column " + std::to_string(column)) && ok;
    }
    return Finish(sheet, anchors, kSoleY, "profile_walk", path, ok);
}
